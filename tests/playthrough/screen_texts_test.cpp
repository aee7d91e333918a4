// Texts on screen in the running game at the window size a player has: a bubble as tall as
// its text from its first drawn frame, and the guidance's reading tip and the click hints
// around an open paper not drawn over each other.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/click_feedback.h"
#include "game/hud/comic_bubble.h"
#include "game/hud/placement/bubble_placer.h"
#include "game/hud/placement/text_measure.h"
#include "game/verify/game_driver.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

class ScreenTexts : public GameFixture {
 protected:
  void SetUp() override {
    window_ = {1280, 800};
    GameFixture::SetUp();
  }
};

// The first line after the opening meets a bubble that was never placed: its speech text was
// last laid out at no width at all, one glyph a line.
TEST_F(ScreenTexts, TheFirstBubbleIsAsTallAsItsTextFromItsFirstDrawnFrame) {
  game_ = start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  ASSERT_TRUE(drive.step_until([&] { return game_->dialogue_shown(); }, 3000));
  ComicBubble* bubble = game_->hud().dialogue_panel;
  Label* speech = game_->hud().speech_label;
  const FontTextMeasure measure(speech->get_theme_font("font"));
  int drawn = 0;
  for (int frame = 0; frame < 20; ++frame) {
    drive.step();
    if (!bubble->is_visible_in_tree() || bubble->modulate.a <= 0.0f) continue;
    ++drawn;
    const Rect2 r = bubble->global_rect();
    EXPECT_LE(r.size.y, bubble_height(measure, speech->text(), r.size.x) + 0.5f) << "frame " << frame;
  }
  EXPECT_GT(drawn, 0);
}

TEST_F(ScreenTexts, AZoomHintKeepsClearOfTheReadingTip) {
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
