/*
 * Checks a perspective camera's conversions between pixels and world points, its behind test and
 * its frustum planes against each other, with no window or renderer open. Most tests share one
 * pose, pitched and turned off the world axes, where a swapped axis or sign would show. World
 * points come out of project_position and go back through unproject_position or into the planes,
 * so an error there reaches several tests.
 */
#include <gtest/gtest.h>

#include "engine/scene/camera3d.h"

namespace {

class CameraFixture : public testing::Test {
 protected:
  void SetUp() override {
    camera.fov_degrees = 48;
    camera.near = 0.04f;
    camera.far = 50;
    // Set by hand, as no view does it here. The pixel positions below rest on it: 640,400 is the
    // centre and 1279,799 the last pixel.
    camera.viewport_size = {1280, 800};
    camera.set_position({0, 1.48f, 1.85f});
    camera.set_rotation_degrees({-14.5f, 20, 0});
  }
  yt::Camera3D camera;
};

TEST_F(CameraFixture, PixelToRayToPixelRoundTrips) {
  const glm::vec2 pixels[] = {{640, 400}, {0, 0}, {1279, 799}, {100, 700}, {1000, 50}};
  for (glm::vec2 px : pixels) {
    for (float depth : {0.5f, 3.0f, 20.0f}) {
      const glm::vec3 p = camera.project_position(px, depth);
      EXPECT_FALSE(camera.is_position_behind(p));
      const glm::vec2 back = camera.unproject_position(p);
      EXPECT_NEAR(back.x, px.x, 1e-2f);
      EXPECT_NEAR(back.y, px.y, 1e-2f);
      // The ray through the pixel passes through the same point.
      const glm::vec3 o = camera.project_ray_origin(px);
      const glm::vec3 d = camera.project_ray_normal(px);
      const glm::vec3 to = p - o;
      // For a ray direction of unit length the cross product is the point's distance from the ray.
      // The bound grows with the point's own distance, so it allows the same small angle at 0.5
      // and at 20. The cross product is also zero for a point behind the origin, which the dot
      // product rules out.
      EXPECT_NEAR(glm::length(glm::cross(to, d)), 0.0f, 1e-3f * glm::length(to));
      EXPECT_GT(glm::dot(to, d), 0.0f);
    }
  }
}

TEST_F(CameraFixture, CentreProjectsToTheMiddleAndUpIsUp) {
  const glm::vec3 ahead = camera.eye_position() + camera.global_forward() * 2.0f;
  const glm::vec2 c = camera.unproject_position(ahead);
  EXPECT_NEAR(c.x, 640, 1e-2f);
  EXPECT_NEAR(c.y, 400, 1e-2f);
  const glm::vec2 higher = camera.unproject_position(ahead + camera.global_up() * 0.1f);
  EXPECT_LT(higher.y, c.y);  // y grows downward
  const glm::vec2 right = camera.unproject_position(ahead + camera.global_right() * 0.1f);
  EXPECT_GT(right.x, c.x);
}

TEST_F(CameraFixture, BehindDetection) {
  const glm::vec3 eye = camera.eye_position();
  const glm::vec3 fwd = camera.global_forward();
  EXPECT_TRUE(camera.is_position_behind(eye - fwd * 1.0f));
  EXPECT_TRUE(camera.is_position_behind(eye + fwd * 0.01f));  // closer than the near plane
  EXPECT_FALSE(camera.is_position_behind(eye + fwd * 0.05f));
  // A sideways step adds no depth along the forward axis, so the point stays short of the near
  // plane.
  EXPECT_TRUE(camera.is_position_behind(eye + camera.global_right() * 3.0f));  // beside the eye
}

TEST_F(CameraFixture, FrustumPlanesKeepWhatTheCameraSees) {
  const auto planes = camera.frustum_planes();
  // A positive distance is outside, so a point must lie on the inner side of each plane; the slack
  // absorbs rounding.
  auto inside = [&](glm::vec3 p) {
    for (const auto& pl : planes)
      if (pl.distance(p) > 1e-4f) return false;
    return true;
  };
  // Points just inside each image corner at a few depths are inside; beyond the corner out.
  for (float depth : {0.1f, 5.0f, 40.0f}) {
    EXPECT_TRUE(inside(camera.project_position({1, 1}, depth)));
    EXPECT_TRUE(inside(camera.project_position({1279, 799}, depth)));
    EXPECT_FALSE(inside(camera.project_position({-20, 400}, depth)));
    EXPECT_FALSE(inside(camera.project_position({640, 830}, depth)));
  }
  EXPECT_FALSE(inside(camera.project_position({640, 400}, 0.02f)));  // before near
  EXPECT_FALSE(inside(camera.project_position({640, 400}, 60.0f)));  // past far
  EXPECT_FALSE(inside(camera.eye_position() - camera.global_forward()));
}

TEST(Camera, ScaleOnTheCameraDoesNotDistortTheView) {
  yt::Camera3D a, b;
  a.viewport_size = b.viewport_size = {640, 400};
  b.set_scale({3, 3, 3});
  const glm::vec3 p(0.3f, -0.2f, -4);
  EXPECT_NEAR(a.unproject_position(p).x, b.unproject_position(p).x, 1e-3f);
  EXPECT_NEAR(a.unproject_position(p).y, b.unproject_position(p).y, 1e-3f);
}

}  // namespace
