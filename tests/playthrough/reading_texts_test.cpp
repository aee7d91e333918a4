// The short texts around an open paper, in the running game at the window size a player
// has: the guidance's reading tip and the click hints must not be drawn over each other.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/click_feedback.h"
#include "game/verify/game_driver.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

class ReadingTexts : public GameFixture {
 protected:
  void SetUp() override {
    window_ = {1280, 800};
    GameFixture::SetUp();
  }
};

TEST_F(ReadingTexts, AZoomHintKeepsClearOfTheReadingTip) {
  game_ = start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  ASSERT_TRUE(drive.settle());
  game_->_interact("photo");
  Label* reading_tip = game_->guidance()->tip();
  ASSERT_TRUE(drive.step_until([&] { return reading_tip->is_visible_in_tree(); }, 90)) << "no reading tip";
  ASSERT_GT(reading_tip->modulate.a, 0.1f) << "the tip shows itself while the paper is read";
  auto* reader = dynamic_cast<DocumentReaderUI*>(game_->hud().root->find_child("DocumentReader"));
  ASSERT_NE(reader, nullptr);
  ClickFeedback& feedback = *game_->hud().click_feedback;
  for (Button* zoom : {reader->zoom_in_button(), reader->zoom_out_button(), reader->zoom_in_button()}) {
    zoom->activate();
    drive.step(2);
    ASSERT_TRUE(feedback.tip_showing());
    ASSERT_TRUE(reading_tip->is_visible_in_tree());
    EXPECT_FALSE(feedback.tip()->global_rect().intersects(reading_tip->global_rect()))
        << feedback.tip()->text() << " over " << reading_tip->text();
  }
}

}  // namespace
}  // namespace yt::game
