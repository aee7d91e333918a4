#pragma once
// PlayerGuidance: helps a player who is stuck without taking the story out of their hands.
// Ten times a second it looks at the game and measures how long the player has made no
// progress and given no input, and how many useless clicks they made; from these it offers
// an inner thought (typed into the inner-voice caption), a friend's short remark in a bubble
// beside that friend (with an optional recording) and a one-line operation tip. While a
// document is open it shows a reading tip once. Any input, any new story line and any
// progress remove the current hint at once.
//
// It reads and drives the game only through a GuidanceHost, which the game controller
// implements (and tests fake):
//
//   PlayerGuidance guidance(host);
//   guidance.setup(roots);           // after the interface and the world exist
//   guidance.input(event);           // every input event, before the controller handles it
//   guidance.frame(dt);              // every frame
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/resources.h"
#include "engine/input/press_drag.h"
#include "engine/math/rect.h"
#include "engine/ui/input_event.h"
#include "game/guidance/guidance_layout.h"
#include "game/guidance/guidance_lines.h"
#include "game/guidance/guidance_rules.h"

namespace yt {
class AudioEngine;
class Control;
class Label;
class Node3D;
}  // namespace yt

namespace yt::game {

class ComicBubble;
class GuidanceVoice;
class SpeakingMouth;

// What the guidance reads from and calls on the game.
struct GuidanceHost {
  virtual ~GuidanceHost() = default;
  // The game's state now.
  virtual GuidanceView guidance_view() = 0;
  // What a hint must not cover, in window pixels.
  virtual GuidanceScreen guidance_screen() = 0;

  // --- the friends' figures in the world
  virtual bool actor_present(const std::string& actor) = 0;
  // Shows a visible picture ("SeatedVisual", else "CharacterVisual") that has mouth frames.
  virtual bool actor_can_speak(const std::string& actor) = 0;
  virtual std::optional<Rect2> actor_speech_rect(const std::string& actor) = 0;
  virtual std::vector<Rect2> actor_bands(const std::string& actor) = 0;
  virtual bool inside_eye_view(glm::vec2 window_point) = 0;
  virtual Node3D* actor_figure(const std::string& actor) = 0;

  // --- the interface
  virtual Control& interface_root() = 0;
  // Types a thought into the inner-voice caption as owner "guide"; false when it refuses (a
  // story line owns it, or the text is empty).
  virtual bool type_thought(const std::string& text, const std::string& key) = 0;
  // Clears the inner-voice caption when the guidance owns it.
  virtual void clear_thought() = 0;

  // --- sound (null: the remarks are silent)
  virtual AudioEngine* audio() = 0;
  // The speaking mouth whose frame table the guidance's own mouth copies (may be null).
  virtual const SpeakingMouth* mouth_frames() = 0;
};

// One thought or remark shown, for the whole run.
struct GuidanceHint {
  std::string kind;   // "thought" or "npc"
  std::string stage;  // stage key
  bool targeted = false;
  std::string actor;
  std::string remark_id;
  std::string text;
};

class PlayerGuidance {
 public:
  static constexpr const char* kLinesPath = "assets/player_guidance_v1/guidance-lines.json";
  static constexpr const char* kVoiceIndexPath = "assets/player_guidance_voice_v1/index.json";
  static constexpr const char* kInspectTip = "点击选择物品，空格确认；右键拖动转头。";
  static constexpr double kStepSeconds = 0.1;
  static constexpr double kHintLife = 6.0;
  static constexpr double kThoughtCooldown = 12.0;
  static constexpr double kRemarkCooldown = 60.0;
  static constexpr double kThoughtWait = 25.0;
  static constexpr double kRemarkWait = 45.0;

  explicit PlayerGuidance(GuidanceHost& host);
  ~PlayerGuidance();
  PlayerGuidance(const PlayerGuidance&) = delete;
  PlayerGuidance& operator=(const PlayerGuidance&) = delete;

  // Reads both files (problems go to stderr; the guidance still runs on what it has), builds
  // the remark bubble and the tip, and creates the guidance voice.
  void setup(const ResourceRoots& roots);
  // The same with the data given directly.
  void setup(GuidanceLines lines, std::map<std::string, std::string> voice_index, const ResourceRoots& roots);
  bool is_setup() const { return setup_; }

  void frame(double dt);
  void input(const InputEvent& event);
  void dismiss();

  bool presenting() const { return !hint_kind_.empty(); }
  bool operation_active() const;
  const std::string& hint_kind() const { return hint_kind_; }
  const std::string& speaking_actor() const { return hint_actor_; }
  bool continue_tip() const { return continue_tip_; }

  // Operation tips (the touch overlay rewrites some of them).
  std::string operation(const std::string& key) const { return lines_.operation(key); }
  void set_operation(const std::string& key, const std::string& text) { lines_.operations[key] = text; }
  Label* tip() const { return tip_; }
  // The remark's and the tip's text size in pixels (24 at the standard text size); the next
  // hint is sized and placed at it.
  void set_text_size(int pixels);
  int text_size() const { return text_size_; }
  ComicBubble* remark_bubble() const { return bubble_; }
  Label* remark_label() const { return bubble_label_; }

  // --- presentation
  std::string partner(const std::string& phase, const GuidanceView& view);
  bool show_panel(const std::string& text, const std::string& actor);
  bool show_operation(const std::string& text);
  std::vector<Rect2> blockers();

  // --- what it measured (tests and checks read these)
  double progress_wait() const { return progress_wait_; }
  double input_wait() const { return input_wait_; }
  int mistakes() const { return mistakes_; }
  double hint_life() const { return life_; }
  const std::vector<GuidanceHint>& hint_log() const { return log_; }
  const GuidanceLines& lines() const { return lines_; }
  GuidanceVoice* voice() const { return voice_.get(); }

  // The free-space finder and the text measure used for placement.
  void set_free_space_finder(FreeSpaceFinder finder) { spaces_ = std::move(finder); }
  void set_text_measure(HintTextMeasure measure) { measure_ = std::move(measure); }

 private:
  void step(double t, const GuidanceView& view);
  void judge_clicks(const GuidanceView& view);
  void try_hint(const GuidanceView& view);
  bool show_thought(const GuidanceView& view, bool targeted);
  bool show_remark(const GuidanceView& view, const std::string& actor);
  void show_phase_operation(const std::string& phase);
  void build_widgets();
  void remember_signatures(const GuidanceView& view);
  glm::vec2 measure(const std::string& text, float wrap_width) const;
  void protect(Control& element, const std::vector<Rect2>& avoided);

  GuidanceHost& host_;
  bool setup_ = false;
  GuidanceLines lines_;
  std::map<std::string, std::string> voice_index_;
  std::unique_ptr<GuidanceVoice> voice_;
  FreeSpaceFinder spaces_;
  HintTextMeasure measure_;

  ComicBubble* bubble_ = nullptr;
  Label* bubble_label_ = nullptr;
  Label* tip_ = nullptr;
  int text_size_ = 24;
  Rect2 bubble_rect_;  // where the remark bubble was last placed

  double progress_wait_ = 0.0;
  double input_wait_ = 0.0;
  double remark_cooldown_ = 0.0;
  double thought_cooldown_ = 0.0;
  double life_ = 0.0;
  int mistakes_ = 0;
  std::map<std::string, int> thought_counts_;  // stage key "#" phase kind
  std::map<std::string, int> remark_counts_;   // stage key
  std::uint64_t progress_signature_ = 0;
  std::uint64_t action_signature_ = 0;
  bool reading_tip_shown_ = false;
  std::string hint_kind_;
  std::string hint_actor_;
  bool continue_tip_ = false;
  std::string tip_text_;
  std::vector<GuidanceHint> log_;
  double gathered_ = 0.0;
  // What the last frame saw: a new line or the menu opening or closing dismisses the hint.
  int seen_line_version_ = 0;
  bool seen_paused_ = false;

  // A left click waiting to be judged once the controller has handled it.
  struct PendingClick {
    std::uint64_t progress = 0;
    std::uint64_t action = 0;
  };
  std::vector<PendingClick> pending_clicks_;
  void hold_click(const InputEvent& ev);
  // A left press becomes a click on its release, unless it turned into a drag of the view.
  std::optional<PendingClick> held_click_;
  PressDrag held_press_;
};

}  // namespace yt::game
