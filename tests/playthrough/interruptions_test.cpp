// What a cut into the game ends at once, in the frame it happens: the pause menu and a new line
// take the guidance's hint away, the ending's closing eyes stop an idle blink, and the
// stand-in phone's safe area follows the window.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/tween_runner.h"
#include "engine/ui/button.h"
#include "game/controller/game_controller.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/widgets.h"
#include "game/touch/mobile_controls.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

using verify::GameDriver;

class Interruptions : public GameFixture {
 protected:
  // The game after its opening, standing in the study at P01 with the first checkpoint saved,
  // left alone until the guidance types its first thought into the caption strip.
  bool wait_for_a_guidance_thought() {
    game_ = start();
    if (!game_) return false;
    drive_ = std::make_unique<GameDriver>(*app_, *game_);
    if (!drive_->settle()) return false;
    return drive_->step_until([&] { return game_->guidance()->presenting() && game_->hud().inner_caption->visible(); },
                              2400);
  }
  std::unique_ptr<GameDriver> drive_;
};

TEST_F(Interruptions, OpeningTheMenuTakesTheGuidanceThoughtAwayAtOnce) {
  ASSERT_TRUE(wait_for_a_guidance_thought());
  ASSERT_EQ(game_->hud().inner_caption->owner_kind(), "guide");
  game_->_toggle_menu();
  EXPECT_FALSE(game_->guidance()->presenting()) << "the thought outlives the menu's opening";
  EXPECT_FALSE(game_->hud().inner_caption->visible());
}

TEST_F(Interruptions, CancellingTheLinesAudioTakesTheGuidanceThoughtAwayAtOnce) {
  ASSERT_TRUE(wait_for_a_guidance_thought());
  ASSERT_FALSE(game_->hud().resume_button->disabled);
  game_->_resume_checkpoint();  // resuming cancels whatever the current line plays
  EXPECT_FALSE(game_->guidance()->presenting());
  EXPECT_FALSE(game_->hud().inner_caption->visible());
}

TEST_F(Interruptions, TheEndingsClosingEyesStopAnIdleBlink) {
  ASSERT_TRUE(start_at("P11"));
  GameDriver drive(*app_, *game_);

  // A blink of its own that nothing but a cancel ends, kept running before every frame: it
  // stands for one that began a moment before the ending's eyes started to close.
  TweenRunner held;
  Eyelids* lids = game_->hud().eyelids;
  bool final_sentence_seen = false, blink_stopped = false;
  drive.before_each_frame = [&] {
    if (final_sentence_seen) return;
    if (game_->final_sentence_playing()) {
      final_sentence_seen = true;
      blink_stopped = !TweenRunner::is_running(lids->idle_tween());
    } else if (!TweenRunner::is_running(lids->idle_tween())) {
      lids->blink(held);
    }
  };
  ASSERT_TRUE(drive.play_step("P11")) << (drive.errors().empty() ? "" : drive.errors().front());
  drive.step(1);
  ASSERT_TRUE(final_sentence_seen);
  EXPECT_TRUE(blink_stopped) << "an idle blink still runs while the final sentence closes the eyes";
}

TEST_F(Interruptions, TheStandInPhonesSafeAreaFollowsTheWindow) {
  setenv("YETAN_TOUCH_DISPLAY", "480,60,0,60,30", 1);
  game_ = start();
  unsetenv("YETAN_TOUCH_DISPLAY");
  ASSERT_TRUE(game_);
  GameDriver drive(*app_, *game_);
  drive.step(3);
  EXPECT_EQ(game_->touch_controls()->safe_rect(), Rect2(60, 0, 640 - 120, 400 - 30));
  app_->set_size(900, 560);
  ASSERT_TRUE(drive.step_until([&] { return app_->width() == 900; }, 30));
  drive.step(2);
  EXPECT_EQ(game_->touch_controls()->safe_rect(), Rect2(60, 0, 900 - 120, 560 - 30));
}

}  // namespace
}  // namespace yt::game
