// Projecting 3D outlines into window rectangles through the stretched world display.
#include <gtest/gtest.h>

#include "game/hud/placement/projection_view.h"

namespace yt::game {
namespace {

class ProjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    camera.fov_degrees = 60.0f;
    camera.viewport_size = {640, 400};
  }
  ProjectionView view(Rect2 display = Rect2(0, 0, 1280, 800)) const {
    return make_projection_view(camera, {640, 400}, display);
  }
  Camera3D camera;  // at the origin, looking down -Z
};

TEST_F(ProjectionTest, APointAheadLandsInTheDisplayCentre) {
  const glm::vec2 p = project_to_window(view(), {0, 0, -5});
  EXPECT_NEAR(p.x, 640.0f, 1e-3f);
  EXPECT_NEAR(p.y, 400.0f, 1e-3f);
  // The display's place and stretch count: a 640x400 display at (100, 50).
  const glm::vec2 q = project_to_window(view(Rect2(100, 50, 640, 400)), {0, 0, -5});
  EXPECT_NEAR(q.x, 420.0f, 1e-3f);
  EXPECT_NEAR(q.y, 250.0f, 1e-3f);
}

TEST_F(ProjectionTest, UpInTheWorldIsUpOnTheScreen) {
  const glm::vec2 p = project_to_window(view(), {1, 1, -5});
  EXPECT_GT(p.x, 640.0f);
  EXPECT_LT(p.y, 400.0f);
}

TEST_F(ProjectionTest, APolygonBehindTheCameraHasNoRectangle) {
  const std::vector<glm::vec3> behind{{-1, -1, 2}, {1, -1, 2}, {1, 1, 2}, {-1, 1, 2}};
  EXPECT_TRUE(clip_to_view(view(), behind).empty());
  EXPECT_FALSE(project_polygon(view(), behind).has_area());
  EXPECT_TRUE(is_behind(view(), {0, 0, 2}));
  EXPECT_FALSE(is_behind(view(), {0, 0, -2}));
}

TEST_F(ProjectionTest, APolygonAroundTheCameraIsCutToWhatIsInView) {
  // A floor strip running from behind the camera far ahead: only the visible part counts,
  // and it stays inside the display instead of exploding to infinity.
  const std::vector<glm::vec3> strip{{-0.5f, -1, 3}, {0.5f, -1, 3}, {0.5f, -1, -20}, {-0.5f, -1, -20}};
  const Rect2 r = project_polygon(view(), strip);
  ASSERT_TRUE(r.has_area());
  EXPECT_GE(r.top(), 400.0f - 1e-2f);  // below the horizon
  EXPECT_NEAR(r.bottom(), 800.0f, 0.5f);  // cut at the bottom of the view
  EXPECT_GE(r.left(), -0.5f);
  EXPECT_LE(r.right(), 1280.5f);
}

TEST_F(ProjectionTest, APolygonPartlyOffToTheSideIsCutAtTheEdge) {
  const std::vector<glm::vec3> wide{{-50, -0.5f, -5}, {0.5f, -0.5f, -5}, {0.5f, 0.5f, -5}, {-50, 0.5f, -5}};
  const Rect2 r = project_polygon(view(), wide);
  ASSERT_TRUE(r.has_area());
  EXPECT_NEAR(r.left(), 0.0f, 0.5f);
  EXPECT_GT(r.right(), 640.0f);
}

TEST_F(ProjectionTest, ABoxIsTheUnionOfItsVisibleFaces) {
  const Aabb cube{{-0.5f, -0.5f, -0.5f}, {1, 1, 1}};
  glm::mat4 at(1.0f);
  at[3] = glm::vec4(0, 0, -5, 1);
  const Rect2 r = project_box(view(), at, cube);
  // The near face (z = -4.5) is the largest outline.
  const glm::vec2 a = project_to_window(view(), {-0.5f, 0.5f, -4.5f});
  const glm::vec2 b = project_to_window(view(), {0.5f, -0.5f, -4.5f});
  EXPECT_NEAR(r.left(), a.x, 1e-2f);
  EXPECT_NEAR(r.top(), a.y, 1e-2f);
  EXPECT_NEAR(r.right(), b.x, 1e-2f);
  EXPECT_NEAR(r.bottom(), b.y, 1e-2f);
  // Wholly behind the camera: nothing.
  at[3] = glm::vec4(0, 0, 5, 1);
  EXPECT_FALSE(project_box(view(), at, cube).has_area());
}

TEST_F(ProjectionTest, SpeechPointsFormAClosedQuadrilateral) {
  // Top-left, bottom-left, top-right, bottom-right, as the world gives them.
  const std::vector<glm::vec3> points{{-1, 1, -5}, {-1, 0, -5}, {1, 1, -5}, {1, 0, -5}};
  const Rect2 r = project_speech_points(view(), points);
  EXPECT_NEAR(r.left(), project_to_window(view(), points[0]).x, 1e-2f);
  EXPECT_NEAR(r.right(), project_to_window(view(), points[2]).x, 1e-2f);
  EXPECT_NEAR(r.top(), project_to_window(view(), points[0]).y, 1e-2f);
  EXPECT_NEAR(r.bottom(), project_to_window(view(), points[1]).y, 1e-2f);
  EXPECT_FALSE(project_speech_points(view(), std::vector<glm::vec3>(points.begin(), points.begin() + 3)).has_area());
}

}  // namespace
}  // namespace yt::game
