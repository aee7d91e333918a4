// Texts on screen in the running game at the window size a player has: a bubble as tall as
// its text from its first drawn frame, and the guidance's reading tip and the click hints
// around an open paper not drawn over each other.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/click_feedback.h"
#include "game/hud/comic_bubble.h"
#include "game/hud/inner_monologue.h"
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

// A wrong pick in the study answers with an inner thought while the footer still shows a
// prop's name over its hint line: the caption strip comes up in its place and stays there, it
// does not start above the footer of the frame before and then drop. Without recordings the
// thought types itself from the very frame its line starts.
TEST_F(ScreenTexts, AnInnerThoughtStandsInItsPlaceFromItsFirstFrame) {
  const std::filesystem::path silent = data_home_ / "silent";
  std::filesystem::create_directories(silent / "data");
  std::ofstream(silent / "data/voice-index.json") << R"({"utterances": []})";
  std::vector<std::filesystem::path> folders = {silent};
  for (const auto& root : ResourceRoots::standard().roots()) folders.push_back(root);
  const ResourceRoots roots(folders);
  GameOptions options;
  options.headless_audio = true;
  options.roots = &roots;
  std::string error;
  game_ = GameController::create(*app_, options, &error);
  ASSERT_TRUE(game_) << error;
  verify::GameDriver drive(*app_, *game_);
  ASSERT_TRUE(drive.settle());
  // The pointer resting on a prop: its name in the footer's context line.
  std::optional<glm::vec2> on_prop;
  for (float y = 200; y < 760 && !on_prop; y += 20)
    for (float x = 40; x < 1240 && !on_prop; x += 20)
      if (!game_->_pick_object({x, y}).empty()) on_prop = glm::vec2(x, y);
  ASSERT_TRUE(on_prop) << "no prop under any point of the study view";
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = static_cast<int>(on_prop->x);
  motion.motion.y = static_cast<int>(on_prop->y);
  app_->push_event(motion);
  drive.step(3);
  ASSERT_TRUE(game_->hud().footer_context->visible());
  ASSERT_TRUE(game_->hud().controls_hint->visible());

  std::string wrong;
  for (const char* id : {"newspaper", "case", "medical", "phone", "keys", "photo", "cards"}) {
    StoryState probe(game_->story().shared_data());
    if (probe.select_object(id).kind == EffectKind::feedback) {
      wrong = id;
      break;
    }
  }
  ASSERT_FALSE(wrong.empty()) << "no prop answers with a remark at P01";
  game_->_interact(wrong);
  InnerMonologue* strip = game_->hud().inner_caption;
  ASSERT_TRUE(drive.step_until([&] { return strip->visible(); }, 30));
  const float first = strip->global_rect().bottom();
  for (int frame = 0; frame < 4; ++frame) {
    drive.step(1);
    ASSERT_TRUE(strip->visible());
    EXPECT_FLOAT_EQ(strip->global_rect().bottom(), first) << "frame " << frame + 1 << " after the first";
  }
  game_.reset();  // before the roots it reads from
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
