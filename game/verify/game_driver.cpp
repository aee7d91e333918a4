/*
 * Plays the game by calling the controller's own input handlers and running whole frames in
 * between. Each frame goes through step(), which also counts it; step_until() and settle() loop
 * over it within a frame budget. play_step() alternates settle() with one player action until the
 * story's step index moves or the story ends. A failure is kept as text through fail() and the
 * call returns false, so reasons pile up in order.
 */
#include "game/verify/game_driver.h"

#include <SDL.h>

#include "engine/ui/button.h"
#include "game/hud/widgets.h"

namespace yt::game::verify {

void GameDriver::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (before_each_frame) before_each_frame();
    app_.step([this](double dt) { game_.update(dt); }, [this] { game_.draw(); },
              [this](const SDL_Event& e) { game_.handle_sdl_event(e); });
    ++frames_;
  }
}

bool GameDriver::step_until(const std::function<bool()>& done, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    step();
  }
  // The last frame of the budget may have met the condition, so it is tested once more.
  return done();
}

bool GameDriver::idle() const {
  return !game_.is_busy() && !game_.dialogue_shown() && !game_.opening_running() && !game_.final_sentence_playing() &&
         !game_.memory_entry_running() && !game_.stage_line_pending();
}

bool GameDriver::ending_reached() const {
  return game_.story().ended() && (game_.final_sentence_playing() || game_.black_ending_locked());
}

bool GameDriver::settle(int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (ending_reached()) return true;
    if (idle()) {
      // A line may still be due on the next frame (a staged action ends): look once more.
      step(2);
      if (idle()) return true;
    }
    if (game_.dialogue_shown() && !game_.is_busy()) game_._next_line();
    step();
  }
  fail("the game did not settle within " + std::to_string(max_frames) + " frames (step " +
       std::string(game_.story().current_step_id()) + ", scene " + std::string(game_.story().current_scene()) +
       ")");
  return false;
}

bool GameDriver::pick(const std::string& item_id) {
  game_._interact(item_id);
  return settle();
}

bool GameDriver::play_step(const std::string& step_id) {
  StoryState& story = game_.story();
  if (story.current_step_id() != step_id) {
    fail("expected step " + step_id + ", the game is at " + std::string(story.current_step_id()));
    return false;
  }
  const std::size_t start = story.step_index();
  const std::string target = story.current_step().target;
  // One pass settles and then does one thing, so a step with a memory needs several: pick the
  // prop, answer, leave the scene. An answer on offer goes before an open paper, and both before
  // leaving.
  for (int attempt = 0; attempt < 12; ++attempt) {
    if (!settle()) return false;
    if (story.step_index() != start || story.ended()) return settle();
    if (game_.hud().response_button->visible()) {
      game_._choose_response();
    } else if (game_.document_shown()) {
      game_._close_document();
    } else if (story.current_scene() != kStudyScene) {
      game_._return_memory();
    } else if (target == "chat" || target == "call") {
      // The phone opens on its home page; the record is chosen from its cards.
      game_._interact("phone");
      if (game_.document_shown() && game_.active_document_id().empty()) {
        settle();
        game_._switch_document(target);
      }
    } else {
      game_._interact(target);
    }
  }
  // The twelfth pass acted without seeing the result, so settle and compare the step index again.
  if (!settle()) return false;
  if (story.step_index() != start || story.ended()) return true;
  fail("step " + step_id + " did not finish (scene " + std::string(story.current_scene()) + ")");
  return false;
}

}  // namespace yt::game::verify
