/*
 * Checks the safe area and pixel density that the display query reports for a real hidden window,
 * the defaults it gives without a window, and the override that a Display object can hold. Density
 * is dpi over 160, so 160 dpi gives 1 and 480 gives 3.
 */
#include "engine/input/display_metrics.h"

#include <gtest/gtest.h>

namespace {

TEST(Display, WithoutKnownSafeAreaTheWholeWindowIsSafe) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 640, 400, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  const yt::DisplayMetrics m = yt::Display::query(window);
  EXPECT_EQ(m.safe_position, glm::vec2(0, 0));
  EXPECT_EQ(m.safe_size, glm::vec2(640, 400));
  EXPECT_GT(m.density, 0.0f);
  EXPECT_FLOAT_EQ(m.density, m.dpi / 160.0f);
  EXPECT_FALSE(m.android);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Display, NoWindowGivesTheDefaults) {
  const yt::DisplayMetrics m = yt::Display::query(nullptr);
  EXPECT_FLOAT_EQ(m.density, 1.0f);
  EXPECT_FLOAT_EQ(m.dpi, 160.0f);
}

TEST(Display, AnOverrideStandsInForTheDisplay) {
  yt::Display display;
  EXPECT_FALSE(display.overridden());
  yt::DisplayMetrics phone;
  phone.safe_position = {0, 44};
  phone.safe_size = {1280, 716};
  phone.dpi = 480;
  phone.density = 3;
  phone.android = true;
  display.set_override(phone);
  const yt::DisplayMetrics m = display.metrics(nullptr);
  EXPECT_EQ(m.safe_position, glm::vec2(0, 44));
  EXPECT_FLOAT_EQ(m.dpi, 480.0f);
  EXPECT_TRUE(m.android);
  // An empty optional takes the override away, and the null window gives the 160 dpi default
  // again.
  display.set_override(std::nullopt);
  EXPECT_FLOAT_EQ(display.metrics(nullptr).dpi, 160.0f);
}

}  // namespace
