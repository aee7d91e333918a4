// Still box-shaped surfaces read their light from an atlas baked once instead of summing their
// lights per pixel; the picture must stay the one the per-pixel light gives. A small room is
// drawn both ways and compared pixel by pixel: walls seen from inside (both sides), a table
// with a game shader of its own, a rough and a glossy box, a shadow-casting lamp and spot, a
// sphere that stays per pixel. Also the atlas layout and which surfaces qualify.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "engine/render/gl_renderer.h"
#include "engine/render/light_atlas.h"
#include "engine/scene/lights.h"
#include "engine/scene/visual_instance.h"
#include "tests/support/headless.h"

namespace {

// Largest difference of any channel, and the shares of pixels that differ by more than 4 and
// more than 32 levels.
struct Difference {
  int max = 0;
  double share_over_4 = 0;
  double share_over_32 = 0;
};

Difference compare(const yt::Image& a, const yt::Image& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height) return {255, 1.0};
  size_t over = 0, far_over = 0;
  for (size_t p = 0; p + 3 < a.rgba.size(); p += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.rgba[p + c] - b.rgba[p + c]));
    d.max = std::max(d.max, worst);
    if (worst > 4) ++over;
    if (worst > 32) ++far_over;
  }
  const double pixels = static_cast<double>(a.rgba.size() / 4);
  d.share_over_4 = static_cast<double>(over) / pixels;
  d.share_over_32 = static_cast<double>(far_over) / pixels;
  return d;
}

constexpr const char* kGrainShader = R"(
uniform vec3 tint = vec3(0.6, 0.45, 0.3);
void fragment() {
  float grain = 0.85 + 0.15 * sin(WORLD_POSITION.x * 40.0);
  ALBEDO = tint * grain;
}
)";

class BakedLight : public testing::Test {
 protected:
  void SetUp() override {
    app = yt::test::open_headless_app(320, 200);
    ASSERT_TRUE(app);
    renderer = std::make_unique<yt::GlRenderer>();
    camera = view.add<yt::Camera3D>("Camera");
    camera->fov_degrees = 70;
    camera->set_position({0.3f, 1.5f, 1.6f});
    camera->look_at({-0.2f, 0.6f, -0.6f});
    view.set_camera(camera);
    auto* env = view.add<yt::WorldEnvironment>("Env");
    env->environment.background = yt::Color(0, 0, 0);
    env->environment.ambient = yt::Color(0.18f, 0.2f, 0.24f);

    room = build_room({});

    lamp = view.add<yt::OmniLight3D>("Lamp");
    lamp->set_position({-0.3f, 1.9f, -0.4f});
    lamp->color = yt::Color(1.0f, 0.85f, 0.65f);
    lamp->energy = 1.4f;
    lamp->range = 5;
    lamp->shadow = true;
    auto* spot = view.add<yt::SpotLight3D>("Spot");
    spot->set_position({1.4f, 2.4f, 0.6f});
    spot->look_at({-0.2f, 0.7f, -0.6f});
    spot->angle_degrees = 35;
    spot->range = 6;
    spot->energy = 1.2f;
    spot->shadow = true;
    fill = view.add<yt::OmniLight3D>("Fill");
    fill->set_position({1.5f, 1.2f, 1.5f});
    fill->color = yt::Color(0.5f, 0.6f, 0.8f);
    fill->energy = 0.5f;
    fill->range = 4;
  }

  // What a rebuild of the room may change: the floor's colour, where the glossy box stands.
  struct RoomChoice {
    yt::Color floor{0.5f, 0.42f, 0.34f};
    glm::vec3 glossy_box{0.2f, 0.85f, -0.5f};
  };

  // The room's surfaces under one node of their own, made anew each time as a game's room
  // builder does (new meshes, new materials), the lights left standing.
  yt::Node3D* build_room(const RoomChoice& c) {
    auto* r = view.add<yt::Node3D>("Room");
    // The room: a floor and three walls, each a box, the walls seen from both sides.
    auto plaster = yt::make_color_material(yt::Color(0.78f, 0.74f, 0.66f));
    plaster->cull = yt::CullMode::none;
    yt::add_box(*r, {0, -0.05f, 0}, {4, 0.1f, 4}, yt::make_color_material(c.floor, 0.8f), "Floor");
    yt::add_box(*r, {0, 1.5f, -2}, {4, 3, 0.1f}, plaster, "BackWall");
    yt::add_box(*r, {-2, 1.5f, 0}, {0.1f, 3, 4}, plaster, "LeftWall");
    yt::add_box(*r, {2, 1.5f, 0}, {0.1f, 3, 4}, plaster, "RightWall");
    // A table top with a shader of the game's own, and boxes of a rough and a glossy finish.
    auto grain = std::make_shared<yt::ShaderMaterial>();
    grain->shader = std::make_shared<yt::Shader>(yt::Shader{"grain", kGrainShader});
    yt::add_box(*r, {-0.2f, 0.72f, -0.6f}, {1.4f, 0.05f, 0.8f}, grain, "TableTop");
    yt::add_box(*r, {-0.5f, 0.9f, -0.6f}, {0.25f, 0.3f, 0.25f}, yt::make_color_material(yt::Color(0.3f, 0.5f, 0.7f), 0.6f),
                "RoughBox");
    yt::add_box(*r, c.glossy_box, {0.2f, 0.2f, 0.2f}, yt::make_color_material(yt::Color(0.8f, 0.3f, 0.2f), 0.2f),
                "GlossyBox");
    yt::add_sphere(*r, {0.9f, 0.25f, -0.9f}, {0.5f, 0.5f, 0.5f}, yt::make_color_material(yt::Color(0.6f, 0.6f, 0.6f)));
    return r;
  }

  void rebuild_room(const RoomChoice& c) {
    view.remove_child(room);
    room = build_room(c);
  }

  yt::Image draw(yt::GlRenderer& r) {
    r.render(view);
    return yt::read_view_image(r.view_texture(view));
  }

  std::unique_ptr<yt::App> app;
  std::unique_ptr<yt::GlRenderer> renderer;
  yt::OffscreenView view{"View", {320, 200}};
  yt::Camera3D* camera = nullptr;
  yt::Node3D* room = nullptr;
  yt::OmniLight3D* lamp = nullptr;
  yt::OmniLight3D* fill = nullptr;  // casts no shadow: only its own data tells it moved
};

// The baked picture is the per-pixel one but for a few pixels along the edges of shadows, which
// the atlas's texels soften a little (by up to 100 levels where a small box's shadow ends
// hard beside it).
void expect_alike(const yt::Image& baked, const yt::Image& per_pixel, const char* what) {
  const Difference d = compare(baked, per_pixel);
  EXPECT_LE(d.max, 128) << what;
  EXPECT_LT(d.share_over_4, 0.01) << what;
  EXPECT_LT(d.share_over_32, 0.002) << what;
}

TEST_F(BakedLight, StillSurfacesLookAsTheyDoLitPerPixel) {
  yt::GlRenderer per_pixel;
  per_pixel.set_baked_light(false);
  const glm::vec3 seat = camera->rotation_degrees();
  for (glm::vec3 turn : {glm::vec3(0), glm::vec3(0, 30, 0), glm::vec3(-15, -35, 0)}) {
    camera->set_rotation_degrees(seat + turn);
    const yt::Image baked = draw(*renderer);
    EXPECT_GE(renderer->stats().baked_surfaces, 4) << "view turned " << turn.y;
    const yt::Image reference = draw(per_pixel);
    EXPECT_EQ(per_pixel.stats().baked_surfaces, 0);
    expect_alike(baked, reference, "the room");
  }
}

// A light that moves is baked again in the same frame, however often it moves: the picture
// is always that of the light where it is now.
TEST_F(BakedLight, AMovedLightIsBakedAgainWhereItIsNow) {
  yt::GlRenderer per_pixel;
  per_pixel.set_baked_light(false);
  fill->energy = 1.5f;
  draw(*renderer);
  for (int frame = 1; frame <= 4; ++frame) {
    fill->set_position({1.5f - 0.3f * static_cast<float>(frame), 1.2f, 1.5f - 0.3f * static_cast<float>(frame)});
    const yt::Image baked = draw(*renderer);
    EXPECT_GE(renderer->stats().light_bakes, 4) << "frame " << frame;
    EXPECT_GE(renderer->stats().baked_surfaces, 4) << "frame " << frame;
    expect_alike(baked, draw(per_pixel), "the light moved");
  }
  // Nothing changed: nothing is baked again.
  camera->set_rotation_degrees(camera->rotation_degrees() + glm::vec3(0, 2, 0));
  expect_alike(draw(*renderer), draw(per_pixel), "the view turned");
  EXPECT_EQ(renderer->stats().light_bakes, 0);
  EXPECT_GE(renderer->stats().baked_surfaces, 4);
}

// A room built again between two frames (new meshes and materials of the same numbers) keeps
// the atlases of what stayed as it was and bakes what changed: its picture is exactly the one
// a renderer that never saw the room before draws, and a rebuild alike bakes nothing.
TEST_F(BakedLight, ARoomBuiltAgainKeepsTheLightOfWhatStayedAndBakesWhatChanged) {
  draw(*renderer);
  const RoomChoice alike;
  RoomChoice floor_changed;
  floor_changed.floor = yt::Color(0.3f, 0.36f, 0.3f);
  RoomChoice box_moved;  // its shadow moves over the table and the floor
  box_moved.glossy_box = {-0.1f, 0.85f, -0.4f};
  const struct Case {
    const char* what;
    RoomChoice choice;
    int least_bakes, most_bakes;
  } cases[] = {{"built alike", alike, 0, 0},
               {"the floor's colour changed", floor_changed, 1, 1},
               {"a shadow-casting box moved", box_moved, 2, 100},
               {"built alike again", box_moved, 0, 0}};
  for (const Case& c : cases) {
    rebuild_room(c.choice);
    const yt::Image kept = draw(*renderer);
    EXPECT_GE(renderer->stats().light_bakes, c.least_bakes) << c.what;
    EXPECT_LE(renderer->stats().light_bakes, c.most_bakes) << c.what;
    EXPECT_GE(renderer->stats().baked_surfaces, 4) << c.what;
    yt::GlRenderer fresh;
    const Difference d = compare(kept, draw(fresh));
    EXPECT_EQ(d.max, 0) << c.what;
  }
}

TEST(LightAtlasSurfaces, BoxFacedSurfacesQualifyAndOthersDoNot) {
  yt::Aabb box;
  ASSERT_TRUE(yt::lies_on_box_faces(yt::make_box_mesh({2, 0.5f, 1})->surfaces[0], &box));
  EXPECT_NEAR(box.position.x, -1.0f, 1e-5f);
  EXPECT_NEAR(box.size.y, 0.5f, 1e-5f);
  EXPECT_TRUE(yt::lies_on_box_faces(yt::make_quad_mesh({1, 1})->surfaces[0], &box));
  EXPECT_TRUE(yt::lies_on_box_faces(yt::make_plane_mesh({3, 2})->surfaces[0], &box));
  EXPECT_FALSE(yt::lies_on_box_faces(yt::make_sphere_mesh(0.5f, 1.0f)->surfaces[0], &box));
  EXPECT_FALSE(yt::lies_on_box_faces(yt::make_cylinder_mesh(0.5f, 0.5f, 1.0f)->surfaces[0], &box));
  // A box with one corner pulled out of its face's plane.
  yt::MeshSurface bent = yt::make_box_mesh({1, 1, 1})->surfaces[0];
  bent.positions[0] += glm::vec3(0.1f, 0.1f, 0.1f);
  EXPECT_FALSE(yt::lies_on_box_faces(bent, &box));
  // Normals that do not follow the faces (smoothed corners).
  yt::MeshSurface smooth = yt::make_box_mesh({1, 1, 1})->surfaces[0];
  for (glm::vec3& n : smooth.normals) n = glm::normalize(n + glm::vec3(0.3f));
  EXPECT_FALSE(yt::lies_on_box_faces(smooth, &box));
}

TEST(LightAtlasLayout, TilesWithTheirBordersNeitherOverlapNorLeaveTheTexture) {
  using Wanted = std::array<bool, 12>;
  const Wanted one_side = {true, true, true, true, true, true};
  Wanted both_sides;
  both_sides.fill(true);
  const Wanted some = {false, true, false, false, true, false, true, false, false, false, false, true};
  struct Case {
    glm::vec3 size, scale;
    Wanted wanted;
    int max_side;
  } cases[] = {{{4, 3, 0.1f}, {1, 1, 1}, both_sides, 2048},
               {{1, 1, 1}, {0.5f, 2, 1}, one_side, 2048},
               {{6, 0.02f, 5}, {1, 1, 1}, one_side, 256},  // the texels grow to fit
               {{0.01f, 0.01f, 0.01f}, {1, 1, 1}, both_sides, 64},
               {{4, 3, 0.1f}, {1, 1, 1}, some, 2048}};
  for (const Case& c : cases) {
    const yt::LightAtlasLayout layout = yt::layout_light_atlas({glm::vec3(0), c.size}, c.scale, c.wanted, 0.008f, c.max_side);
    ASSERT_GT(layout.size.x, 0);
    EXPECT_LE(std::max(layout.size.x, layout.size.y), c.max_side);
    for (int i = 0; i < 12; ++i) {
      if (!c.wanted[i]) {
        EXPECT_EQ(layout.tiles[i], glm::vec4(0)) << "tile " << i << " is not wanted";
        continue;
      }
      const glm::vec4 a = layout.tiles[i];
      EXPECT_GE(a.x - 1, 0);
      EXPECT_GE(a.y - 1, 0);
      EXPECT_LE(a.x + a.z + 1, layout.size.x);
      EXPECT_LE(a.y + a.w + 1, layout.size.y);
      for (int j = i + 1; j < 12; ++j) {
        if (!c.wanted[j]) continue;
        const glm::vec4 b = layout.tiles[j];
        const bool apart = a.x + a.z + 1 <= b.x - 1 || b.x + b.z + 1 <= a.x - 1 || a.y + a.w + 1 <= b.y - 1 ||
                           b.y + b.w + 1 <= a.y - 1;
        EXPECT_TRUE(apart) << "tiles " << i << " and " << j << " of a box " << c.size.x << " by " << c.size.y << " by " << c.size.z;
      }
    }
    // The large face of the first box: 4 m by 3 m at 8 mm.
    if (c.size.x == 4 && c.wanted[4]) {
      EXPECT_EQ(layout.tiles[4].z, 500);
      EXPECT_EQ(layout.tiles[4].w, 375);
    }
  }
}

}  // namespace
