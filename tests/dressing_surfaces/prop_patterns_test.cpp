// Prop patterns: which parts of a prop get the painted overlay and which keep their material.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screen_pass.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/lights.h"
#include "engine/scene/offscreen_view.h"
#include "game/world/dress_patterns_props.h"
#include "game/world/world.h"
#include "tests/dressing_surfaces/scene_builder.h"
#include "tests/support/headless.h"
#include "tests/support/pixel_probe.h"

namespace yt::test {
namespace {

using game::PropPatterns::apply;
using game::PropPatterns::excluded_part;

// Neither the path nor the role settles a case alone. "Wallet/Lining" is excluded with role 5 but
// not with role 0, while "Face/HourHand" and "Strap" share role 7 and differ by path. The word
// "Screen" in a name is not enough either: "ShellNoScreen" and "WithoutScreen" both stay in.
TEST(PropPatternParts, ExcludedPartsByPathAndRole) {
  struct Case {
    const char* path;
    int role;
    bool phone_shell;
    bool excluded;
  } cases[] = {
      {"Body/Screen", 4, false, true},          {"PhoneShellV3Visual/ShellNoScreen", 4, true, false},
      {"Shell/WithoutScreen", 1, false, false}, {"Front/Button_A", 1, false, true},
      {"Wallet/Lining", 5, false, true},        {"Wallet/Lining", 0, false, false},
      {"Wallet/CashNote", 5, false, true},      {"Face/HourHand", 7, false, true},
      {"Strap", 7, false, false},               {"Inner/Pocket", 5, false, true},
  };
  for (const Case& c : cases) EXPECT_EQ(excluded_part(c.path, c.role, c.phone_shell), c.excluded) << c.path;
}

// A hand-made S00 with an empty Room node, so that the audits list nothing but the props a test
// adds.
class PropPatterns : public ::testing::Test {
 protected:
  void SetUp() override {
    world.scene_id = "S00";
    world.room = world.add<Node3D>("Room");
  }
  // A prop has to be in both places: in the tree under Room and in world.props under its id.
  Node3D* add_prop(const std::string& id) {
    auto* p = world.room->add<Node3D>(id);
    world.props[id] = p;
    return p;
  }
  game::Room world{ResourceRoots::standard()};
};

TEST_F(PropPatterns, PhoneShellPatternedScreenAndButtonsKeepTheirMaterials) {
  Node3D* phone = add_prop("phone");
  auto* shell_root = phone->add<Node3D>("PhoneShellV3Visual");
  auto shell_material = plain(Color::hex("202428"));
  MeshInstance3D* shell = add_mesh_at(*shell_root, "Shell", shell_material, {0.07f, 0.01f, 0.15f});
  auto screen_material = plain(Color::hex("101010"));
  MeshInstance3D* screen = add_mesh_at(*shell_root, "Screen", screen_material, {0.06f, 0.001f, 0.13f});
  add_mesh_at(*shell_root, "SideButton", plain(Color::hex("303030")), {0.002f, 0.004f, 0.02f});
  auto glow = plain(Color::hex("ffffff"));
  // Emission alone makes this part unfit for the overlay, although its name and place are no
  // different from those of a part that would be patterned.
  glow->emission_enabled = true;
  add_mesh_at(*shell_root, "Lamp", glow, {0.01f, 0.01f, 0.01f});

  const Variant audit = apply(world);
  // Of the four meshes only the shell is a hit. The screen and the side button appear in neither
  // list, since parts excluded by name are passed over without an entry; the lamp is the single
  // skip recorded below.
  ASSERT_EQ(audit["hits"].as_array().size(), 1u) << audit.to_json().dump();
  EXPECT_EQ(audit["hits"].as_array()[0]["role"].as_int(), 4);
  EXPECT_TRUE(shell->meta("prop_patterns_v1").as_bool());
  auto patched = std::dynamic_pointer_cast<StandardMaterial>(shell->active_material(0));
  ASSERT_NE(patched, nullptr);
  // The overlay hangs on the next_pass of a new material, not on the authored one. Another mesh
  // could share the authored material and would otherwise be patterned along with this one.
  EXPECT_NE(patched, shell_material);
  ASSERT_NE(std::dynamic_pointer_cast<ShaderMaterial>(patched->next_pass), nullptr);
  EXPECT_EQ(shell_material->next_pass, nullptr) << "the authored material is not changed";
  EXPECT_EQ(screen->active_material(0), screen_material);
  ASSERT_EQ(audit["skips"].as_array().size(), 1u);
  EXPECT_EQ(audit["skips"].as_array()[0]["reason"].as_string(), "custom shader/emissive material preserved");
  // A second call returns the stored audit and patterns nothing twice.
  EXPECT_EQ(apply(world), audit);
  EXPECT_EQ(shell->active_material(0), patched);
}

TEST_F(PropPatterns, AControllerDrawnIntoAFigureIsLeftAlone) {
  Node3D* controller = add_prop("controller");
  // The mark on the prop root rules out the whole prop, and the audit says so with one skip for
  // it.
  controller->set_meta("drawn_in_actor_sprite", true);
  auto material = plain(Color::hex("303030"));
  MeshInstance3D* body = add_mesh_at(*controller, "ControllerV1Visual/Body", material, {0.15f, 0.04f, 0.1f});
  const Variant audit = apply(world);
  EXPECT_TRUE(audit["hits"].as_array().empty());
  ASSERT_EQ(audit["skips"].as_array().size(), 1u);
  EXPECT_EQ(audit["skips"].as_array()[0]["reason"].as_string(), "controller is in locked actor sprite");
  EXPECT_EQ(body->active_material(0), material);
}

// The card tin's screw heads drawn on its front: a tin twice as large, seen from twice as far,
// fills the same part of the picture, but its screws keep their size in metres, so they cover
// a quarter of the pixels.
TEST_F(PropPatterns, ScrewHeadsKeepTheirSizeInMetresOnAScaledModel) {
  // The headless app comes first because the renderer needs its GL context.
  auto app = open_headless_app(320, 320);
  ASSERT_TRUE(app);
  Node3D* cards = add_prop("cards");
  auto grey = plain(Color(0.4f, 0.4f, 0.4f));
  grey->shading = Shading::unshaded;
  MeshInstance3D* body = add_mesh_at(*cards, "Body", grey, glm::vec3(0.1f));
  apply(world);
  // This material was made for the tin of 0.1 m and is put unchanged on the boxes drawn below. Any
  // difference between the two pictures therefore comes from the scale of the node, not from a
  // second run of the pass.
  const std::shared_ptr<Material> patched = body->active_material(0);
  ASSERT_NE(patched, grey);

  GlRenderer renderer;
  // Pixels of the front face clearly brighter than the plain tin, away from the band across
  // its middle: the screw heads.
  auto screw_pixels = [&](float scale) {
    OffscreenView view("View", {320, 320});
    auto* camera = view.add<Camera3D>("Camera");
    camera->fov_degrees = 60.0f;
    camera->near = 0.01f;
    // At scale 1 the front face is at 0.05 and the camera at 0.149, a distance of 0.099; at scale
    // 2 they are at 0.1 and 0.298, a distance of 0.198. With 60 degrees of view the face covers
    // about 280 of the 320 pixels both times.
    camera->set_position({0.0f, 0.0f, 0.149f * scale});
    view.set_camera(camera);
    view.add<WorldEnvironment>("Env")->environment.background = Color(0, 0, 0);
    MeshInstance3D* tin = add_box(view, {0.0f, 0.0f, 0.0f}, glm::vec3(0.1f), patched);
    tin->set_scale(glm::vec3(scale));
    renderer.render(view);
    const Image image = read_view_image(renderer.view_texture(view));
    // A point on the face above the band serves as the plain colour. The black background can
    // never pass the threshold of 12 above it, so only marks on the tin are counted.
    const int plain_luma = probe_pixel(image, 160, 100).luma();
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
      if (std::abs(y - 160) < 24) continue;  // the band
      for (int x = 0; x < image.width; ++x) count += probe_pixel(image, x, y).luma() > plain_luma + 12;
    }
    return count;
  };
  const int small = screw_pixels(1.0f), large = screw_pixels(2.0f);
  // A minimum count keeps the ratio from being judged on a few stray pixels. The ideal ratio is a
  // quarter, and the bounds leave a factor of two on either side: with 400 pixels at 1x, about 100
  // are expected at 2x and 51 to 199 pass. Screws that grew with the tin would give about 400
  // again.
  ASSERT_GT(small, 200) << "no screw heads drawn on the tin";
  EXPECT_LT(large, small / 2) << "screws grew with the tin: " << small << " pixels at 1x, " << large << " at 2x";
  EXPECT_GT(large, small / 8);
}

}  // namespace
}  // namespace yt::test
