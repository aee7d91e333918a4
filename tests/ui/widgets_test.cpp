// Slider, scroll area, rich text, label reveal, texture fitting and text images.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_image.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_tree.h"
#include "tests/ui/ui_fixture.h"

namespace yt {
namespace {

InputEvent mouse(InputKind kind, glm::vec2 p, bool down = true) {
  InputEvent e;
  e.kind = kind;
  e.button = mouse_left;
  e.pressed = down;
  e.position = p;
  return e;
}

// With a step of 0.05, 0.52 is 10.4 steps and rounds to 10, giving 0.5. 0.51 is 10.2 steps and
// rounds to the same value, so it sends no signal. 7 and -1 clamp to the ends, so four calls give
// three signals. The first value is compared with a tolerance because ten steps of 0.05 need not
// come out as exactly 0.5.
TEST(Slider, SnapsToStepsAndClampsAndSignalsOnlyChanges) {
  HSlider s;
  s.min_value = 0;
  s.max_value = 1;
  s.step = 0.05;
  std::vector<double> seen;
  auto c = s.value_changed.connect([&](double v) { seen.push_back(v); });
  s.set_value(0.52);
  s.set_value(0.51);  // snaps to the same 0.5
  s.set_value(7);
  s.set_value(-1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], 0.5, 1e-9);
  EXPECT_EQ(seen[1], 1.0);
  EXPECT_EQ(seen[2], 0.0);
}

TEST(Slider, DragFollowsThePointerAndKeysStep) {
  Node root;
  auto* s = root.add<HSlider>();
  s->set_offsets(0, 0, 212, 24);  // 200 pixels of travel for a 12-pixel grabber
  s->step = 0.05;
  UiTree tree(&root);
  tree.layout();
  // The grabber centres on the pointer: 106 less half the grabber, 6, is 100 of 200 pixels of
  // travel, so 0.5.
  tree.handle_event(mouse(InputKind::mouse_button, {106, 10}));
  EXPECT_NEAR(s->value(), 0.5, 1e-9);
  // x = 400 lies outside the 212-pixel slider, so this motion counts only because the press before
  // it began a drag.
  tree.handle_event(mouse(InputKind::mouse_motion, {400, 10}));
  EXPECT_EQ(s->value(), 1.0) << "dragging past the end holds the maximum";
  tree.handle_event(mouse(InputKind::mouse_button, {400, 10}, false));
  InputEvent left;
  left.kind = InputKind::key;
  left.pressed = true;
  left.scancode = SDL_SCANCODE_LEFT;
  EXPECT_TRUE(tree.handle_event(left));
  // One step down from the 1.0 the drag left behind.
  EXPECT_NEAR(s->value(), 0.95, 1e-9);
}

// Ten rows of 40 pixels make 400 pixels of content in a 100-pixel view, which leaves 300 to
// scroll. The separation is zero so that the sum stays exact, and the layout pass in the
// constructor gives the tests their sizes. `root` must stay declared before `tree`, which is built
// from its address and is destroyed first.
class Scrolling : public ::testing::Test {
 protected:
  Scrolling() {
    scroll = root.add<ScrollContainer>();
    scroll->set_offsets(0, 0, 200, 100);
    scroll->horizontal_scroll_mode = ScrollMode::disabled;
    box = scroll->add<VBoxContainer>();
    box->separation = 0;
    for (int i = 0; i < 10; ++i) {
      auto* row = box->add<ColorRect>();
      row->custom_minimum_size = {0, 40};
      row->mouse_filter = MouseFilter::pass;
    }
    tree.layout();
  }
  Node root;
  UiTree tree{&root};
  ScrollContainer* scroll;
  VBoxContainer* box;
};

TEST_F(Scrolling, WheelScrollsWithinTheContent) {
  EXPECT_EQ(scroll->max_scroll().y, 300);
  InputEvent wheel;
  wheel.kind = InputKind::mouse_wheel;
  wheel.position = {50, 50};
  wheel.wheel = {0, -1};
  EXPECT_TRUE(tree.handle_event(wheel));
  EXPECT_EQ(scroll->scroll_vertical(), 48);
  // A notch moves 48 pixels, so the seventh would reach 336 and is held at 300; the remaining
  // notches must change nothing.
  for (int i = 0; i < 20; ++i) tree.handle_event(wheel);
  EXPECT_EQ(scroll->scroll_vertical(), 300);
  tree.layout();
  EXPECT_EQ(box->rect().position.y, -300);
  EXPECT_EQ(box->size().x, 200 - 8) << "the bar takes its strip";
}

TEST_F(Scrolling, FingerDragScrollsEvenWhenItStartsOnAButton) {
  auto* b = box->add<Button>("B", "x");
  b->custom_minimum_size = {0, 40};
  // As the first row the button covers y 0 to 40, so the touch at y = 20 lands on it. The eleventh
  // row also raises the scroll limit to 340, well clear of the 60 expected below.
  box->move_child(b, 0);
  tree.layout();
  int pressed = 0;
  auto c = b->pressed.connect([&] { ++pressed; });
  InputEvent down;
  down.kind = InputKind::touch;
  down.pressed = true;
  down.position = {50, 20};
  tree.handle_event(down);
  EXPECT_EQ(tree.captured(), b);
  InputEvent drag;
  drag.kind = InputKind::touch_drag;
  drag.position = {50, 5};
  tree.handle_event(drag);  // 15 px: past the threshold
  EXPECT_EQ(tree.captured(), scroll);
  drag.position = {50, -40};
  tree.handle_event(drag);
  // The distance counts from where the finger went down, 20 - (-40) = 60, so the 15 pixels spent
  // crossing the threshold are not lost.
  EXPECT_EQ(scroll->scroll_vertical(), 60);
  InputEvent up = down;
  up.pressed = false;
  up.position = {50, -40};
  tree.handle_event(up);
  EXPECT_EQ(pressed, 0) << "a drag is not a tap";
}

TEST(RichText, ParsesColoursBoldAndKeepsUnknownTags) {
  // Span ends are code point offsets into the plain text, not bytes of the source: 失败 is 2 to 4,
  // the comma 4 to 5 and 重要 5 to 7. The bold span is searched for by its range, so the test does
  // not depend on its index.
  const RichText r = parse_rich_text("发送[color=#a04e3d]失败[/color]，[b]重要[/b][x]");
  EXPECT_EQ(r.plain, U"发送失败，重要[x]");
  ASSERT_GE(r.spans.size(), 4u);
  EXPECT_FALSE(r.spans[0].has_color);
  EXPECT_EQ(r.spans[1].begin, 2u);
  EXPECT_EQ(r.spans[1].end, 4u);
  EXPECT_TRUE(r.spans[1].has_color);
  EXPECT_EQ(r.spans[1].color.to_hex(), "a04e3d");
  bool bold = false;
  for (const auto& s : r.spans) bold |= s.bold && s.begin == 5 && s.end == 7;
  EXPECT_TRUE(bold);
}

// Five 24-pixel characters fill the 120-pixel width, so seven wrap onto two lines, 48 pixels high.
// The colour tags take no room, and the wrap puts no line break into the parsed text.
TEST(RichText, FitContentGivesTheWrappedHeight) {
  ASSERT_TRUE(test::pixel_font());
  Node root;
  auto* box = root.add<VBoxContainer>();
  box->theme = test::pixel_theme(24);
  box->set_offsets(0, 0, 120, 0);
  auto* r = box->add<RichTextLabel>("R", "[color=#ffffff]一二三四五六七[/color]");
  r->fit_content = true;
  UiTree tree(&root);
  tree.layout();
  EXPECT_EQ(r->size().y, 48);
  EXPECT_EQ(r->parsed_text(), "一二三四五六七");
}

TEST(LabelReveal, VisibleCharactersCountEveryCodePoint) {
  Label l("L", "谁都\n没说");
  // Two characters, the line break and two more make five.
  EXPECT_EQ(l.total_character_count(), 5);
}

TEST(TextureFit, KeepAspectCenteredLetterboxes) {
  TextureRect t;
  t.set_texture_id(42, {640, 400});
  t.stretch_mode = StretchMode::keep_aspect_centered;
  t.expand_mode = ExpandMode::ignore_size;
  t.set_layout_rect(Rect2(0, 0, 1000, 1000));
  Rect2 dst, uv;
  t.draw_geometry(&dst, &uv);
  // The smaller ratio wins: 1000/640 = 1.5625 against 1000/400 = 2.5. The height becomes 400 *
  // 1.5625 = 625, and half of the 375 left over, 187.5, drops to the whole pixel 187.
  EXPECT_EQ(dst, Rect2(0, 187, 1000, 625));
  t.stretch_mode = StretchMode::scale;
  t.draw_geometry(&dst, &uv);
  EXPECT_EQ(dst, Rect2(0, 0, 1000, 1000)) << "the world view stretches over the window";
  EXPECT_EQ(t.get_minimum_size(), glm::vec2(0, 0));
  t.expand_mode = ExpandMode::keep_size;
  EXPECT_EQ(t.get_minimum_size(), glm::vec2(640, 400));
}

TEST(TextImage, GlyphPixelsAreWholeBlocksWithASquareOutline) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  TextImageOptions o;
  o.size = 36;
  o.color = Color(1, 0, 0, 1);
  o.outline_size = 2;
  o.outline_color = Color(0, 0, 1, 1);
  const Image img = rasterize_text(*font, "✓ 对\n猜牌", o);
  ASSERT_FALSE(img.empty());
  // Two lines of 36 pixels, plus the 2-pixel outline above and below.
  EXPECT_EQ(img.height, 72 + 4);
  int red = 0, blue = 0, other = 0;
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    const int r = img.rgba[i], b = img.rgba[i + 2], a = img.rgba[i + 3];
    if (a == 0) continue;
    if (r == 255 && b == 0) ++red;
    else if (b == 255 && r == 0) ++blue;
    else ++other;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
  // A blended edge between fill and outline would be neither pure red nor pure blue and would be
  // counted here.
  EXPECT_EQ(other, 0);
  EXPECT_EQ(red % 9, 0) << "each font pixel is a 3x3 block at size 36";
  EXPECT_TRUE(rasterize_text(*font, "", o).empty());
}

}  // namespace
}  // namespace yt
