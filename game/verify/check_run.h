#pragma once
// CheckRun: the real game in an open window for one release check, created exactly as the
// game's own run creates it (null audio following the fixed clock), with the player's devices
// (keys, mouse) injected as SDL events, and a record of what the check saw. A run can start
// with the opening, or resumed at any step from a checkpoint that a plain story state played
// to that step, so that a check of a late step does not play every earlier one.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/platform/app.h"
#include "game/controller/game_controller.h"
#include "game/story/story_data.h"
#include "game/verify/game_driver.h"
#include "game/verify/release_check.h"

namespace yt::game::verify {

// The checkpoint a player has when standing in the study at the start of `step_id`, every
// earlier step played through its target. `intros_seen`: mark the memory quotes of the played
// memories as seen (as a real player would have). Null when the step is not in the story.
std::optional<nlohmann::ordered_json> checkpoint_at_step(const std::shared_ptr<const StoryData>& data,
                                                          const std::string& step_id, bool intros_seen = true);

class CheckRun {
 public:
  // A fresh game: no checkpoint, the opening plays. False (with reasons) without a game.
  bool open_new(const CheckContext& context, int width = 1280, int height = 800);
  // The game started over a checkpoint at `step_id` and resumed through the pause menu's
  // "继续上次进度", standing in the study with nothing playing.
  bool open_at(const CheckContext& context, const std::string& step_id, bool intros_seen = true, int width = 1280,
               int height = 800);
  // Starts the game again over the checkpoint on disk and resumes it from the menu.
  bool restart_and_resume();

  // Seconds per fixed step for the runs opened after this (0: the context's step).
  double step_seconds = 0.0;

  GameController& game() { return *game_; }
  GameDriver& drive() { return *drive_; }
  App& app() { return *app_; }
  const std::shared_ptr<const StoryData>& data() const { return data_; }

  void step(int frames = 1) { drive_->step(frames); }
  template <class Done>
  bool step_until(Done done, int max_frames) {
    return drive_->step_until(done, max_frames);
  }
  bool settle(int max_frames = 9000);

  // Real device events, handled by the game on the next step.
  void key_down(SDL_Scancode code);
  void key_up(SDL_Scancode code);
  void key(SDL_Scancode code);  // press and release
  void click(glm::vec2 window_point, Uint8 button = SDL_BUTTON_LEFT);
  void mouse_button(glm::vec2 window_point, Uint8 button, bool down);
  void mouse_motion(glm::vec2 window_point, glm::vec2 relative);

  // Where a point of the world shows in the window.
  glm::vec2 on_screen(glm::vec3 world_point);
  // A window point where a click picks `item_id`, searched around the prop's projection;
  // null when the prop is not in view or cannot be picked.
  std::optional<glm::vec2> pick_point(const std::string& item_id);
  // A window point in the eye aperture where a click picks nothing.
  std::optional<glm::vec2> empty_point();

  // The record of the check.
  void expect(bool ok, const std::string& examined, const std::string& reason);
  void note(const std::string& examined) { examined_.push_back(examined); }
  void fail(const std::string& reason) { reasons_.push_back(reason); }
  bool failed() const { return !reasons_.empty(); }
  CheckResult result();
  // With RELEASE_CHECK_SHOTS=<folder>, the window is written there as <name>.
  void shot(const std::string& name);

 private:
  bool open_window(const CheckContext& context, int width, int height);
  bool start_game(bool new_game);

  CheckContext context_;
  std::unique_ptr<App> app_;
  std::shared_ptr<const StoryData> data_;
  std::unique_ptr<GameController> game_;
  std::unique_ptr<GameDriver> drive_;
  std::vector<std::string> examined_;
  std::vector<std::string> reasons_;
};

// A CheckRun reached through plain pointers, for the checks that keep waits of their own.
struct PlainRun {
  CheckRun run;
  GameController* game = nullptr;
  App* app = nullptr;

  // A fresh game (the opening plays) in a window of the context's size unless one is given,
  // stepped by `step_seconds` when above 0. False with the reasons added to `why`.
  bool open(const CheckContext& context, std::vector<std::string>* why, int width = 0, int height = 0,
            double step_seconds = 0.0);
  void step(int frames = 1) { run.step(frames); }
};

// Text helpers for the records.
std::string rect_str(const Rect2& r);
std::string point_str(glm::vec2 p);

}  // namespace yt::game::verify
