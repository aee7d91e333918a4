// The dressing shaders on the real renderer: they compile, a textured surface keeps its
// authored colour on average while showing its texture, and a pattern darkens only its marks.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/render/gl_renderer.h"
#include "engine/scene/offscreen_view.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/lights.h"
#include "game/world/dress_patterns_room.h"
#include "game/world/dress_surface_common.h"
#include "game/world/dress_surface_detail.h"
#include "game/world/dress_surface_textures.h"
#include "game/world/shader_cache.h"
#include "tests/dressing_surfaces/scene_builder.h"
#include "tests/support/headless.h"

namespace yt::test {
namespace {

struct Stats {
  double mean = 0, spread = 0;  // mean luma and its standard deviation over the probed area
};

// The upper bounds are exclusive, and the area must hold at least one pixel because n is a
// divisor. Luma weighs red, green and blue 3:6:1, so a grey of 128 gives (384 + 768 + 128) / 10 =
// 128.
Stats luma_stats(const Image& img, int x0, int y0, int x1, int y1) {
  double sum = 0, sq = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
      const double l = (img.rgba[i] * 3 + img.rgba[i + 1] * 6 + img.rgba[i + 2]) / 10.0;
      sum += l;
      sq += l * l;
      ++n;
    }
  const double mean = sum / n;
  // On an even area rounding can make the variance slightly negative, and its square root would be
  // NaN; the lower limit of 0 prevents that.
  return {mean, std::sqrt(std::max(0.0, sq / n - mean * mean))};
}

class SurfaceShaders : public ::testing::Test {
 protected:
  void SetUp() override {
    app = open_headless_app(320, 200);
    // A fatal failure here keeps the test body from running, so no test uses a renderer that was
    // never made.
    ASSERT_TRUE(app);
    renderer = std::make_unique<GlRenderer>();
    auto* camera = view.add<Camera3D>("Camera");
    camera->fov_degrees = 60;
    view.set_camera(camera);
    view.add<WorldEnvironment>("Env")->environment.background = Color(0, 0, 0);
  }
  // An unshaded wall of grey filling the view, 3 m in front of the camera.
  MeshInstance3D* wall(const std::string& path) {
    auto m = plain(Color::hex("808080"));
    // Without shading the pixels depend only on the material, so the scene needs no lights and
    // brightness can be compared directly.
    m->shading = Shading::unshaded;
    auto* root = view.get_node_as<Node3D>("Scene");
    if (!root) root = view.add<Node3D>("Scene");
    MeshInstance3D* mesh = add_mesh_at(*root, path, m, {6.0f, 4.0f, 0.1f});
    // The front face is 2.95 m away, where the view is about 5.5 m wide and 3.4 m high, so the
    // wall of 6 by 4 m leaves no background in the picture.
    mesh->set_position({0, 0, -3});
    return mesh;
  }
  Image draw() {
    renderer->render(view);
    return read_view_image(renderer->view_texture(view));
  }
  Node* scene() { return view.get_node("Scene"); }

  // Members are destroyed in reverse order, so the view and the renderer go while the app and its
  // GL context still exist.
  std::unique_ptr<App> app;
  std::unique_ptr<GlRenderer> renderer;
  OffscreenView view{"View", {160, 100}};
  game::ShaderCache shaders{ResourceRoots::standard()};
};

TEST_F(SurfaceShaders, TexturedWallKeepsItsColourOnAverageAndShowsTheTexture) {
  wall("Architecture/BackWall");
  const Stats plain_wall = luma_stats(draw(), 20, 10, 140, 90);
  ::testing::internal::CaptureStderr();
  const Variant audit = game::SurfaceFit::apply(scene(), "S00", game::dress::SURFACE_TEXTURES, ResourceRoots::standard(), shaders);
  // The drawing is inside the capture too, so shader messages are caught whether they come from
  // the pass or from the first draw.
  const Image img = draw();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("shader"), std::string::npos) << log;
  ASSERT_EQ(audit["applied"].as_array().size(), 1u);
  const Stats textured = luma_stats(img, 20, 10, 140, 90);
  EXPECT_NEAR(textured.mean, plain_wall.mean, 10.0) << "the authored colour stays the average";
  EXPECT_GT(textured.spread, plain_wall.spread + 1.0) << "the plaster texture shows";
}

TEST_F(SurfaceShaders, DetailAndPatternShadersCompileAndDraw) {
  MeshInstance3D* leaf = wall("Geometry/ClosedDoor/Leaf");
  MeshInstance3D* frame = wall("Geometry/ClosedDoor/Frame");
  // The frame has to exist for the passes to find it, but the leaf hides it and alone decides the
  // measured pixels.
  frame->set_position({0, 0, -3.2f});  // behind the leaf
  ::testing::internal::CaptureStderr();
  // The detail pass comes first because the pattern pass refuses a plain material. The picture
  // between the two is the baseline for what the pattern adds.
  const Variant detail = game::SurfaceDetail::apply(scene(), "S01", game::dress::SURFACE_TEXTURES, shaders);
  const Image stepped = draw();
  const Variant patterns = game::RoomPatterns::apply(scene(), "S01", shaders);
  const Image patterned = draw();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("shader"), std::string::npos) << log;
  ASSERT_TRUE(detail["ok"].as_bool()) << detail.to_json().dump();
  ASSERT_TRUE(patterns["ok"].as_bool()) << patterns.to_json().dump();
  ASSERT_NE(std::dynamic_pointer_cast<ShaderMaterial>(leaf->material_override), nullptr);
  // The panel strips at u = 0.333 and 0.667 of the leaf darken the picture there, not between.
  const Stats strip = luma_stats(patterned, 79 - 27, 30, 79 - 26, 70);
  const Stats before = luma_stats(stepped, 79 - 27, 30, 79 - 26, 70);
  const Stats middle = luma_stats(patterned, 78, 30, 80, 50);
  const Stats middle_before = luma_stats(stepped, 78, 30, 80, 50);
  // Each area is compared with itself before the pattern, so the stepped texture cancels out: the
  // strip must lose over a tenth of its brightness, the middle may shift by 3 at most.
  EXPECT_LT(strip.mean, before.mean * 0.9);
  EXPECT_NEAR(middle.mean, middle_before.mean, 3.0);
}

}  // namespace
}  // namespace yt::test
