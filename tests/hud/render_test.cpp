// The world display's filter and the eye aperture on a real GL context: both shaders compile,
// the filter resamples in 3-pixel blocks and reduces colours, the aperture masks the corners.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/canvas_renderer.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_tree.h"
#include "game/hud/hud.h"
#include "game/hud/widgets.h"
#include "tests/support/canvas_pixels.h"
#include "tests/support/headless.h"

namespace yt::game {
namespace {

constexpr int kW = 320, kH = 200;

class WorldDisplayRender : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = test::open_headless_app(kW, kH);
    ASSERT_TRUE(app_);
    renderer_ = std::make_unique<CanvasRenderer>();
    build_hud(screen_, hud_, HudActions{}, {});
    // Only the world display: no curtain, footer, header or lids over it.
    hud_.curtain->hide();
    hud_.footer_stack->hide();
    hud_.header->hide();
    // One texel per window pixel, alternating dark and light columns.
    Image image;
    image.width = kW;
    image.height = kH;
    image.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::uint8_t v = x % 2 == 0 ? 60 : 200;
        std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * kW + x) * 4];
        p[0] = v;
        p[1] = v;
        p[2] = v;
        p[3] = 255;
      }
    texture_ = std::make_shared<Texture2D>(image, TextureFilter::nearest);
    hud_.world_display->set_texture(texture_);
  }
  Pixels render() { return test::draw_tree(*app_, *renderer_, screen_, {kW, kH}); }
  static int red(const Pixels& px, int x, int y) { return px.rgba[(static_cast<size_t>(y) * px.width + x) * 4]; }

  std::unique_ptr<App> app_;
  std::unique_ptr<CanvasRenderer> renderer_;
  Node screen_{"Screen"};
  Hud hud_;
  std::shared_ptr<Texture2D> texture_;
};

TEST_F(WorldDisplayRender, TheFilterDrawsWholeBlocksOfReducedColour) {
  ASSERT_NE(hud_.world_display->material, nullptr);
  const Pixels px = render();
  EXPECT_EQ(renderer_->last_shader_error(), "");
  const int y = kH / 2;
  for (int block = 150; block < 170; block += 3) {
    const int v = red(px, block, y);
    EXPECT_EQ(red(px, block + 1, y), v) << block;
    EXPECT_EQ(red(px, block + 2, y), v) << block;
    // Each channel holds one of 12 levels (k / 11).
    const double level = v / 255.0 * 11.0;
    EXPECT_NEAR(level, std::round(level), 0.05) << v;
  }
}

// The filter runs once per block; the same shader run on every pixel draws the same picture,
// with the aperture over it, in the study and in a memory, and with the display moved off the
// window's origin to an odd size.
TEST_F(WorldDisplayRender, TheFilterPerBlockDrawsWhatItDrawsPerPixel) {
  const auto per_block = hud_.world_display->material;
  ASSERT_NE(per_block, nullptr);
  ASSERT_EQ(per_block->shader()->block_size_param(), "block_size");
  auto per_pixel = std::make_shared<CanvasMaterial>(std::make_shared<CanvasShader>(per_block->shader()->source()));
  for (const auto& [name, value] : per_block->params()) per_pixel->set_param(name, value);
  struct Case {
    const char* what;
    bool memory;
    Rect2 display;  // empty: the whole window
  };
  const Case cases[] = {
      {"the study", false, Rect2()},
      {"a memory", true, Rect2()},
      {"moved, odd size", false, Rect2(5, 7, 301, 181)},
  };
  for (const Case& c : cases) {
    hud_.eye_view->set_memory(c.memory);
    if (c.display.has_area()) {
      hud_.world_display->set_anchors_and_offsets_preset(LayoutPreset::top_left);
      hud_.world_display->set_position(c.display.position);
      hud_.world_display->set_size(c.display.size);
    }
    hud_.world_display->material = per_pixel;
    const Pixels expected = render();
    hud_.world_display->material = per_block;
    const Pixels drawn = render();
    ASSERT_EQ(expected.rgba.size(), drawn.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < drawn.rgba.size(); ++i) differing += expected.rgba[i] != drawn.rgba[i];
    EXPECT_EQ(differing, 0u) << c.what;
  }
}

TEST_F(WorldDisplayRender, WithoutTheFilterEveryTexelShowsAndTheCornersStayMasked) {
  hud_.filter_toggle->activate();
  const Pixels px = render();
  EXPECT_EQ(renderer_->last_shader_error(), "");
  const int y = kH / 2;
  for (int x = 150; x < 160; ++x) EXPECT_NEAR(red(px, x, y), x % 2 == 0 ? 60 : 200, 2) << x;
  EXPECT_LT(red(px, 1, 1), 8);  // outside the aperture
  EXPECT_LT(red(px, kW - 2, kH - 2), 8);
}

TEST_F(WorldDisplayRender, AMemoryTintsTheWholeViewWarm) {
  hud_.filter_toggle->activate();
  const int plain = red(render(), 161, kH / 2);
  hud_.eye_view->set_memory(true);
  const Pixels px = render();
  EXPECT_EQ(renderer_->last_shader_error(), "");
  const auto at = [&](int x, int y, int c) { return px.rgba[(static_cast<size_t>(y) * px.width + x) * 4 + c]; };
  EXPECT_LT(red(px, 161, kH / 2), plain);  // a light texel, a little darker and warmer
  EXPECT_GT(red(px, 161, kH / 2), plain - 30);
  EXPECT_GT(at(161, kH / 2, 0), at(161, kH / 2, 2));
  EXPECT_LE(red(px, 161, 8), red(px, 161, 40));  // the rim darkens towards the edge
  EXPECT_LT(red(px, 1, 1), 8);
  hud_.eye_view->set_memory(false);
  EXPECT_EQ(red(render(), 161, kH / 2), plain);
}

}  // namespace
}  // namespace yt::game
