// Auto-advance in the running game, on the fixed clock: lines go on by themselves a reading
// time after their voice; the memory is never left and the answer never given for the player.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/auto_advance.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "game/verify/game_driver.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

using AutoAdvance = GameFixture;

TEST_F(AutoAdvance, AMemoryPlaysOutByItselfAndWaitsThereForThePlayer) {
  game_ = start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  ASSERT_TRUE(drive.settle());
  EXPECT_FALSE(game_->auto_advance_on()) << "off by default";
  game_->hud().auto_advance_toggle->set_pressed(true);  // as the menu's toggle
  ASSERT_TRUE(game_->auto_advance_on());
  const StepRecord step = game_->story().current_step();
  game_->_interact(step.target);
  ASSERT_TRUE(drive.step_until([&] { return !game_->memory_entry_running() && game_->dialogue_shown(); }, 3000));

  // From here no input at all: every line goes on its hold after its voice ended.
  const double dt = app_->options().fixed_dt;
  int line_changes = 0;
  int line = game_->current_line_index();
  double silent_since = 0.0;  // seconds since the line's voice stopped (or it appeared)
  std::string text = game_->current_lines()[static_cast<size_t>(line)].text;
  bool stage = false;  // a stage direction goes on with its action, not by auto-advance
  bool voiced_line_seen = false;
  for (int frame = 0; frame < 30 * 240 && !game_->current_lines().empty(); ++frame) {
    const bool speaking = game_->voice().is_playing();
    const bool held = game_->is_busy() || game_->stage_line_pending();
    drive.step(1);
    if (speaking || held) {
      silent_since = 0.0;
      voiced_line_seen = true;
    } else {
      silent_since += dt;
    }
    if (game_->current_lines().empty() || game_->current_line_index() != line) {
      ++line_changes;
      if (!stage) {
        SCOPED_TRACE(text);
        EXPECT_NEAR(silent_since, auto_advance_hold(text), 2.5 * dt);
      }
      if (game_->current_lines().empty()) break;
      line = game_->current_line_index();
      text = game_->current_lines()[static_cast<size_t>(line)].text;
      stage = game_->current_lines()[static_cast<size_t>(line)].speaker == "演出";
      silent_since = 0.0;
    }
  }
  EXPECT_GT(line_changes, 2);
  EXPECT_TRUE(voiced_line_seen);
  EXPECT_TRUE(game_->current_lines().empty()) << "the memory's lines all went on";
  // It never leaves the memory for the player.
  drive.step(30 * 10);
  EXPECT_NE(game_->story().current_scene(), "S00");
  game_->escape();
  ASSERT_TRUE(drive.settle());
  EXPECT_EQ(game_->story().current_scene(), "S00");
}

TEST_F(AutoAdvance, TheAnswerWaitsForThePlayerAndTheKeyTurnsItOff) {
  game_ = start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  ASSERT_TRUE(drive.settle());
  const StepRecord step = game_->story().current_step();
  ASSERT_TRUE(drive.pick(step.target));
  game_->_return_memory();
  ASSERT_TRUE(drive.settle());
  ASSERT_TRUE(game_->hud().response_button->visible());
  // The A key turns it on; with the answer offered nothing goes on by itself.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_A;
  e.key.state = SDL_PRESSED;
  app_->push_event(e);
  drive.step(2);
  ASSERT_TRUE(game_->auto_advance_on());
  const size_t at = game_->story().step_index();
  drive.step(30 * 20);
  EXPECT_EQ(game_->story().step_index(), at);
  EXPECT_TRUE(game_->hud().response_button->visible());
  e.type = SDL_KEYUP;
  app_->push_event(e);
  e.type = SDL_KEYDOWN;
  app_->push_event(e);
  drive.step(2);
  EXPECT_FALSE(game_->auto_advance_on());
}

}  // namespace
}  // namespace yt::game
