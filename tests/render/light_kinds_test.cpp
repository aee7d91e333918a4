// Each kind of light shines as its kind does: an omni light alike in every direction, a
// directional light the same everywhere, a spot light only inside its cone. Lit per pixel
// (a few large boxes) and per vertex (small dense spheres) alike.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/gl_renderer.h"
#include "engine/scene/lights.h"
#include "engine/scene/visual_instance.h"
#include "tests/support/headless.h"
#include "tests/support/pixel_probe.h"

namespace {

int luma_at(const yt::Image& img, glm::vec2 px) {
  return yt::test::probe_pixel(img, static_cast<int>(px.x), static_cast<int>(px.y)).luma();
}

// Four objects around the origin (+X, -X, +Z, -Z), seen from straight above.
class LightKinds : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    app = yt::test::open_headless_app(320, 200);
    ASSERT_TRUE(app);
    renderer = std::make_unique<yt::GlRenderer>();
    camera = view.add<yt::Camera3D>("Camera");
    camera->fov_degrees = 60;
    camera->set_position({0, 9, 0.001f});
    camera->look_at({0, 0, 0});
    view.set_camera(camera);
    auto* env = view.add<yt::WorldEnvironment>("Env");
    env->environment.background = yt::Color(0, 0, 0);
    env->environment.ambient = yt::Color(0, 0, 0);
    const bool dense = GetParam();
    auto grey = yt::make_color_material(yt::Color(0.8f, 0.8f, 0.8f));
    auto sphere = yt::make_sphere_mesh(0.4f, 0.8f, 64, 64);
    for (glm::vec3 p : spots) {
      if (dense) {
        auto* m = view.add<yt::MeshInstance3D>("Ball", sphere);
        m->material_override = grey;
        m->set_position(p);
      } else {
        yt::add_box(view, p, {0.8f, 0.8f, 0.8f}, grey);
      }
    }
  }
  // The top of each object, on the side toward the middle.
  glm::vec3 probe(glm::vec3 spot) const { return spot * 0.85f + glm::vec3(0, 0.39f, 0); }
  yt::Image draw() {
    renderer->render(view);
    return yt::read_view_image(renderer->view_texture(view));
  }
  const glm::vec3 spots[4] = {{1.6f, 0, 0}, {-1.6f, 0, 0}, {0, 0, 1.6f}, {0, 0, -1.6f}};
  std::unique_ptr<yt::App> app;
  std::unique_ptr<yt::GlRenderer> renderer;
  yt::OffscreenView view{"View", {160, 100}};
  yt::Camera3D* camera = nullptr;
};

TEST_P(LightKinds, AnOmniLightShinesAlikeInEveryDirectionHoweverItIsTurned) {
  auto* bulb = view.add<yt::OmniLight3D>("Bulb");
  bulb->set_position({0, 1.2f, 0});
  bulb->range = 6;
  for (glm::vec3 turn : {glm::vec3(0), glm::vec3(0, 90, 0), glm::vec3(-60, 30, 0)}) {
    bulb->set_rotation_degrees(turn);
    const yt::Image img = draw();
    const int first = luma_at(img, camera->unproject_position(probe(spots[0])));
    EXPECT_GT(first, 40);
    // Per vertex the simplified spheres differ a little from one another.
    const int tolerance = GetParam() ? 8 : 3;
    for (glm::vec3 s : spots)
      EXPECT_NEAR(luma_at(img, camera->unproject_position(probe(s))), first, tolerance)
          << "object at " << s.x << ", " << s.z << ", light turned " << turn.x << ", " << turn.y;
  }
}

TEST_P(LightKinds, ASpotLightsOnlyWhatLiesInItsCone) {
  auto* spot = view.add<yt::SpotLight3D>("Spot");
  spot->set_position({0, 1.2f, 0});
  spot->look_at({1.6f, 0.4f, 0});  // at the +X object only
  spot->range = 6;
  spot->angle_degrees = 20;
  const yt::Image img = draw();
  EXPECT_GT(luma_at(img, camera->unproject_position(probe(spots[0]))), 25);
  for (int i = 1; i < 4; ++i) EXPECT_LT(luma_at(img, camera->unproject_position(probe(spots[i]))), 5) << i;
}

TEST_P(LightKinds, DirectionalOmniAndSpotAddUp) {
  // The same three lights one by one and together: the sum is what the objects show (far
  // below the tone curve's shoulder, with no tone mapping).
  auto* sun = view.add<yt::DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-90, 0, 0});
  sun->energy = 0.15f;
  auto* bulb = view.add<yt::OmniLight3D>("Bulb");
  bulb->set_position({0, 1.2f, 0});
  bulb->range = 6;
  bulb->energy = 0.3f;
  auto* spot = view.add<yt::SpotLight3D>("Spot");
  spot->set_position({0, 1.2f, 0});
  spot->look_at({1.6f, 0.4f, 0});
  spot->range = 6;
  spot->angle_degrees = 20;
  spot->energy = 0.3f;
  auto lin = [](int v) { return std::pow(v / 255.0f, 2.2f); };
  yt::Light3D* lights[3] = {sun, bulb, spot};
  float alone = 0;
  for (yt::Light3D* on : lights) {
    for (yt::Light3D* l : lights) l->set_visible(l == on);
    alone += lin(luma_at(draw(), camera->unproject_position(probe(spots[0]))));
  }
  for (yt::Light3D* l : lights) l->set_visible(true);
  const float together = lin(luma_at(draw(), camera->unproject_position(probe(spots[0]))));
  EXPECT_NEAR(together, alone, 0.03f);
}

TEST_P(LightKinds, ASurfaceThatReceivesNoShadowsStillGetsTheShadowedLight) {
  auto* sun = view.add<yt::DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-90, 0, 0});
  sun->energy = 0.5f;
  const yt::Image unshadowed = draw();
  sun->shadow = true;
  for (const auto& n : view.children()) {
    if (auto* m = dynamic_cast<yt::MeshInstance3D*>(n.get()))
      static_cast<yt::StandardMaterial*>(m->material_override.get())->receive_shadows = false;
  }
  const yt::Image img = draw();
  const glm::vec2 px = camera->unproject_position(probe(spots[0]));
  EXPECT_GT(luma_at(unshadowed, px), 60);
  EXPECT_NEAR(luma_at(img, px), luma_at(unshadowed, px), 2);
}

TEST_P(LightKinds, ASurfaceDrawnCoarserThanItsShadowDoesNotShadowItself) {
  // Seen from afar the spheres are drawn at a coarse level, inside the finer one the shadow
  // map holds; their tops, open to the sun, must stay as bright as without the shadow.
  auto* sun = view.add<yt::DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-90, 0, 0});
  sun->energy = 0.5f;
  const glm::vec2 px = camera->unproject_position(probe(spots[0]));
  const int unshadowed = luma_at(draw(), px);
  sun->shadow = true;
  EXPECT_GT(unshadowed, 60);
  EXPECT_NEAR(luma_at(draw(), px), unshadowed, 3);
}

INSTANTIATE_TEST_SUITE_P(PerPixelAndPerVertex, LightKinds, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Dense" : "Boxes"; });

}  // namespace
