// The view each scene opens with when its room has no eye of its own, and its title line.
#include <gtest/gtest.h>


#include "game/controller/scene_camera.h"
#include "game/world/view_size.h"

namespace yt::game {
namespace {

TEST(SceneCamera, EachSceneOpensOnItsOwnViewAndTitle) {
  struct Case {
    const char* scene;
    glm::ivec2 size;
    glm::vec3 position;
    glm::vec3 rotation;
    float fov;
    const char* title;
  };
  // S03, S05, S06 and the unknown S99 are drawn at half the window's size, 640 by 400 from 1280 by
  // 800. S99 also shows the fallback for a scene without an entry: the same view as S01 and an
  // empty title.
  const Case cases[] = {
      {"S00", {1280, 800}, {0, 1.48f, 1.85f}, {-14.5f, 0, 0}, 48, "现在 · 夜晚书房"},
      {"S01", {1280, 800}, {0, 1.48f, 3.0f}, {-12, 0, 0}, 67, "七年前 · 岛上小屋"},
      {"S02", {1280, 800}, {0, 1.48f, 3.0f}, {-18, 0, 0}, 67, "十五年前 · 旧客厅"},
      {"S03", {640, 400}, {0, 1.65f, 3.0f}, {-12, 0, 0}, 67, "十六年前 · 小店"},
      {"S04", {1280, 800}, {0, 1.48f, 3.0f}, {-12, 0, 0}, 67, "十一年前 · 旧房间"},
      {"S05", {640, 400}, {0, 1.0f, 1.8f}, {2, 3, 0}, 52, "七年前 · 岸上旅店"},
      {"S06", {640, 400}, {0, 1.48f, 3.0f}, {-12, 0, 0}, 67, "七年前 · 当时的住处"},
      {"S99", {640, 400}, {0, 1.48f, 3.0f}, {-12, 0, 0}, 67, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Camera3D camera;
    // The camera starts from a wrong place and a wrong turn on all three axes, so a placement that
    // left one of them untouched, the roll for instance, would fail below.
    camera.set_position({5, 5, 5});
    camera.set_rotation_degrees({30, 60, 10});
    // The null pointer stands for a room without an eye, which makes the scene's built-in view
    // apply.
    place_scene_camera(camera, nullptr, c.scene);
    EXPECT_EQ(scene_view_size(c.scene, {1280, 800}), c.size);
    EXPECT_LT(glm::length(camera.position() - c.position), 1e-5f);
    EXPECT_LT(glm::length(camera.rotation_degrees() - c.rotation), 1e-3f);
    EXPECT_FLOAT_EQ(camera.fov_degrees, c.fov);
    EXPECT_EQ(scene_place_text(c.scene), c.title);
  }
}

}  // namespace
}  // namespace yt::game
