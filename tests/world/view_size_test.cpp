// The off-screen view's size: each scene's own height, and the window's shape across.
#include <gtest/gtest.h>

#include "game/world/view_size.h"

namespace yt::game {
namespace {

TEST(ViewSize, TheWidthFollowsTheWindowAtTheScenesHeight) {
  struct Case {
    const char* scene;
    glm::ivec2 window;
    glm::ivec2 view;
  };
  const Case cases[] = {
      {"S00", {1280, 800}, {1280, 800}},   // 16:10, as the scenes were drawn for
      {"S00", {1920, 1080}, {1422, 800}},  // 16:9
      {"S01", {1024, 680}, {1205, 800}},   // the smallest window
      {"S02", {1920, 1200}, {1280, 800}},
      {"S04", {2560, 1080}, {1896, 800}},  // 21:9
      {"S05", {1920, 1080}, {711, 400}},
      {"S03", {1280, 800}, {640, 400}},
      {"S06", {1024, 680}, {602, 400}},
      {"S00", {0, 0}, {1280, 800}},        // a window with no area (minimised)
      {"S00", {800, 0}, {1280, 800}},
      {"S05", {20000, 100}, {1600, 400}},  // held at 4:1
      {"S00", {100, 20000}, {400, 800}},   // held at 1:2
  };
  for (const Case& c : cases)
    EXPECT_EQ(scene_view_size(c.scene, c.window), c.view) << c.scene << " on " << c.window.x << "x" << c.window.y;
}

}  // namespace
}  // namespace yt::game
