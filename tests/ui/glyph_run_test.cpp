// Lines of text drawn from composed runs: the same pixels as the glyphs drawn one by one, one
// quad a line, prefixes for typing, and a full run atlas that starts over after a submission.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/canvas_renderer.h"
#include "engine/ui/glyph_run_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/painter.h"
#include "engine/ui/text_image.h"
#include "engine/ui/ui_tree.h"
#include "engine/ui/utf8.h"
#include "tests/support/canvas_pixels.h"
#include "tests/support/headless.h"
#include "tests/ui/ui_fixture.h"

namespace yt {
namespace {

// Compares text composed into single runs with the glyphs it is made of: first as bytes in the
// cache's atlas, then as vertices from draw_glyph_run, last as pixels of a rendered frame.
// find_or_add either returns a run, which may be empty, or null when the atlas cannot take the
// text. The later tests use a fixture that opens a headless app, since they reach gl_texture() and
// real drawing. A full cache starts over after gl_texture() has been called, so the order of those
// calls matters.
TEST(GlyphRun, ComposedPixelsAreTheGlyphBitmapsAtTheirPenPositions) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  GlyphRunCache cache;
  const std::u32string text = U"谁A 说,实话";
  const GlyphRun* run = cache.find_or_add(*font, text);
  ASSERT_NE(run, nullptr);
  ASSERT_FALSE(run->empty());
  int pen = 0;
  for (char32_t c : text) {
    const Glyph& g = font->glyph(c);
    // A blank glyph has no ink to compare, but its advance below still moves the pen for the
    // glyphs after it.
    for (int y = 0; !g.blank && y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        if (font->atlas().at(g.atlas_x + x, g.atlas_y + y) == 0) continue;
        // Moves a glyph pixel into the run's own box. Glyph top counts up from the baseline while
        // y counts down, hence the minus sign. With pen 12, left 1, x 0 and run->left 1, rx is 12;
        // with top 10, y 0 and run->top -10, ry is 0.
        const int rx = pen + g.left + x - run->left, ry = -g.top + y - run->top;
        ASSERT_GE(rx, 0);
        ASSERT_GE(ry, 0);
        ASSERT_LT(rx, run->width);
        ASSERT_LT(ry, run->height);
        EXPECT_EQ(cache.atlas().at(run->atlas_x + rx, run->atlas_y + ry), 255) << "code point " << int(c);
      }
    }
    pen += g.advance;
  }
}

TEST(GlyphRun, SameTextIsComposedOnceAndBlankTextIsEmpty) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  GlyphRunCache cache;
  const GlyphRun* a = cache.find_or_add(*font, U"书房");
  ASSERT_NE(a, nullptr);
  // Copied by value, so the comparison does not depend on what later calls do to the entry behind
  // the pointer.
  const GlyphRun first = *a;
  ASSERT_NE(cache.find_or_add(*font, U"书房里"), nullptr);
  const GlyphRun* again = cache.find_or_add(*font, U"书房");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->atlas_x, first.atlas_x);
  EXPECT_EQ(again->atlas_y, first.atlas_y);
  // The longer text is an entry of its own although it begins with the same characters, and the
  // repeated lookup adds none.
  EXPECT_EQ(cache.size(), 2u);
  const GlyphRun* blank = cache.find_or_add(*font, U"   ");
  // Spaces give a run that is present but empty. Null is kept for refusal, so callers have to tell
  // the two apart.
  ASSERT_NE(blank, nullptr);
  EXPECT_TRUE(blank->empty());
}

TEST(GlyphRun, TooWideForTheAtlasIsRefusedAndDrawsGlyphByGlyph) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  GlyphRunCache narrow(64, 16, 16);
  EXPECT_EQ(narrow.find_or_add(*font, U"一二三四五六七八九十"), nullptr);
  EXPECT_NE(narrow.find_or_add(*font, U"一"), nullptr) << "a refused run does not fill the atlas";

  // In the canvas: a line longer than the font's run atlas still shows every glyph.
  std::u32string line;
  while (line.size() < 400) line += U"一";
  CanvasList list;
  draw_glyph_run(list, *font, line, {0, 20}, 12, Color(1, 1, 1, 1));
  // Six vertices are one quad, so 400 glyphs give 2400. A composed line would be a single quad,
  // which makes the count proof of the glyph-by-glyph path.
  EXPECT_EQ(list.vertices().size(), line.size() * 6);
}

TEST(GlyphRun, VisibleBudgetDrawsThePrefixAndSpendsIt) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  CanvasList typed, prefix;
  // The budget is passed in and out: three of the five characters are drawn and 0 is left.
  long visible = 3;
  draw_glyph_run(typed, *font, U"一二三四五", {10, 30}, 24, Color(1, 1, 1, 1), &visible);
  EXPECT_EQ(visible, 0);
  draw_glyph_run(prefix, *font, U"一二三", {10, 30}, 24, Color(1, 1, 1, 1));
  ASSERT_EQ(typed.vertices().size(), prefix.vertices().size());
  // Without this check two empty lists would pass the loop below.
  ASSERT_FALSE(typed.vertices().empty());
  for (size_t i = 0; i < typed.vertices().size(); ++i) {
    EXPECT_EQ(typed.vertices()[i].x, prefix.vertices()[i].x);
    EXPECT_EQ(typed.vertices()[i].y, prefix.vertices()[i].y);
    // Equal u and v show that the typed prefix samples the same atlas area as the short text drawn
    // whole.
    EXPECT_EQ(typed.vertices()[i].u, prefix.vertices()[i].u);
    EXPECT_EQ(typed.vertices()[i].v, prefix.vertices()[i].v);
  }
  // A budget of zero draws nothing, unlike leaving the pointer out, which draws the whole text.
  long none = 0;
  CanvasList empty;
  draw_glyph_run(empty, *font, U"一二三", {10, 30}, 24, Color(1, 1, 1, 1), &none);
  EXPECT_TRUE(empty.vertices().empty());
  long many = 10;
  draw_glyph_run(empty, *font, U"一二三", {10, 30}, 24, Color(1, 1, 1, 0), &many);
  // Alpha is 0 here, yet 10 - 3 = 7 remain, so typing keeps its pace through transparent text.
  EXPECT_EQ(many, 7) << "invisible text still spends its code points";
}

class GlyphRunPixels : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use app_ without
  // checking it.
  void SetUp() override {
    app_ = test::open_headless_app(320, 200);
    ASSERT_TRUE(app_);
    ASSERT_TRUE(test::pixel_font());
  }
  std::unique_ptr<App> app_;
};

TEST_F(GlyphRunPixels, FullAtlasStartsOverOnlyAfterItWasSubmitted) {
  auto font = test::pixel_font();
  GlyphRunCache cache(64, 16, 16);
  int kept = 0;
  // Doubling a new character each time makes each text a new run. The limit of 100 ends the loop
  // even if the atlas never refuses.
  for (char32_t c = U'一'; kept < 100; ++c) {
    if (!cache.find_or_add(*font, std::u32string(2, c))) break;
    ++kept;
  }
  ASSERT_LT(kept, 100) << "the small atlas fills up";
  const size_t before = cache.size();
  EXPECT_EQ(cache.find_or_add(*font, U"书房"), nullptr) << "full until the runs drawn so far are submitted";
  EXPECT_NE(cache.find_or_add(*font, std::u32string(2, U'一')), nullptr) << "runs already kept still draw";
  EXPECT_EQ(cache.size(), before);
  // This call counts as the submission: the same text refused above is accepted right after it,
  // and the older entries are dropped.
  EXPECT_NE(cache.gl_texture(), 0u);
  ASSERT_NE(cache.find_or_add(*font, U"书房"), nullptr);
  EXPECT_EQ(cache.size(), 1u) << "the atlas started over";
}

// The interface's text, drawn from runs, is exactly the text rasterised on the CPU from the
// same glyphs: every scale, several lines, spaces and mixed scripts.
TEST_F(GlyphRunPixels, LabelTextMatchesTheCpuRasterisedText) {
  struct Case {
    int size;
    const char* text;
    // Zero leaves the text unwrapped; otherwise the label and the CPU image wrap at the same
    // width.
    float wrap;
  };
  const Case cases[] = {
      {12, "谁都没说实话 ABC, 123。", 0},
      {24, "右键拖动 / 方向键：转头", 0},
      {36, "从左至右唐若衡韩暮", 0},
      {24, "去客运码头顺着大路走，别走下坡那条。到了回我一下。", 200},
  };
  CanvasRenderer renderer;
  for (const Case& c : cases) {
    Control root;
    root.theme = test::pixel_theme(c.size);
    root.set_anchors_preset(LayoutPreset::full_rect);
    auto* label = root.add<Label>("L", c.text);
    // White text lets the red channel stand for ink when the frame is read back below.
    label->add_theme_color_override("font_color", Color(1, 1, 1, 1));
    if (c.wrap > 0) {
      label->autowrap_mode = Autowrap::word_smart;
      label->custom_minimum_size.x = c.wrap;
    }
    const Pixels px = test::draw_tree(*app_, renderer, root, {320, 200});

    TextImageOptions o;
    o.size = c.size;
    o.wrap_width = c.wrap;
    const Image expected = rasterize_text(*test::pixel_font(), c.text, o);
    ASSERT_GT(expected.width, 0);
    int ink = 0, wrong = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        // Beyond the expected image no ink is wanted, so stray pixels elsewhere in the frame count
        // as wrong too. The CPU side is judged by alpha (+ 3), the frame by red (+ 0).
        const bool want = x < expected.width && y < expected.height &&
                          expected.rgba[(static_cast<size_t>(y) * expected.width + x) * 4 + 3] > 0;
        const bool got = px.rgba[(static_cast<size_t>(y) * px.width + x) * 4] > 128;
        ink += got;
        wrong += want != got;
      }
    }
    // Guards against a frame and an image that agree because both are blank.
    EXPECT_GT(ink, 0) << c.text;
    EXPECT_EQ(wrong, 0) << c.text << " at size " << c.size;
  }
}

}  // namespace
}  // namespace yt
