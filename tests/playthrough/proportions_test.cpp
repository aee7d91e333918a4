// The world keeps its proportions on windows of every shape, 16:10, 16:9 and 3:2: a square
// held up in front of the player's eye reaches the window's pixels as a square, and the
// edges of the eye's field are the window's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/scene/camera3d.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh.h"
#include "engine/scene/visual_instance.h"
#include "game/world/world.h"
#include "tests/playthrough/step_run_fixture.h"
#include "tests/support/harness.h"

namespace yt::game {
namespace {

using Proportions = StepRunTest;

// The box of the pixels inside `part` of the window where `wanted` holds (the markers'
// unshaded colours come through the screen filter with their dominant channels).
template <class Wanted>
Rect2 box_of(const Pixels& px, const Rect2& part, Wanted wanted) {
  int left = px.width, right = -1, top = px.height, bottom = -1;
  for (int y = std::max(0, static_cast<int>(part.top())); y < std::min(px.height, static_cast<int>(part.bottom())); ++y)
    for (int x = std::max(0, static_cast<int>(part.left())); x < std::min(px.width, static_cast<int>(part.right())); ++x) {
      const auto c = yt::test::pixel_at(px, x, y);
      if (wanted(c[0], c[1], c[2])) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  if (right < left) return Rect2();
  return Rect2(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
               static_cast<float>(bottom - top + 1));
}

// A flat unshaded square of `side` metres facing the eye, `ahead` metres in front of it and
// moved by `across` (right, up) in the eye's own plane.
void hold_square(GameController& game, Color colour, float side, float ahead, glm::vec2 across) {
  auto material = std::make_shared<StandardMaterial>();
  material->albedo = colour;
  material->shading = Shading::unshaded;
  auto* square = game.world().add<MeshInstance3D>("TestSquare", make_box_mesh({side, side, 0.002f}));
  square->material_override = material;
  glm::mat4 at = game.camera().global_transform();
  at[3] = at[3] - at[2] * ahead + at[0] * across.x + at[1] * across.y;  // the eye looks down its -z
  square->set_global_transform(at);
}

// A magenta square straight ahead keeps its shape; two green ones whose outer edges sit just
// inside the eye's field at the window's own shape (98 % of the way out to the right, and
// down) reach the window's right and bottom edges: the whole view is there, not cut and not
// framed by bars.
TEST_P(Proportions, ASquareStaysSquareAndTheFieldsEdgesAreTheWindows) {
  const glm::ivec2 window = GetParam();
  ASSERT_TRUE(open_at("P01", window));
  GameController& game = run.game();
  const float ahead = 0.3f, side = 0.025f;  // close enough to stand in front of the table
  const float half_height = ahead * std::tan(glm::radians(game.camera().fov_degrees) * 0.5f);
  const float half_width = half_height * static_cast<float>(window.x) / static_cast<float>(window.y);
  hold_square(game, Color(1, 0, 1, 1), 0.075f, ahead, {0, 0});
  hold_square(game, Color(0, 1, 0, 1), side, ahead, {half_width * 0.98f - side * 0.5f, 0});
  hold_square(game, Color(0, 1, 0, 1), side, ahead, {0, -(half_height * 0.98f - side * 0.5f)});
  run.step(60);  // the curtain of the resume lifts

  const Pixels shot = run.app().read_pixels();
  const float w = static_cast<float>(window.x), h = static_cast<float>(window.y);
  const Rect2 square = box_of(shot, Rect2(0, 0, w, h), [](int r, int g, int b) { return r > 180 && g < 90 && b > 180; });
  const std::string where = "on a " + std::to_string(window.x) + "x" + std::to_string(window.y) + " window (the view is " +
                            std::to_string(game.view_size().x) + "x" + std::to_string(game.view_size().y) + ")";
  ASSERT_GT(square.size.y, 100.0f) << "the square is not in the window " << where;
  EXPECT_NEAR(square.size.x / square.size.y, 1.0f, 0.03f)
      << "the square is drawn " << square.size.x << " by " << square.size.y << " pixels " << where;
  const auto green = [](int r, int g, int b) { return g > 150 && r < 90 && b < 90; };
  const Rect2 right = box_of(shot, Rect2(w * 0.6f, 0, w * 0.4f, h * 0.8f), green);
  const Rect2 below = box_of(shot, Rect2(w * 0.3f, h * 0.6f, w * 0.4f, h * 0.4f), green);
  EXPECT_NEAR(right.right(), w * 0.99f, 6.0f) << "the field's right edge ends at " << right.right() << " " << where;
  EXPECT_NEAR(below.bottom(), h * 0.99f, 6.0f) << "the field's bottom edge ends at " << below.bottom() << " " << where;
}

INSTANTIATE_TEST_SUITE_P(Windows, Proportions,
                         ::testing::Values(glm::ivec2(1280, 800), glm::ivec2(1920, 1080), glm::ivec2(1024, 680)),
                         StepRunTest::window_name);

}  // namespace
}  // namespace yt::game
