// Levels of detail: simplified index lists that keep the surface's shape, the choice of a
// level by its error on screen, and what the renderers draw and report with them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <tuple>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_lod.h"
#include "engine/scene/lights.h"
#include "engine/scene/visual_instance.h"
#include "tests/support/headless.h"

namespace {

yt::Aabb bounds_of(const yt::MeshSurface& s, const std::vector<std::uint32_t>& indices, const yt::LodLevel& level) {
  yt::Aabb box{s.positions[indices[level.first]], glm::vec3(0)};
  for (std::uint32_t i = level.first; i < level.first + level.count; ++i) box = box.expanded_to(s.positions[indices[i]]);
  return box;
}

TEST(MeshLod, LevelsShrinkKeepTheBoundsAndHaveNoDegenerateTriangles) {
  const auto mesh = yt::make_sphere_mesh(0.12f, 0.24f, 32, 32);
  const yt::MeshSurface& s = mesh->surfaces[0];
  const yt::SurfaceLods lods = yt::build_surface_lods(s.positions, s.indices);
  ASSERT_GE(lods.levels.size(), 4u);
  EXPECT_EQ(lods.levels[0].count, s.indices.size());
  EXPECT_EQ(lods.levels[0].error, 0.0f);
  const yt::Aabb full = bounds_of(s, lods.indices, lods.levels[0]);
  for (size_t l = 1; l < lods.levels.size(); ++l) {
    const yt::LodLevel& level = lods.levels[l];
    SCOPED_TRACE("level " + std::to_string(l));
    ASSERT_LE(level.first + level.count, lods.indices.size());
    EXPECT_EQ(level.count % 3, 0u);
    EXPECT_LT(level.count, lods.levels[l - 1].count);
    EXPECT_GE(level.error, lods.levels[l - 1].error);
    EXPECT_GT(level.error, 0.0f);
    EXPECT_LT(level.error, 0.12f);  // never further off than the sphere's own radius
    // Vertices of the level are vertices of the mesh: the box can only shrink, and by no
    // more than the level's error (a little slack for the error being an estimate).
    const yt::Aabb box = bounds_of(s, lods.indices, level);
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(box.position[a], full.position[a] - 1e-6f);
      EXPECT_LE(box.end()[a], full.end()[a] + 1e-6f);
      EXPECT_LE(box.position[a] - full.position[a], level.error * 1.5f + 1e-5f) << "axis " << a;
      EXPECT_LE(full.end()[a] - box.end()[a], level.error * 1.5f + 1e-5f) << "axis " << a;
    }
    for (std::uint32_t i = level.first; i < level.first + level.count; i += 3) {
      const glm::vec3 a = s.positions[lods.indices[i]], b = s.positions[lods.indices[i + 1]],
                      c = s.positions[lods.indices[i + 2]];
      EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 1e-9f) << "triangle at " << i;
    }
  }
}

// Each corner's spot on the surface: corners a rounding apart (the copies along the texture
// seam) share one id.
std::vector<int> spot_ids(const std::vector<glm::vec3>& positions) {
  std::vector<int> id(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    id[i] = static_cast<int>(i);
    for (size_t j = 0; j < i; ++j) {
      if (glm::length(positions[i] - positions[j]) < 1e-6f) {
        id[i] = id[j];
        break;
      }
    }
  }
  return id;
}

TEST(MeshLod, LevelsOfAClosedSurfaceStayClosed) {
  // A crack shows the background through the object: every edge of every level must be met
  // by as many triangles running the other way as run along it.
  const auto mesh = yt::make_sphere_mesh(0.12f, 0.24f, 32, 32);
  const yt::MeshSurface& s = mesh->surfaces[0];
  const yt::SurfaceLods lods = yt::build_surface_lods(s.positions, s.indices);
  const std::vector<int> id = spot_ids(s.positions);
  for (size_t l = 0; l < lods.levels.size(); ++l) {
    const yt::LodLevel& level = lods.levels[l];
    std::map<std::pair<int, int>, int> edges;
    for (std::uint32_t i = level.first; i < level.first + level.count; i += 3)
      for (int k = 0; k < 3; ++k) ++edges[{id[lods.indices[i + k]], id[lods.indices[i + (k + 1) % 3]]}];
    int open = 0;
    for (const auto& [edge, n] : edges) {
      auto back = edges.find({edge.second, edge.first});
      if (back == edges.end() || back->second != n) ++open;
    }
    EXPECT_EQ(open, 0) << "level " << l << " of " << level.count / 3 << " triangles";
  }
}

TEST(MeshLod, SmallSurfacesKeepOneLevelAndStrayIndicesDropOnlyTheirTriangle) {
  // A box: 12 triangles, nothing worth simplifying.
  const auto box = yt::make_box_mesh({1, 1, 1});
  const auto levels = yt::surface_lod_levels(box->surfaces[0]);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].count, 36u);

  // One index names no vertex: that triangle goes, the ones after it stay whole.
  const std::vector<glm::vec3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  const std::vector<std::uint32_t> indices = {0, 1, 2, 1, 9, 2, 1, 3, 2};
  const yt::SurfaceLods lods = yt::build_surface_lods(positions, indices);
  ASSERT_EQ(lods.levels.size(), 1u);
  ASSERT_EQ(lods.levels[0].count, 6u);
  std::multiset<std::uint32_t> used(lods.indices.begin(), lods.indices.end());
  EXPECT_EQ(used, (std::multiset<std::uint32_t>{0, 1, 2, 1, 3, 2}));
}

struct LodChoiceCase {
  const char* what;
  float distance;
  float view_height;
  float error;  // of the coarsest of three levels; the middle one has a tenth of it
  bool orthographic;
  size_t expected;
};

class LodChoice : public testing::TestWithParam<LodChoiceCase> {};

TEST_P(LodChoice, TakesTheCoarsestLevelWithinAPixel) {
  const LodChoiceCase& c = GetParam();
  const std::vector<yt::LodLevel> levels = {{0, 300, 0}, {300, 90, c.error * 0.1f}, {390, 30, c.error}};
  // 90 degrees vertically: one unit at distance 1 covers half the view's height.
  const glm::mat4 projection = c.orthographic ? glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f)
                                              : glm::perspective(glm::radians(90.0f), 1.6f, 0.05f, 100.0f);
  EXPECT_EQ(yt::choose_lod(levels, 1.0f, c.distance, projection, c.view_height), c.expected) << c.what;
  // A model scaled up shows its error larger: never a coarser level.
  EXPECT_LE(yt::choose_lod(levels, 4.0f, c.distance, projection, c.view_height), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LodChoice,
    testing::Values(
        // 400 px view: 200 px per unit at 1 m. Error 0.01 -> 2 px at 1 m, 0.2 px (middle) ...
        LodChoiceCase{"near: the middle level's 0.2 px fits, the coarse 2 px does not", 1.0f, 400, 0.01f, false, 1},
        LodChoiceCase{"very near: even a tenth shows", 0.1f, 400, 0.01f, false, 0},
        LodChoiceCase{"far: the coarse level is under a pixel", 4.0f, 400, 0.01f, false, 2},
        LodChoiceCase{"a small view hides more", 1.0f, 40, 0.01f, false, 2},
        LodChoiceCase{"a huge error is never taken", 50.0f, 400, 10.0f, false, 0},
        LodChoiceCase{"inside the bounding sphere: full detail", 0.0f, 400, 1e-6f, false, 0},
        LodChoiceCase{"behind the eye: full detail", -3.0f, 400, 1e-6f, false, 0},
        // Orthographic, 2 units over 2048 texels: 1024 texels per unit wherever it is.
        LodChoiceCase{"shadow map: under a texel", 100.0f, 2048, 0.0009f, true, 2},
        LodChoiceCase{"shadow map: distance does not matter", 100.0f, 2048, 0.005f, true, 1}));

// A sphere of 1984 triangles, white and unshaded on black, seen straight on.
class LodPixels : public testing::Test {
 protected:
  void SetUp() override {
    app = yt::test::open_headless_app(320, 200);
    ASSERT_TRUE(app);
    camera = view.add<yt::Camera3D>("Camera");
    camera->fov_degrees = 40;
    view.set_camera(camera);
    auto* env = view.add<yt::WorldEnvironment>("Env");
    env->environment.background = yt::Color(0, 0, 0);
    auto white = yt::make_color_material(yt::Color(1, 1, 1));
    white->shading = yt::Shading::unshaded;
    sphere = view.add<yt::MeshInstance3D>("Sphere", mesh);
    sphere->material_override = white;
  }
  std::unique_ptr<yt::App> app;
  yt::OffscreenView view{"View", {160, 100}};
  yt::Camera3D* camera = nullptr;
  std::shared_ptr<yt::Mesh> mesh = yt::make_sphere_mesh(0.5f, 1.0f, 32, 32);
  yt::MeshInstance3D* sphere = nullptr;
};

TEST_F(LodPixels, AFarSphereDrawnCoarserKeepsItsSilhouetteWithinAPixel) {
  const float distance = 6.0f;
  sphere->set_position({0, 0, -distance});
  yt::GlRenderer renderer;
  renderer.render(view);
  EXPECT_LT(renderer.stats().triangles, mesh->triangle_count() / 2) << "the far sphere should use a coarse level";
  EXPECT_GT(renderer.stats().triangles, 0u);
  const yt::Image img = yt::read_view_image(renderer.view_texture(view));
  ASSERT_EQ(img.width, 160);
  // The true outline: a circle of angular radius asin(r / d) about the view's centre.
  const float focal = 50.0f / std::tan(glm::radians(20.0f));
  const float radius_px = focal * std::tan(std::asin(0.5f / distance));
  ASSERT_GT(radius_px, 10.0f);
  int inside = 0, outside = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const float r = std::hypot(x + 0.5f - 80.0f, y + 0.5f - 50.0f);
      const int v = img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      if (r < radius_px - 1.0f) {
        ++inside;
        EXPECT_EQ(v, 255) << "(" << x << ", " << y << ") lies inside the outline";
      } else if (r > radius_px + 1.0f) {
        ++outside;
        EXPECT_EQ(v, 0) << "(" << x << ", " << y << ") lies outside the outline";
      }
    }
  }
  EXPECT_GT(inside, 300);
  EXPECT_GT(outside, 10000);
}

TEST_F(LodPixels, StatsCountTheTrianglesSubmittedAndBothRenderersAgree) {
  const std::uint64_t full = mesh->triangle_count();
  yt::GlRenderer gl;
  yt::NullRenderer null;
  std::uint64_t previous = full + 1;
  for (float distance : {1.2f, 4.0f, 12.0f, 40.0f}) {
    sphere->set_position({0, 0, -distance});
    gl.render(view);
    null.render(view);
    SCOPED_TRACE("at " + std::to_string(distance) + " m");
    EXPECT_EQ(gl.stats().triangles, null.stats().triangles);
    EXPECT_LE(gl.stats().triangles, previous);
    if (distance < 2.0f) EXPECT_EQ(gl.stats().triangles, full);  // near: every triangle
    else EXPECT_LT(gl.stats().triangles, full);
    // The GL renderer hands the driver only the clusters that face the eye: some, not all.
    EXPECT_EQ(null.stats().triangles_turned_away, 0u);
    if (distance < 2.0f) {
      EXPECT_GT(gl.stats().triangles_turned_away, gl.stats().triangles / 5);
    } else if (distance < 5.0f) {
      EXPECT_GT(gl.stats().triangles_turned_away, 0u);  // coarser levels have wider cones
    }
    EXPECT_LT(gl.stats().triangles_turned_away, gl.stats().triangles * 3 / 4);
    previous = gl.stats().triangles;
  }
  EXPECT_LT(previous, full / 8);  // far away it is a few dozen triangles
}

TEST_F(LodPixels, MaterialsThatReadWhatSimplificationLosesKeepEveryTriangle) {
  // Far enough for a coarse level, unless a pass of the surface maps a texture, paints vertex
  // colours or runs a shader of its own; then every pass draws all of it.
  sphere->set_position({0, 0, -20});
  const std::uint64_t full = mesh->triangle_count();
  auto textured = yt::make_color_material(yt::Color(1, 1, 1));
  textured->albedo_texture = "textures/none.png";
  auto painted = yt::make_color_material(yt::Color(1, 1, 1));
  painted->vertex_color_as_albedo = true;
  auto overlay = yt::make_color_material(yt::Color(1, 1, 1, 0.5f));
  overlay->transparency = yt::Transparency::alpha;
  overlay->albedo_texture = "textures/none.png";
  auto plain_with_overlay = yt::make_color_material(yt::Color(1, 1, 1));
  plain_with_overlay->next_pass = overlay;
  yt::NullRenderer null;
  null.render(view);
  EXPECT_LT(null.stats().triangles, full / 4) << "plain colour";
  for (const auto& [what, material, passes] :
       {std::tuple{"textured", textured, 1}, std::tuple{"vertex colours", painted, 1},
        std::tuple{"a textured next pass", plain_with_overlay, 2}}) {
    sphere->material_override = material;
    null.render(view);
    EXPECT_EQ(null.stats().triangles, full * passes) << what;
  }
}

}  // namespace
