/*
 * Builds small worlds, renders each through a yt::NullRenderer and inspects the RenderList that
 * render() leaves in last_list(). The checks cover what is kept or culled, draw order, the lights
 * given to an object, and the dense flag for per-vertex lighting. The camera keeps its default
 * pose and looks along -Z, so a box at z = -5 is five units ahead. The list has to be read after
 * render(), since it describes the view rendered last.
 */
#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "engine/render/renderer3d.h"
#include "engine/scene/lights.h"
#include "engine/scene/visual_instance.h"

namespace {

class RenderListFixture : public testing::Test {
 protected:
  void SetUp() override {
    camera = view.add<yt::Camera3D>("Camera");
    view.set_camera(camera);
  }
  // With a null material the box is expected among the opaque items.
  yt::MeshInstance3D* box_at(glm::vec3 p, std::shared_ptr<yt::Material> m = nullptr) {
    return yt::add_box(view, p, {0.5f, 0.5f, 0.5f}, std::move(m), "Box");
  }
  yt::OffscreenView view{"View", {640, 400}};
  yt::Camera3D* camera = nullptr;
  yt::NullRenderer renderer;
};

// Boxes are added as mid, near, far, so plain insertion order would fail. Depths 2, 5, 9 must come
// out in that order for opaque items, while the glass at 7 must precede the glass at 3, because
// blending needs what lies behind to be drawn already.
TEST_F(RenderListFixture, OpaqueFrontToBackBlendedBackToFrontBehindCulled) {
  auto glass = yt::make_color_material(yt::Color(1, 1, 1, 0.5f));
  glass->transparency = yt::Transparency::alpha;
  auto* mid = box_at({0, 0, -5});
  auto* near = box_at({0.2f, 0, -2});
  auto* far = box_at({-0.2f, 0, -9});
  auto* glass_near = box_at({0, 0.3f, -3}, glass);
  auto* glass_far = box_at({0, 0.3f, -7}, glass);
  box_at({0, 0, 5});  // behind the camera
  // At depth 5 an offset of 40 is about 83 degrees off the view axis.
  box_at({40, 0, -5});  // far off to the side
  // The child box stands in plain view at z = -4, so only its parent's hidden state keeps it out.
  // It must be missing from the culled and caster counts too: 2 culled are the boxes behind and to
  // the side, and 5 casters are those two plus the three opaque ones.
  auto* hidden_parent = view.add<yt::Node3D>("Hidden");
  yt::add_box(*hidden_parent, {0, 0, -4}, {1, 1, 1}, nullptr);
  hidden_parent->hide();
  renderer.render(view);
  const yt::RenderList& list = renderer.last_list();
  ASSERT_EQ(list.opaque.size(), 3u);
  EXPECT_EQ(list.opaque[0].node, near);
  EXPECT_EQ(list.opaque[1].node, mid);
  EXPECT_EQ(list.opaque[2].node, far);
  ASSERT_EQ(list.transparent.size(), 2u);
  EXPECT_EQ(list.transparent[0].node, glass_far);
  EXPECT_EQ(list.transparent[1].node, glass_near);
  EXPECT_EQ(list.stats.culled, 2);
  // Culled objects still cast shadows (a lamp behind the player shadows the table).
  EXPECT_EQ(list.casters.size(), 5u);
}

TEST_F(RenderListFixture, EachObjectGetsTheLightsInRangeUpToEight) {
  box_at({0, 0, -5});
  view.add<yt::DirectionalLight3D>("Sun");
  for (int i = 0; i < 10; ++i) {
    auto* l = view.add<yt::OmniLight3D>("Omni");
    // The lights sit at z = -5 to -4.1, at most about 1.35 from the box centre, so range 3 reaches
    // it from each of them.
    l->set_position({0, 1, -5.0f + 0.1f * i});
    l->range = 3;
    l->energy = 1.0f + i;  // the brightest ones win
  }
  auto* out_of_range = view.add<yt::OmniLight3D>("Far");
  // This light is 45 units from the box with a range of 2, so distance alone must exclude it.
  out_of_range->set_position({0, 0, -50});
  out_of_range->range = 2;
  renderer.render(view);
  const yt::RenderList& list = renderer.last_list();
  ASSERT_EQ(list.opaque.size(), 1u);
  const yt::DrawItem& item = list.opaque[0];
  ASSERT_EQ(item.light_count, yt::kMaxLightsPerObject);
  std::vector<std::string> names;
  // An item stores indices into the list's shared lights array, not the lights themselves.
  for (int i = 0; i < item.light_count; ++i) names.push_back(list.lights[item.lights[i]].node->name());
  EXPECT_NE(std::find(names.begin(), names.end(), "Sun"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Far"), names.end());
  // The two dimmest omni lights (energies 1 and 2, the first two added) lost their place.
  for (int i = 0; i < item.light_count; ++i) {
    const yt::LightItem& l = list.lights[item.lights[i]];
    if (l.kind == yt::LightItem::Kind::omni) {
      // The colour is expected to carry the energy already: 2.5 lies between the rejected energy 2
      // and the next one, 3.
      EXPECT_GT(l.color.r, 2.5f);
    }
  }
}

// Which surfaces are lit per vertex: small triangles always; larger ones only on a finely
// divided surface without a sharp highlight.
TEST_F(RenderListFixture, PerVertexLightingForSmallTrianglesOrFineSurfacesWithBroadLight) {
  struct Case {
    const char* name;
    int segments, rings;  // of a sphere of radius 1
    float roughness;
    bool textured;
    float distance;
    // Expected DrawItem::dense, which marks the surface as lit per vertex.
    bool dense;
  };
  const Case cases[] = {
      // 32 x 32 segments (1984 triangles) close up: about 130 pixels per triangle.
      {"fine matte close up", 32, 32, 1.0f, false, 1.6f, true},
      {"fine rough close up", 32, 32, 0.7f, false, 1.6f, true},
      {"fine glossy close up", 32, 32, 0.3f, false, 1.6f, false},
      {"fine rough textured close up", 32, 32, 0.7f, true, 1.6f, false},
      // About 20 pixels per triangle.
      {"fine glossy far off", 32, 32, 0.3f, false, 4.0f, true},
      // 8 x 4 segments: normals too far apart for larger triangles, wherever it is.
      {"coarse matte close up", 8, 4, 1.0f, false, 1.6f, false},
      {"coarse matte far off", 8, 4, 1.0f, false, 30.0f, true},
  };
  for (const Case& c : cases) {
    // Each case gets its own view, so exactly one opaque item exists and index 0 is the sphere.
    yt::OffscreenView v{"View", {640, 400}};
    auto* cam = v.add<yt::Camera3D>("Camera");
    v.set_camera(cam);
    auto m = yt::make_color_material(yt::Color(0.6f, 0.6f, 0.6f), c.roughness);
    // A single grey texel is enough: the two close-up rows with roughness 0.7 differ only in
    // having a texture, and the expected flag flips from true to false.
    if (c.textured) m->albedo_image = std::make_shared<yt::Image>(yt::Image{1, 1, {200, 200, 200, 255}});
    auto* sphere = v.add<yt::MeshInstance3D>("Sphere", yt::make_sphere_mesh(1.0f, 2.0f, c.segments, c.rings));
    sphere->material_override = m;
    sphere->set_position({0, 0, -c.distance});
    renderer.render(v);
    ASSERT_EQ(renderer.last_list().opaque.size(), 1u) << c.name;
    EXPECT_EQ(renderer.last_list().opaque[0].dense, c.dense) << c.name;
  }
}

// One box yields two draw items: its base material in the opaque list and the half-clear overlay
// in the transparent list.
TEST_F(RenderListFixture, NextPassesDrawAfterTheirSurface) {
  auto base = yt::make_color_material(yt::Color(1, 0, 0));
  auto overlay = yt::make_color_material(yt::Color(0, 1, 0, 0.3f));
  base->next_pass = overlay;
  box_at({0, 0, -4}, base);
  renderer.render(view);
  const yt::RenderList& list = renderer.last_list();
  ASSERT_EQ(list.opaque.size(), 1u);
  ASSERT_EQ(list.transparent.size(), 1u);
  EXPECT_EQ(list.transparent[0].material, overlay.get());
}

// The inner box would be straight ahead of the outer camera, so an empty list shows that
// collection stops at a nested view.
TEST_F(RenderListFixture, NestedViewsAreWorldsOfTheirOwn) {
  auto* inner = view.add<yt::OffscreenView>("Inner");
  yt::add_box(*inner, {0, 0, -4}, {1, 1, 1}, nullptr);
  renderer.render(view);
  EXPECT_TRUE(renderer.last_list().opaque.empty());
}

}  // namespace
