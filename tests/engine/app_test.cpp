#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/headless.h"

namespace {

TEST(App, ScreenshotPixelsShowTheClearedWindow) {
  auto app = yt::test::open_headless_app(320, 200);
  ASSERT_TRUE(app);
  int frames = 0;
  app->step([&](double dt) { EXPECT_DOUBLE_EQ(dt, 1.0 / 60.0); },
            [&] {
              ++frames;
              glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
              glClear(GL_COLOR_BUFFER_BIT);
              glEnable(GL_SCISSOR_TEST);
              glScissor(0, 0, 10, 10);  // GL's origin is bottom-left
              glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
              glClear(GL_COLOR_BUFFER_BIT);
              glDisable(GL_SCISSOR_TEST);
            });
  EXPECT_EQ(frames, 1);
  const yt::Pixels px = app->read_pixels();
  ASSERT_EQ(px.width, 320);
  ASSERT_EQ(px.height, 200);
  auto at = [&](int x, int y, int c) { return px.rgba[(static_cast<size_t>(y) * px.width + x) * 4 + c]; };
  EXPECT_EQ(at(100, 50, 0), 255);
  EXPECT_EQ(at(100, 50, 2), 0);
  // The blue corner is at the bottom-left of the image, whose rows run top-down.
  EXPECT_EQ(at(2, 197, 2), 255);
  EXPECT_EQ(at(2, 197, 0), 0);
  EXPECT_EQ(at(2, 2, 0), 255);
}

TEST(App, TheWindowTakesAnIconOnlyFromPixelsThatMakeOne) {
  auto app = yt::test::open_headless_app(160, 100);
  ASSERT_TRUE(app);
  const std::vector<std::uint8_t> square(16 * 16 * 4, 200);
  EXPECT_TRUE(app->set_icon(16, 16, square));
  EXPECT_FALSE(app->set_icon(16, 15, square)) << "more pixels than the size";
  EXPECT_FALSE(app->set_icon(16, 17, square)) << "fewer pixels than the size";
  EXPECT_FALSE(app->set_icon(0, 0, {}));
  EXPECT_FALSE(app->set_icon(-4, -4, square));
}

}  // namespace
