// Pixel probes on small renders: lighting, shadows, blending and the nearest stretch.
#include <gtest/gtest.h>

#include "engine/render/gl_renderer.h"
#include "engine/render/screen_pass.h"
#include "engine/scene/lights.h"
#include "engine/scene/visual_instance.h"
#include "tests/support/headless.h"
#include "tests/support/pixel_probe.h"

namespace {

using yt::test::Rgb;

Rgb at(const yt::Image& img, int x, int y) { return yt::test::probe_pixel(img, x, y); }

class RenderPixels : public testing::Test {
 protected:
  void SetUp() override {
    app = yt::test::open_headless_app(320, 200);
    ASSERT_TRUE(app);
    renderer = std::make_unique<yt::GlRenderer>();
    camera = view.add<yt::Camera3D>("Camera");
    camera->fov_degrees = 60;
    view.set_camera(camera);
    env = view.add<yt::WorldEnvironment>("Env");
    env->environment.background = yt::Color(0, 0, 0);
  }
  yt::Image draw() {
    renderer->render(view);
    return yt::read_view_image(renderer->view_texture(view));
  }
  std::unique_ptr<yt::App> app;
  std::unique_ptr<yt::GlRenderer> renderer;
  yt::OffscreenView view{"View", {160, 100}};
  yt::Camera3D* camera = nullptr;
  yt::WorldEnvironment* env = nullptr;
};

TEST_F(RenderPixels, UnshadedColourComesOutExactlyAsAuthored) {
  auto m = yt::make_color_material(yt::Color::hex("668d8a"));
  m->shading = yt::Shading::unshaded;
  yt::add_box(view, {0, 0, -3}, {4, 4, 0.1f}, m);
  const yt::Image img = draw();
  ASSERT_EQ(img.width, 160);
  const Rgb c = at(img, 80, 50);
  EXPECT_EQ(c.r, 0x66);
  EXPECT_EQ(c.g, 0x8d);
  EXPECT_EQ(c.b, 0x8a);
  const Rgb bg = at(img, 1, 1);  // beyond the box: the background
  EXPECT_EQ(bg.r + bg.g + bg.b, 0);
}

TEST_F(RenderPixels, LitBoxIsBrightOnTheFaceTowardTheLight) {
  // Looking at a box from the front right and above; the light comes from +X.
  camera->set_position({2.5f, 2, 3});
  camera->look_at({0, 0, 0});
  yt::add_box(view, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, yt::make_color_material(yt::Color(0.8f, 0.8f, 0.8f)));
  auto* sun = view.add<yt::DirectionalLight3D>("Sun");
  sun->look_at(glm::vec3(-1, 0, 0));  // shines toward -X: lights the +X face
  env->environment.ambient = yt::Color(1, 1, 1);
  env->environment.ambient_energy = 0.1f;
  const yt::Image img = draw();
  auto probe = [&](glm::vec3 p) {
    const glm::vec2 px = camera->unproject_position(p);
    return at(img, static_cast<int>(px.x), static_cast<int>(px.y));
  };
  const Rgb side = probe({0.75f, 0, 0});   // faces the light
  const Rgb front = probe({0, 0, 0.75f});  // at right angles to it: ambient only
  const Rgb top = probe({0, 0.75f, 0});
  EXPECT_GT(side.luma(), 150);
  EXPECT_LT(front.luma(), 100);
  EXPECT_GT(front.luma(), 10);  // ambient keeps it from black
  EXPECT_NEAR(top.luma(), front.luma(), 3);
}

TEST_F(RenderPixels, ShadowFallsWhereTheLightThrowsIt) {
  // A plate 1 m above a floor, seen from straight above; the light falls at 60 degrees toward
  // -Z, so the shadow lies 0.58 m toward -Z of the plate, partly beyond its image. Moving the
  // plate moves the shadow (the kept shadow map is drawn again).
  camera->set_position({0, 6, 0.001f});
  camera->look_at({0, 0, 0});
  yt::add_box(view, {0, -0.05f, 0}, {10, 0.1f, 10}, yt::make_color_material(yt::Color(0.8f, 0.8f, 0.8f)));
  auto* plate = yt::add_box(view, {-1.5f, 1.0f, 0}, {1, 0.1f, 1}, yt::make_color_material(yt::Color(0.8f, 0.1f, 0.1f)));
  auto* sun = view.add<yt::DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-60, 0, 0});
  sun->shadow = true;
  auto probe = [&](const yt::Image& img, glm::vec3 p) {
    const glm::vec2 px = camera->unproject_position(p);
    return at(img, static_cast<int>(px.x), static_cast<int>(px.y));
  };
  const glm::vec3 right_shadow(1.5f, 0, -0.95f), left_shadow(-1.5f, 0, -0.95f);
  yt::Image img = draw();
  EXPECT_EQ(renderer->stats().shadow_maps_rendered, 1);
  EXPECT_LT(probe(img, left_shadow).luma(), 60);
  EXPECT_EQ(probe(img, left_shadow).r, probe(img, left_shadow).g);  // the floor, not the plate
  EXPECT_GT(probe(img, right_shadow).luma(), 150);
  EXPECT_GT(probe(img, {-1.5f, 0, 0.8f}).luma(), 150);  // in front of the plate: lit

  plate->set_position({1.5f, 1.0f, 0});
  img = draw();
  EXPECT_EQ(renderer->stats().shadow_maps_rendered, 1);
  EXPECT_LT(probe(img, right_shadow).luma(), 60);
  EXPECT_GT(probe(img, left_shadow).luma(), 150);  // the old shadow is gone

  img = draw();
  EXPECT_EQ(renderer->stats().shadow_maps_rendered, 0);  // nothing moved: the map is kept
  renderer->mark_shadows_dirty();
  draw();
  EXPECT_EQ(renderer->stats().shadow_maps_rendered, 1);
}

TEST_F(RenderPixels, OmniShadowDarkensTheFloorBehindABlocker) {
  camera->set_position({0, 3, 4});
  camera->look_at({0, 0, 0});
  yt::add_box(view, {0, -0.05f, 0}, {10, 0.1f, 10}, yt::make_color_material(yt::Color(0.8f, 0.8f, 0.8f)));
  yt::add_box(view, {0, 1.0f, 0}, {1.2f, 0.1f, 1.2f}, yt::make_color_material(yt::Color(0.2f, 0.2f, 0.8f)));
  auto* bulb = view.add<yt::OmniLight3D>("Bulb");
  bulb->set_position({0, 2.0f, 0});
  bulb->range = 8;
  bulb->energy = 3;
  bulb->shadow = true;
  auto probe = [&](const yt::Image& img, glm::vec3 p) {
    const glm::vec2 px = camera->unproject_position(p);
    return at(img, static_cast<int>(px.x), static_cast<int>(px.y)).luma();
  };
  const yt::Image img = draw();
  // Under the plate (seen past its front edge: the plate's shadow reaches to z = 1.2).
  EXPECT_LT(probe(img, {0, 0, 1.0f}), 40);
  EXPECT_GT(probe(img, {2.5f, 0, 0}), 60);  // beside it, lit
}

TEST_F(RenderPixels, AlphaScissorCutsAndBlendingMixes) {
  yt::Image half;
  half.width = 2;
  half.height = 1;
  half.rgba = {255, 255, 255, 255, 255, 255, 255, 0};  // left opaque, right clear
  auto img_ptr = std::make_shared<const yt::Image>(half);
  auto back = yt::make_color_material(yt::Color(0, 0, 1));
  back->shading = yt::Shading::unshaded;
  yt::add_box(view, {0, 0, -5}, {20, 20, 0.1f}, back);
  auto cut = yt::make_color_material(yt::Color(1, 0, 0));
  cut->shading = yt::Shading::unshaded;
  cut->albedo_image = img_ptr;
  cut->filter = yt::Filter::nearest;
  cut->transparency = yt::Transparency::alpha_scissor;
  auto* q = view.add<yt::MeshInstance3D>("Quad", yt::make_quad_mesh({2, 2}));
  q->material_override = cut;
  q->set_position({0, 0, -2});
  auto glass = yt::make_color_material(yt::Color(0, 1, 0, 0.5f));
  glass->shading = yt::Shading::unshaded;
  glass->transparency = yt::Transparency::alpha;
  auto* g = view.add<yt::MeshInstance3D>("Glass", yt::make_quad_mesh({0.5f, 0.5f}));
  g->material_override = glass;
  g->set_position({1.5f, 0, -2.5f});  // beside the cut quad, in front of the blue wall
  const yt::Image img = draw();
  const glm::vec2 left = camera->unproject_position({-0.5f, 0, -2});
  const glm::vec2 right = camera->unproject_position({0.5f, 0, -2});
  const Rgb l = at(img, static_cast<int>(left.x), static_cast<int>(left.y));
  const Rgb r = at(img, static_cast<int>(right.x), static_cast<int>(right.y));
  EXPECT_EQ(l.r, 255);
  EXPECT_EQ(r.b, 255);  // cut away: the blue wall shows through
  EXPECT_EQ(r.r, 0);
  const glm::vec2 gp = camera->unproject_position({1.5f, 0, -2.5f});
  const Rgb m = at(img, static_cast<int>(gp.x), static_cast<int>(gp.y));
  EXPECT_NEAR(m.g, 128, 3);  // half green over blue
  EXPECT_NEAR(m.b, 128, 3);
}

TEST_F(RenderPixels, StretchedViewKeepsHardPixelEdges) {
  // A 160x100 view, left half red and right half blue, stretched 2x over the window.
  auto red = yt::make_color_material(yt::Color(1, 0, 0));
  red->shading = yt::Shading::unshaded;
  auto blue = yt::make_color_material(yt::Color(0, 0, 1));
  blue->shading = yt::Shading::unshaded;
  camera->set_position({0.013f, 0, 0});  // a boundary that does not fall on a pixel edge
  yt::add_box(view, {-5, 0, -3}, {10, 10, 0.1f}, red);
  yt::add_box(view, {5, 0, -3}, {10, 10, 0.1f}, blue);
  const yt::Image small = draw();
  int boundary = -1;
  for (int x = 1; x < small.width; ++x)
    if (at(small, x - 1, 50).r == 255 && at(small, x, 50).b == 255) boundary = x;
  ASSERT_GT(boundary, 0);

  yt::TextureBlitter blit;
  const yt::ViewTexture tex = renderer->view_texture(view);
  glViewport(0, 0, 320, 200);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  blit.draw(tex.id, {0, 0, 320, 200}, {320, 200}, true);
  std::vector<std::uint8_t> px(320 * 200 * 4);
  glReadPixels(0, 0, 320, 200, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  int mixed = 0, first_blue = -1;
  const int row = 100;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const std::uint8_t* p = &px[(static_cast<size_t>(y) * 320 + x) * 4];
      const bool pure_red = p[0] == 255 && p[1] == 0 && p[2] == 0;
      const bool pure_blue = p[0] == 0 && p[1] == 0 && p[2] == 255;
      if (!pure_red && !pure_blue) ++mixed;
      if (y == row && pure_blue && first_blue < 0) first_blue = x;
    }
  }
  EXPECT_EQ(mixed, 0);  // no blended colours: every pixel is one view pixel
  EXPECT_EQ(first_blue, boundary * 2);
}

}  // namespace

namespace {

// A room built again brings shader objects of its own; the programs of the ones it dropped
// must go with them, or every scene change keeps another compiled program for good.
TEST_F(RenderPixels, ProgramsOfShadersThatAreGoneAreFreed) {
  auto m = std::make_shared<yt::ShaderMaterial>();
  m->shading = yt::Shading::unshaded;
  auto* q = view.add<yt::MeshInstance3D>("Quad", yt::make_quad_mesh({2, 2}));
  q->material_override = m;
  q->set_position({0, 0, -2});
  size_t after_first = 0;
  for (int room = 0; room < 8; ++room) {
    auto shader = std::make_shared<yt::Shader>();
    shader->name = "room_surface";
    shader->code = "void fragment() { ALBEDO = vec3(0.4, 0.5, 0.6); }";
    m->shader = std::move(shader);  // the previous room's shader is gone now
    for (int frame = 0; frame < 61; ++frame) renderer->render(view);
    if (room == 0) after_first = renderer->kept_programs();
  }
  EXPECT_NEAR(at(draw(), 80, 50).g, 188, 2) << "the last room's shader draws (0.5 is 188 in sRGB)";
  EXPECT_LE(renderer->kept_programs(), after_first + 1);
}

TEST_F(RenderPixels, ShaderMaterialsRunTheGamesCodeWithNamedParameters) {
  auto shader = std::make_shared<yt::Shader>();
  shader->name = "two_tone";
  // Left half of the quad in base_color, right half in the map's texel; a varying carries the
  // local x from the vertex stage.
  shader->code = R"(
uniform vec4 base_color;
uniform sampler2D surface_map;
uniform float strength;
varying float side;
void vertex() {
  side = VERTEX.x;
}
void fragment() {
  ALBEDO = side < 0.0 ? base_color.rgb : texture(surface_map, vec2(0.5)).rgb * strength;
}
)";
  auto m = std::make_shared<yt::ShaderMaterial>();
  m->shader = shader;
  m->shading = yt::Shading::unshaded;
  m->set_param("base_color", yt::Color::hex("668d8a"));
  m->set_param("strength", 1.0f);
  yt::Image green;
  green.width = green.height = 1;
  green.rgba = {0x20, 0xc0, 0x40, 255};
  m->images["surface_map"] = std::make_shared<const yt::Image>(green);
  auto* q = view.add<yt::MeshInstance3D>("Quad", yt::make_quad_mesh({2, 2}));
  q->material_override = m;
  q->set_position({0, 0, -2});
  const yt::Image img = draw();
  const glm::vec2 l = camera->unproject_position({-0.5f, 0, -2});
  const glm::vec2 r = camera->unproject_position({0.5f, 0, -2});
  const Rgb left = at(img, static_cast<int>(l.x), static_cast<int>(l.y));
  const Rgb right = at(img, static_cast<int>(r.x), static_cast<int>(r.y));
  EXPECT_EQ(left.r, 0x66);
  EXPECT_EQ(left.g, 0x8d);
  EXPECT_EQ(left.b, 0x8a);
  EXPECT_EQ(right.r, 0x20);
  EXPECT_EQ(right.g, 0xc0);
  EXPECT_EQ(right.b, 0x40);

  // A shader that does not compile shows magenta; the frame still draws.
  auto broken = std::make_shared<yt::Shader>();
  broken->name = "broken";
  broken->code = "void fragment() { ALBEDO = undefined_thing; }";
  m->shader = broken;
  const yt::Image bad = draw();
  const Rgb magenta = at(bad, static_cast<int>(l.x), static_cast<int>(l.y));
  EXPECT_EQ(magenta.r, 255);
  EXPECT_EQ(magenta.g, 0);
  EXPECT_EQ(magenta.b, 255);
}

TEST_F(RenderPixels, LabelsDrawTheGlyphSourcesImage) {
  // A font that draws every text as a 4x2 block: left half red, right half clear.
  struct BlockFont : yt::GlyphSource {
    int calls = 0;
    yt::Image render_text(const yt::TextImageRequest& r) override {
      ++calls;
      yt::Image img;
      img.width = 4;
      img.height = 2;
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
          const bool ink = x < 2;
          img.rgba.insert(img.rgba.end(), {static_cast<std::uint8_t>(r.color.r * 255), 0, 0,
                                           static_cast<std::uint8_t>(ink ? 255 : 0)});
        }
      return img;
    }
  };
  auto font = std::make_shared<BlockFont>();
  auto* label = view.add<yt::Label3D>("CallStatus");
  label->font = font;
  label->set_text("通话中");
  label->set_color(yt::Color(1, 0, 0));
  label->look.pixel_size = 0.25f;  // 1 m by 0.5 m
  label->look.alpha_cut = yt::AlphaCut::discard;
  label->set_position({0, 0, -2});
  env->environment.background = yt::Color(0, 0, 1);
  const yt::Image img = draw();
  const glm::vec2 ink = camera->unproject_position({-0.25f, 0, -2});
  const glm::vec2 clear = camera->unproject_position({0.25f, 0, -2});
  EXPECT_EQ(at(img, static_cast<int>(ink.x), static_cast<int>(ink.y)).r, 255);
  EXPECT_EQ(at(img, static_cast<int>(clear.x), static_cast<int>(clear.y)).b, 255);
  draw();
  EXPECT_EQ(font->calls, 1);  // the text image is kept while the text stays
  label->set_text("已挂断");
  draw();
  EXPECT_EQ(font->calls, 2);
}

}  // namespace

namespace {

TEST_F(RenderPixels, SpotLightLightsItsConeAndShadowsInsideIt) {
  camera->set_position({0, 5, 0.001f});
  camera->look_at({0, 0, 0});
  yt::add_box(view, {0, -0.05f, 0}, {10, 0.1f, 10}, yt::make_color_material(yt::Color(0.8f, 0.8f, 0.8f)));
  yt::add_box(view, {0.6f, 1.0f, 0}, {0.3f, 0.05f, 0.3f}, yt::make_color_material(yt::Color(0.8f, 0.1f, 0.1f)));
  auto* spot = view.add<yt::SpotLight3D>("Pool");
  spot->set_position({0, 2.5f, 0});
  spot->look_at({0, 0, 0});
  spot->angle_degrees = 35;
  spot->range = 5;
  spot->energy = 6;
  spot->shadow = true;
  auto probe = [&](const yt::Image& img, glm::vec3 p) {
    const glm::vec2 px = camera->unproject_position(p);
    return at(img, static_cast<int>(px.x), static_cast<int>(px.y)).luma();
  };
  const yt::Image img = draw();
  EXPECT_GT(probe(img, {-0.6f, 0, 0}), 120);  // in the cone
  EXPECT_LT(probe(img, {-2.5f, 0, 0}), 10);   // outside it
  // The block at height 1 throws its shadow outward from the light: centred at x = 1.0.
  EXPECT_LT(probe(img, {1.05f, 0, 0}), 40);
  EXPECT_GT(probe(img, {0, 0, 0.6f}), 120);
}

}  // namespace

namespace {

struct DenseLightingCase {
  const char* name;
  float metallic;
  float roughness;
  bool highlight;  // brightest half-way between the light and the eye, else facing the light
  int bright_at_least;
  int dark_at_most;  // on the side turned away from the light
  // The coarse sphere's eight-sided normals place a highlight less exactly than its light.
  int alike_within;
};

class DenseLighting : public RenderPixels, public testing::WithParamInterface<DenseLightingCase> {};

TEST_P(DenseLighting, DenseMeshesLitPerVertexMatchPerPixelLighting) {
  // The same sphere twice: coarse (triangles of far more than 64 pixels, lit per pixel) and
  // with 64 x 64 segments (small on screen, lit per vertex). Their lit and unlit sides come
  // out alike: diffuse light for a grey one, the broad highlight alone for a rough metal one.
  const DenseLightingCase& c = GetParam();
  view.set_size({640, 400});
  env->environment.ambient = yt::Color(1, 1, 1);
  env->environment.ambient_energy = 0.1f;
  auto material = yt::make_color_material(yt::Color(0.8f, 0.8f, 0.8f), c.roughness);
  material->metallic = c.metallic;
  auto* coarse = view.add<yt::MeshInstance3D>("Coarse", yt::make_sphere_mesh(0.5f, 1.0f, 8, 4));
  coarse->material_override = material;
  coarse->set_position({-0.7f, 0, -6});
  auto* dense = view.add<yt::MeshInstance3D>("Dense", yt::make_sphere_mesh(0.5f, 1.0f, 64, 64));
  dense->material_override = material;
  dense->set_position({0.7f, 0, -6});
  auto* sun = view.add<yt::DirectionalLight3D>("Sun");
  sun->look_at({-1, 0, 0});  // light from +X
  const yt::Image img = draw();
  const yt::RenderList& list = renderer->last_list();
  ASSERT_EQ(list.opaque.size(), 2u);
  for (const auto& item : list.opaque) EXPECT_EQ(item.dense, item.node == dense) << item.node->name();
  auto luma = [&](glm::vec3 p) {
    const glm::vec2 px = camera->unproject_position(p);
    return at(img, static_cast<int>(px.x), static_cast<int>(px.y)).luma();
  };
  // The brightest point of a sphere of radius 0.5 at `centre` (the eye is at the origin).
  auto brightest = [&](glm::vec3 centre) {
    const glm::vec3 to_light(1, 0, 0);
    const glm::vec3 n = c.highlight ? glm::normalize(to_light + glm::normalize(-centre)) : glm::normalize(glm::vec3(0.35f, 0, 0.3f));
    return centre + 0.45f * n;
  };
  for (float cx : {-0.7f, 0.7f}) {
    EXPECT_GT(luma(brightest({cx, 0, -6})), c.bright_at_least) << cx;
    EXPECT_LT(luma({cx - 0.35f, 0, -5.7f}), c.dark_at_most) << cx;
  }
  EXPECT_NEAR(luma(brightest({0.7f, 0, -6})), luma(brightest({-0.7f, 0, -6})), c.alike_within);
}

INSTANTIATE_TEST_SUITE_P(
    Materials, DenseLighting,
    testing::Values(DenseLightingCase{"MatteGrey", 0.0f, 1.0f, false, 170, 90, 12},
                    DenseLightingCase{"RoughMetal", 1.0f, 0.6f, true, 60, 20, 24}),
    [](const testing::TestParamInfo<DenseLightingCase>& i) { return std::string(i.param.name); });

}  // namespace
