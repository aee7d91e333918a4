#pragma once
// GameDriver: plays the real game the way a patient player would, one fixed step at a time,
// for the playthrough test and the release self-checks. It only calls what the player's
// input calls (picking a prop, the next line, the answer, closing a paper, leaving a memory,
// the menu) and waits for the game between them, always within a frame budget.
//
//   GameDriver drive(app, game);
//   drive.settle();                       // the opening and its lines
//   drive.play_step("P01");               // pick the cup, watch the memory, answer
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/app.h"
#include "game/controller/game_controller.h"

namespace yt::game::verify {

class GameDriver {
 public:
  GameDriver(App& app, GameController& game) : app_(app), game_(game) {}

  // Runs `frames` frames (update and draw, as the main loop does).
  void step(int frames = 1);
  // Runs frames until `done()` holds (checked before each frame); false when the budget ran out.
  bool step_until(const std::function<bool()>& done, int max_frames);
  // Moves every line sequence on as soon as the game accepts it, until nothing plays, no
  // line is shown and no transition runs. False when the budget ran out first.
  bool settle(int max_frames = 9000);
  // The game is waiting for the player: no transition, no line, no opening.
  bool idle() const;
  // The story has ended and its last sentence or the black title card is on: nothing is left
  // for the player to do.
  bool ending_reached() const;

  // Plays the current step (its id must be `step_id`) to its end: picks its prop (the phone
  // for the chat and the call), reads and closes what it opens, leaves memories, answers, and
  // lets the lines that follow play out. Failures are added to errors(); false on failure.
  bool play_step(const std::string& step_id);
  // Picks a prop as a click on it would, then settles.
  bool pick(const std::string& item_id);

  // Why the last operations failed, in order.
  const std::vector<std::string>& errors() const { return errors_; }
  void fail(std::string why) { errors_.push_back(std::move(why)); }
  int frames_run() const { return frames_; }

  // Called before every frame the driver runs (a test's own look at the game between frames).
  std::function<void()> before_each_frame;

 private:
  App& app_;
  GameController& game_;
  std::vector<std::string> errors_;
  int frames_ = 0;
};

}  // namespace yt::game::verify
