#pragma once
// The game's own small widgets: the comic bubble, the eyelids, the eye aperture, click hints
// and the inner-voice caption.
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/container.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace yt::game {

// A rounded speech balloon with an optional tail towards the speaker.
class ComicBubble : public PanelContainer {
 public:
  explicit ComicBubble(std::string name = "ComicBubble");
  const char* type_name() const override { return "ComicBubble"; }

  glm::vec2 pointer{0.0f};  // tail tip in the bubble's own coordinates
  bool pointer_visible = false;
  bool narration = false;

  // `target` in window coordinates; call after the bubble's position is final for the frame.
  void point_to(glm::vec2 target, bool enabled, bool narration_style = false);
  void draw(Painter& p) override;
};

// Two lids that close over the view: 0 open, 1 shut. A locked lid stays shut whatever is set.
class Eyelids : public Control {
 public:
  explicit Eyelids(std::string name = "Eyelids");
  float closure() const { return locked_ ? 1.0f : closure_; }
  void set_closure(float c);
  void lock_closed() { locked_ = true; }
  void unlock() { locked_ = false; }
  bool locked() const { return locked_; }
  void draw(Painter& p) override;

 private:
  float closure_ = 0.0f;
  bool locked_ = false;
};

// The eye-shaped aperture through which the world is seen, and its tint in memories.
class EyeView : public Control {
 public:
  explicit EyeView(std::string name = "EyeView");
  bool tint = false;
  // Whether a point (relative to the eye view of the given size) lies inside the aperture.
  bool contains_world_point(glm::vec2 point, glm::vec2 size) const;
  void draw(Painter& p) override;
};

// A short hint beside the pointer when a click cannot be taken, and the click pulse.
class ClickFeedback : public Control {
 public:
  explicit ClickFeedback(std::string name = "ClickFeedback");
  void pulse(glm::vec2 at);
  void hint(const std::string& text, glm::vec2 at);
  void lock();
  void unlock();
  void clear();
  bool locked() const { return locked_; }
  void process(double dt) override;
  void draw(Painter& p) override;

 private:
  Label* tip_ = nullptr;
  std::string last_text_;
  double since_last_ = 1e9;
  double pulse_time_ = 1e9;
  glm::vec2 pulse_at_{0.0f};
  double tip_time_ = 0.0;
  bool locked_ = false;
};

// The player's thoughts: a typed caption low on the screen instead of a bubble.
class InnerMonologue : public Control {
 public:
  explicit InnerMonologue(std::string name = "InnerMonologue");
  // `typed`: reveal it character by character; `formal`: owned by the dialogue.
  void show_line(const std::string& text, bool typed, bool formal);
  void set_visible_text(const std::string& text, long visible_characters);
  void clear();
  bool showing() const { return visible() && !label_->text().empty(); }
  bool formal() const { return formal_; }
  bool typing() const;
  void reveal_all();
  void process(double dt) override;

 private:
  Label* label_ = nullptr;
  bool formal_ = false;
  bool typed_ = false;
  double typed_chars_ = 0.0;
};

}  // namespace yt::game
