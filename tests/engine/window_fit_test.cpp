// The size a window opens at on the player's display, and how small it may be dragged.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/window_fit.h"

namespace {

struct FitCase {
  const char* name;
  yt::WindowSize wanted, usable;
  int frame_height;
  yt::WindowSize opened;
};

TEST(WindowFit, ATooLargeWindowShrinksToTheDisplayKeepingItsShape) {
  const FitCase cases[] = {
      {"fits as asked", {1280, 800}, {1920, 1040}, 40, {1280, 800}},
      {"exactly the display less its title bar", {1280, 800}, {1280, 840}, 40, {1280, 800}},
      // A 1366 x 768 laptop with a 40-pixel task bar: 688 pixels of height are left.
      {"laptop: height sets the scale", {1280, 800}, {1366, 728}, 40, {1100, 688}},
      {"narrow display: width sets the scale", {1280, 800}, {1024, 1240}, 40, {1024, 640}},
      {"display unknown", {1280, 800}, {0, 0}, 40, {1280, 800}},
  };
  for (const FitCase& c : cases) {
    const yt::WindowSize got = yt::fit_window_size(c.wanted, c.usable, c.frame_height);
    EXPECT_EQ(got.width, c.opened.width) << c.name;
    EXPECT_EQ(got.height, c.opened.height) << c.name;
    EXPECT_LE(got.width, std::max(c.wanted.width, 1)) << c.name;
  }
}

TEST(WindowFit, ThePlayerCannotDragTheWindowBelowWhatTheInterfaceNeeds) {
  EXPECT_EQ(yt::minimum_window_size({1280, 800}).width, yt::kMinimumWindow.width);
  EXPECT_EQ(yt::minimum_window_size({1280, 800}).height, yt::kMinimumWindow.height);
  // A window opened smaller (a small display, a test's window) keeps its own size as the least.
  EXPECT_EQ(yt::minimum_window_size({640, 400}).width, 640);
  EXPECT_EQ(yt::minimum_window_size({1100, 640}).height, 640);
  EXPECT_EQ(yt::minimum_window_size({1100, 640}).width, yt::kMinimumWindow.width);
}

}  // namespace
