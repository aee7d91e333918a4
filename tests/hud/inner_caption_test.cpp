// The inner-voice strip: typing, its two owners, voiced mirroring and its layout.
#include <gtest/gtest.h>

#include "engine/ui/ui_tree.h"
#include "game/hud/inner_monologue.h"
#include "game/hud/pixel_font.h"

namespace yt::game {
namespace {

// Each test starts from a fresh root whose theme carries the pixel font at size 24, with the strip
// as its child. Typing is driven by calling process directly through run, while the tests that
// measure positions build a UiTree as well, because global_rect is only meaningful after a layout.
class InnerCaption : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a null
    // strip.
    ASSERT_NE(PixelFont::get_font(), nullptr) << "run the content step";
    root.theme = std::make_shared<Theme>();
    root.theme->default_font = PixelFont::get_font();
    root.theme->default_font_size = 24;
    strip = root.add<InnerMonologue>();
  }
  // Steps are 0.01 s, and the 1e-9 margin keeps rounding in the running sum from adding a step:
  // 2.0 s takes 200.
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.01) strip->process(0.01);
  }
  Control root{"Root"};
  InnerMonologue* strip = nullptr;
};

TEST_F(InnerCaption, TypesEighteenCharactersASecondAndRevealCompletesOnce) {
  const std::string text = "他说得很轻，像是怕吵醒谁。我没有接话，只看着桌上的旧照片。";  // 29 code points
  EXPECT_TRUE(strip->type_text(text, "formal", "3|" + text));
  EXPECT_TRUE(strip->visible());
  EXPECT_EQ(strip->label()->visible_characters, 0);
  // 0.505 falls between two steps, so the loop runs 51 times; 0.51 x 18 = 9.18, well clear of a
  // change in the count.
  run(0.505);
  EXPECT_EQ(strip->label()->visible_characters, 9);  // 0.51 s x 18
  EXPECT_TRUE(strip->typing());
  // Asking again with the same key keeps typing where it is.
  strip->type_text(text, "formal", "3|" + text);
  EXPECT_EQ(strip->label()->visible_characters, 9);
  // The result tells whether there was typing to finish, so the second call returns false. A count
  // of -1 stands for the whole text.
  EXPECT_TRUE(strip->reveal());
  EXPECT_EQ(strip->label()->visible_characters, -1);
  EXPECT_FALSE(strip->reveal());
  // The same text on a later line starts typing afresh.
  strip->type_text(text, "formal", "4|" + text);
  EXPECT_EQ(strip->label()->visible_characters, 0);
  // 29 characters at 18 a second need about 1.61 s, so typing ends by itself within this run.
  run(2.0);
  EXPECT_EQ(strip->label()->visible_characters, -1);
  EXPECT_FALSE(strip->typing());
}

TEST_F(InnerCaption, AStoryLineWinsOverGuidanceWhichOnlyClearsItself) {
  EXPECT_TRUE(strip->type_text("先看看桌上的东西。", "guide", "tip"));
  EXPECT_EQ(strip->owner_kind(), "guide");
  strip->type_text("这张照片我很久没看了。", "formal", "1|x");
  EXPECT_EQ(strip->owner_kind(), "formal");
  EXPECT_FALSE(strip->type_text("先看看桌上的东西。", "guide", "tip"));
  EXPECT_EQ(strip->label()->text(), "这张照片我很久没看了。");
  // Clearing takes effect only for the kind that owns the strip, so guidance cannot remove the
  // story line.
  strip->clear("guide");
  EXPECT_TRUE(strip->visible());
  strip->clear("formal");
  EXPECT_FALSE(strip->visible());
  EXPECT_TRUE(strip->owner_kind().empty());
  EXPECT_TRUE(strip->source_key().empty());
  EXPECT_TRUE(strip->label()->text().empty());
}

TEST_F(InnerCaption, AVoicedLineFollowsItsCaptionsAndHidesBetweenThem) {
  strip->mirror("我记得那天下雨。", 3);
  EXPECT_EQ(strip->owner_kind(), "formal");
  EXPECT_EQ(strip->source_key(), "voice");
  EXPECT_EQ(strip->label()->visible_characters, 3);
  // A typed line would have all eight characters out after 1 s at 18 a second; staying at 3 shows
  // that time does not move a mirrored one.
  run(1.0);
  EXPECT_EQ(strip->label()->visible_characters, 3);  // never typed on its own
  EXPECT_FALSE(strip->reveal());
  strip->mirror("", 0);
  EXPECT_FALSE(strip->visible());
}

TEST_F(InnerCaption, LayoutSitsOnTheBottomEdgeInsetFromTheSafeArea) {
  strip->type_text("短。", "formal", "1|短。");
  strip->layout({1280, 800}, 700);
  UiTree tree(&root);
  tree.set_size({1280, 800});
  tree.layout();
  const Rect2 r = strip->global_rect();
  EXPECT_FLOAT_EQ(r.left(), 24.0f);
  EXPECT_FLOAT_EQ(r.size.x, 1280.0f - 48.0f);
  EXPECT_FLOAT_EQ(r.bottom(), 700.0f);
  EXPECT_FLOAT_EQ(r.size.y, 24.0f + 20.0f);  // one line at size 24 plus the margins

  // The 24-pixel inset now counts from the safe area: left is 100 + 24 and width is 800 - 48.
  strip->layout({1280, 800}, 600, Rect2(100, 0, 800, 800));
  tree.layout();
  EXPECT_FLOAT_EQ(strip->global_rect().left(), 124.0f);
  EXPECT_FLOAT_EQ(strip->global_rect().size.x, 752.0f);

  const std::string long_text(60 * 3, 'x');  // long enough to wrap on a narrow screen
  EXPECT_GT(inner_caption_size(long_text, *PixelFont::get_font(), {400, 800}, Rect2()).y, 44.0f);
}

TEST_F(InnerCaption, LeftToItselfItStaysEightPixelsAboveAVisibleFooter) {
  root.set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  auto* footer = root.add<Control>("Footer");
  footer->set_anchors(0, 1, 1, 1);
  // In an 800-pixel window the footer spans 688 to 788, so the strip should end at 680.
  footer->set_offsets(16, -112, -16, -12);
  strip->keep_above(footer);
  strip->type_text("短。", "formal", "1|短。");
  UiTree tree(&root);
  tree.set_size({1280, 800});
  tree.layout();
  // Processing chooses the strip's place from the footer; the layout after it turns that into the
  // rectangle read below.
  root.process_tree(0.01);
  tree.layout();
  EXPECT_FLOAT_EQ(strip->global_rect().bottom(), 800.0f - 112.0f - 8.0f);
  footer->hide();
  root.process_tree(0.01);
  tree.layout();
  EXPECT_FLOAT_EQ(strip->global_rect().bottom(), 800.0f - 12.0f);
  // A caller's own layout wins for that frame.
  strip->layout({1280, 800}, 500);
  root.process_tree(0.01);
  tree.layout();
  EXPECT_FLOAT_EQ(strip->global_rect().bottom(), 500.0f);
}

}  // namespace
}  // namespace yt::game
