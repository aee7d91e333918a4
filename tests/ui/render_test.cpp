// The canvas on a real GL context (offscreen driver): crisp pixel text, batching, clipping,
// control shaders.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/canvas_renderer.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/painter.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_tree.h"
#include "tests/support/canvas_pixels.h"
#include "tests/support/headless.h"
#include "tests/ui/ui_fixture.h"

namespace yt {
namespace {

class CanvasRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new window and context for each test, so no GL state carries over from one to the next.
    app_ = test::open_headless_app(320, 200);
    ASSERT_TRUE(app_);
    // Made after the app, whose GL context it draws with.
    renderer_ = std::make_unique<CanvasRenderer>();
    ASSERT_TRUE(test::pixel_font());
  }
  // Draws the tree over a cleared background and reads the pixels back.
  Pixels render(Node& root, Color clear = Color(0, 0, 0, 1)) {
    // The canvas has the same size as the window, so positions given to controls are also the
    // pixel positions that at() reads.
    Pixels px = test::draw_tree(*app_, *renderer_, root, {320, 200}, clear);
    // Copied straight away, because the renderer reports only its latest draw.
    draw_calls_ = renderer_->last_draw_calls();
    return px;
  }
  static std::array<int, 3> at(const Pixels& px, int x, int y) {
    // Four bytes a pixel, row after row from the top: in a 320 wide image (5, 30) starts at (30 *
    // 320 + 5) * 4 = 38420. There is no range check, so callers must stay inside the image. Alpha
    // is dropped.
    const size_t i = (static_cast<size_t>(y) * px.width + x) * 4;
    return {px.rgba[i], px.rgba[i + 1], px.rgba[i + 2]};
  }
  std::unique_ptr<App> app_;
  // Declared after app_, so it is destroyed first, while the context still exists.
  std::unique_ptr<CanvasRenderer> renderer_;
  int draw_calls_ = 0;
};

TEST_F(CanvasRender, LabelAtIntegerScaleHasOnlyTextAndBackgroundColours) {
  // Multiples of the font's 12 pixel base, giving scales of 2, 3 and 4.
  for (int size : {24, 36, 48}) {
    Control root;
    root.theme = test::pixel_theme(size);
    root.set_anchors_preset(LayoutPreset::full_rect);
    auto* label = root.add<Label>("L", "谁都没说实话");
    label->add_theme_color_override("font_color", Color::hex("ede4ce"));
    const Pixels px = render(root, Color::hex("101a17"));
    std::set<std::array<int, 3>> colours;
    int ink = 0;
    // Covers six glyph cells plus 4 pixels of margin. At size 48 that is 292 by 52, still inside
    // the 320 by 200 window.
    for (int y = 0; y < size + 4; ++y) {
      for (int x = 0; x < 6 * size + 4; ++x) {
        colours.insert(at(px, x, y));
        if (at(px, x, y) == std::array<int, 3>{0xed, 0xe4, 0xce}) ++ink;
      }
    }
    EXPECT_EQ(colours.size(), 2u) << "size " << size << ": glyph edges must not blend";
    // Without this the divisibility check below would accept an empty drawing, as 0 divides by
    // anything. At size 36 each font pixel becomes 3 * 3 = 9 pixels.
    EXPECT_GT(ink, 0);
    // Every ink run is a whole multiple of the scale: each font pixel became a solid block.
    EXPECT_EQ(ink % ((size / 12) * (size / 12)), 0) << "size " << size;
  }
}

TEST_F(CanvasRender, DrawnWidthMatchesMeasuredWidth) {
  Control root;
  root.theme = test::pixel_theme(24);
  root.set_anchors_preset(LayoutPreset::full_rect);
  auto* label = root.add<Label>("L", "一二三四五");
  // White on the black background lets the red channel alone tell ink from background.
  label->add_theme_color_override("font_color", Color(1, 1, 1, 1));
  const Pixels px = render(root);
  // Stays at -1 if nothing is drawn, which fails the lower bound at the end.
  int right = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 320; ++x)
      if (at(px, x, y)[0] > 128) right = std::max(right, x);
  // Five cells of 24 make 120, so the last lit column has to lie between 96 and 119.
  const int measured = text_width(U"一二三四五", *test::pixel_font(), 24);
  EXPECT_EQ(label->get_minimum_size().x, measured);
  // The ink ends within the last glyph's advance (its bitmap is narrower than its cell).
  EXPECT_LT(right, measured);
  EXPECT_GE(right, measured - 24);
}

TEST_F(CanvasRender, PanelsAndTextShareOneDrawCall) {
  Control root;
  root.theme = test::pixel_theme(24);
  root.set_anchors_preset(LayoutPreset::full_rect);
  // Panels start at 0, 60, 120, 180 and 240. Boxes and glyphs alternate in drawing order, so one
  // draw call is possible only if switching between them does not end a batch.
  for (int i = 0; i < 5; ++i) {
    auto* p = root.add<PanelContainer>();
    p->set_position({static_cast<float>(i * 60), 10});
    p->add<Label>("T", "书房");
  }
  render(root);
  EXPECT_EQ(draw_calls_, 1);
}

TEST_F(CanvasRender, ClipContentsCutsChildren) {
  Control root;
  root.theme = test::pixel_theme(24);
  root.set_anchors_preset(LayoutPreset::full_rect);
  auto* clip = root.add<Control>("Clip");
  clip->clip_contents = true;
  clip->set_position({10, 10});
  clip->set_size({50, 50});
  clip->mouse_filter = MouseFilter::ignore;
  auto* inner = clip->add<ColorRect>("Red");
  inner->color = Color(1, 0, 0, 1);
  // Relative to the clip at (10, 10), so the red square spans -10 to 190 on both axes and would
  // cover all four sample points. Clipping leaves only 10 to 60.
  inner->set_position({-20, -20});
  inner->set_size({200, 200});
  const Pixels px = render(root);
  EXPECT_EQ(at(px, 30, 30)[0], 255);
  EXPECT_EQ(at(px, 5, 30)[0], 0);
  EXPECT_EQ(at(px, 70, 30)[0], 0);
  EXPECT_EQ(at(px, 30, 65)[0], 0);
}

// Shapes reaching past the window are drawn whole (not cut into triangles): what shows is the
// same as for shapes inside it, and the caller's viewport is left as it was.
TEST_F(CanvasRender, ShapesPastTheEdgesDrawTheirVisiblePartAndKeepTheViewport) {
  CanvasList list;
  // Ends at x = 60 and y = 50, so (59, 49) is the last red pixel and its right and lower
  // neighbours must stay black.
  list.rect(Rect2(-40, -30, 100, 80), Color(1, 0, 0, 1));       // over the top-left corner
  list.rect(Rect2(300, 150, 500, 400), Color(0, 1, 0, 1));      // past the bottom-right corner
  list.rect(Rect2(-5000, 100, 10000, 10), Color(0, 0, 1, 1));   // far wider than the window
  list.rect(Rect2(400, 10, 50, 50), Color(1, 1, 1, 1));         // entirely outside
  // Set by the test itself, so there is a known viewport to compare with after the draw.
  glViewport(0, 0, app_->drawable_width(), app_->drawable_height());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer_->draw(list, {app_->drawable_width(), app_->drawable_height(), 320, 200, 0});
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 0);
  EXPECT_EQ(viewport[1], 0);
  EXPECT_EQ(viewport[2], app_->drawable_width());
  EXPECT_EQ(viewport[3], app_->drawable_height());
  // Waits for the GL commands to finish before the pixels are read.
  glFinish();
  const Pixels px = app_->read_pixels();
  EXPECT_EQ(at(px, 0, 0), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(at(px, 59, 49), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(at(px, 60, 49), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(at(px, 59, 50), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(at(px, 300, 150), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(at(px, 319, 199), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(at(px, 299, 150), (std::array<int, 3>{0, 0, 0}));
  // Both window edges and the middle of the bar, which covers rows 100 to 109; row 110 is the
  // first one outside.
  for (int x : {0, 160, 319}) {
    EXPECT_EQ(at(px, x, 100), (std::array<int, 3>{0, 0, 255})) << x;
    EXPECT_EQ(at(px, x, 109), (std::array<int, 3>{0, 0, 255})) << x;
    EXPECT_EQ(at(px, x, 110), (std::array<int, 3>{0, 0, 0})) << x;
  }
}

TEST_F(CanvasRender, ControlShaderGetsItsNamedParameters) {
  Control root;
  root.set_anchors_preset(LayoutPreset::full_rect);
  auto* rect = root.add<ColorRect>("Tinted");
  rect->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  rect->color = Color(1, 1, 1, 1);
  // The source holds only uniforms and a fragment function, with no main: the code around it comes
  // from the engine. The names in set_param must match the uniforms.
  auto shader = std::make_shared<CanvasShader>(R"(
uniform vec3 tint;
uniform float amount;
vec4 fragment(vec4 color, vec2 uv) { return vec4(color.rgb * tint * amount, color.a); }
)");
  rect->material = std::make_shared<CanvasMaterial>(shader);
  rect->material->set_param("tint", glm::vec3(0.0f, 1.0f, 0.5f));
  rect->material->set_param("amount", 0.5f);
  const Pixels px = render(root);
  // White times the tint times 0.5 gives 0, 127.5 and 63.75, hence the tolerance of 2 for
  // rounding.
  const auto c = at(px, 100, 100);
  EXPECT_EQ(c[0], 0);
  EXPECT_NEAR(c[1], 128, 2);
  EXPECT_NEAR(c[2], 64, 2);
  EXPECT_TRUE(renderer_->last_shader_error().empty()) << renderer_->last_shader_error();
}

TEST_F(CanvasRender, BrokenShaderDrawsUnshadedInsteadOfFailing) {
  Control root;
  root.set_anchors_preset(LayoutPreset::full_rect);
  auto* rect = root.add<ColorRect>("Plain");
  rect->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  rect->color = Color(0, 0, 1, 1);
  // The text cannot compile. The rectangle must still appear in its own blue, and the error must
  // be kept for the caller to read.
  rect->material = std::make_shared<CanvasMaterial>(std::make_shared<CanvasShader>("this is not glsl"));
  const Pixels px = render(root);
  EXPECT_EQ(at(px, 50, 50)[2], 255);
  EXPECT_FALSE(renderer_->last_shader_error().empty());
}

}  // namespace
}  // namespace yt
