// An unchanged view keeps its last picture instead of drawing it again; any change that
// shapes the picture must draw it anew, exactly as a renderer that never kept anything would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/gl_renderer.h"
#include "engine/scene/lights.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "tests/support/headless.h"

namespace {

// Each call makes a new image object, so giving a sprite another one changes both the pointer and
// the pixels. The loop's 16 pixels must match the 4 x 4 size.
std::shared_ptr<const yt::Image> solid_image(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto img = std::make_shared<yt::Image>();
  img->width = img->height = 4;
  for (int i = 0; i < 16; ++i) img->rgba.insert(img->rgba.end(), {r, g, b, 255});
  return img;
}

// A small lit room: a floor, a box that casts a shadow, a sprite, an omni and a sun.
struct Room {
  // The nodes are added to this view, and the raw pointers below refer to them, so they are good
  // only as long as the room lives.
  yt::OffscreenView view{"View", {96, 64}};
  yt::Camera3D* camera = nullptr;
  yt::WorldEnvironment* env = nullptr;
  yt::MeshInstance3D* box = nullptr;
  // Shared with the box, so a case can edit the material in place without touching the node that
  // uses it.
  std::shared_ptr<yt::StandardMaterial> box_material;
  yt::OmniLight3D* bulb = nullptr;
  yt::DirectionalLight3D* sun = nullptr;
  yt::Sprite3D* sprite = nullptr;

  Room() {
    camera = view.add<yt::Camera3D>("Camera");
    camera->set_position({0, 2.5f, 4});
    camera->look_at({0, 0.3f, 0});
    // Adding a camera to the tree is followed by naming it as the one the view draws through.
    view.set_camera(camera);
    env = view.add<yt::WorldEnvironment>("Env");
    env->environment.background = yt::Color(0.1f, 0.1f, 0.2f);
    env->environment.ambient = yt::Color(1, 1, 1);
    env->environment.ambient_energy = 0.2f;
    env->environment.tonemap = yt::ToneMap::filmic;
    // The floor is 0.1 thick and centred at -0.05, so its top is at y = 0. The box, 1 high and
    // centred at 0.5, stands exactly on it.
    yt::add_box(view, {0, -0.05f, 0}, {8, 0.1f, 8}, yt::make_color_material(yt::Color(0.7f, 0.7f, 0.7f)));
    box_material = yt::make_color_material(yt::Color(0.8f, 0.2f, 0.2f), 0.5f);
    box = yt::add_box(view, {-0.6f, 0.5f, 0}, {0.8f, 1, 0.8f}, box_material);
    bulb = view.add<yt::OmniLight3D>("Bulb");
    bulb->set_position({1, 2, 1});
    bulb->range = 6;
    sun = view.add<yt::DirectionalLight3D>("Sun");
    sun->set_rotation_degrees({-50, 30, 0});
    sun->shadow = true;
    sprite = view.add<yt::Sprite3D>("Sprite");
    sprite->image = solid_image(40, 200, 60);
    sprite->look.pixel_size = 0.15f;
    sprite->set_position({1.2f, 0.6f, 0.5f});
  }
};

// Renders and then reads the pixels back, so tests compare the picture itself and not only the
// statistics. stats() tells about the latest render, so it has to be checked before the next call
// to this.
yt::Image draw(yt::GlRenderer& renderer, yt::OffscreenView& view) {
  renderer.render(view);
  return yt::read_view_image(renderer.view_texture(view));
}

class KeptPicture : public testing::Test {
 protected:
  void SetUp() override {
    app = yt::test::open_headless_app(320, 200);
    ASSERT_TRUE(app);
    renderer = std::make_unique<yt::GlRenderer>();
  }
  // The order of these two members matters: they are destroyed in reverse, so the renderer goes
  // while the app and its GL context still exist. SetUp creates them in the matching order.
  std::unique_ptr<yt::App> app;
  std::unique_ptr<yt::GlRenderer> renderer;
};

TEST_F(KeptPicture, AnUnchangedViewKeepsItsPicture) {
  Room room;
  const yt::Image first = draw(*renderer, room.view);
  EXPECT_FALSE(renderer->stats().picture_kept);
  const yt::Image second = draw(*renderer, room.view);
  EXPECT_TRUE(renderer->stats().picture_kept);
  // The comparison is byte for byte, with no tolerance: a kept picture has to be the same picture.
  EXPECT_EQ(second.rgba, first.rgba);
  EXPECT_GT(renderer->stats().triangles, 0u);  // still reports what the picture holds
}

// The text serves both as the failure message and, with its spaces replaced, as the name of the
// test.
struct Change {
  const char* what;
  std::function<void(Room&)> apply;
};

// Takes the app and renderer from KeptPicture and adds the change as parameter, so each change
// runs as a test with its own room and renderer.
class KeptPictureChange : public KeptPicture, public testing::WithParamInterface<Change> {};

// After each change the kept renderer draws again, and its picture is the one a fresh
// renderer draws of the changed room (a stale picture would differ from it).
TEST_P(KeptPictureChange, DrawsAgainAndMatchesAFreshRenderer) {
  Room room;
  const yt::Image before = draw(*renderer, room.view);
  // The second draw brings the renderer to the state of keeping its picture. Without the assertion
  // after it, a renderer that never keeps anything would pass the rest.
  draw(*renderer, room.view);
  ASSERT_TRUE(renderer->stats().picture_kept);
  GetParam().apply(room);
  const yt::Image after = draw(*renderer, room.view);
  EXPECT_FALSE(renderer->stats().picture_kept) << GetParam().what;
  // A change that leaves the pixels alone would prove nothing, since a stale picture would then
  // match the fresh one too. A new case must therefore show within the 96 x 64 view.
  EXPECT_NE(after.rgba, before.rgba) << GetParam().what << " should change the picture";
  // Created after the change, this renderer has no earlier picture, map or upload to fall back on.
  // What it draws can come only from the room as it is now.
  yt::GlRenderer fresh;
  const yt::Image expected = draw(fresh, room.view);
  EXPECT_EQ(after.rgba, expected.rgba) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptPictureChange,
    testing::Values(
        Change{"camera turns", [](Room& r) { r.camera->set_rotation_degrees(r.camera->rotation_degrees() + glm::vec3(0, 4, 0)); }},
        Change{"box moves", [](Room& r) { r.box->set_position({0.2f, 0.5f, 0}); }},
        Change{"box hidden", [](Room& r) { r.box->set_visible(false); }},
        Change{"material colour edited in place", [](Room& r) { r.box_material->albedo = yt::Color(0.1f, 0.3f, 0.9f); }},
        Change{"material replaced", [](Room& r) { r.box->material_override = yt::make_color_material(yt::Color(0.9f, 0.9f, 0.1f)); }},
        Change{"material becomes unshaded", [](Room& r) { r.box_material->shading = yt::Shading::unshaded; }},
        Change{"light dims", [](Room& r) { r.bulb->energy = 0.3f; }},
        Change{"light colour", [](Room& r) { r.bulb->color = yt::Color(0.2f, 0.4f, 1.0f); }},
        Change{"sun turns", [](Room& r) { r.sun->set_rotation_degrees({-70, -40, 0}); }},
        Change{"sun loses its shadow", [](Room& r) { r.sun->shadow = false; }},
        Change{"ambient", [](Room& r) { r.env->environment.ambient_energy = 0.6f; }},
        Change{"background", [](Room& r) { r.env->environment.background = yt::Color(0.5f, 0.1f, 0.1f); }},
        Change{"exposure", [](Room& r) { r.env->environment.exposure = 1.8f; }},
        Change{"mesh edited", [](Room& r) {
          // The box gets a copy of its mesh, so this case changes which mesh object the node
          // points to as well as the positions.
          auto mesh = std::make_shared<yt::Mesh>(*r.box->mesh);
          r.box->mesh = mesh;
          for (glm::vec3& p : mesh->surfaces[0].positions) p.y *= 0.5f;
          // Called after the last position is written, so the mesh is marked as changed with its
          // final data in place.
          mesh->changed();
        }},
        Change{"mesh edited in place", [](Room& r) {
          // The node keeps the same mesh object here, so comparing pointers could not reveal the
          // edit; changed() is what announces it.
          yt::Mesh& mesh = *r.box->mesh;
          for (glm::vec3& p : mesh.surfaces[0].positions) p.x *= 0.5f;
          mesh.changed();
        }},
        Change{"sprite shows another image", [](Room& r) { r.sprite->image = solid_image(230, 230, 20); }},
        Change{"sprite tinted", [](Room& r) { r.sprite->look.modulate = yt::Color(0.2f, 0.2f, 1.0f); }}),
    [](const testing::TestParamInfo<Change>& info) {
      // gtest accepts only letters, digits and underscores in these names, so "box moves" becomes
      // "box_moves". Two texts that differ only in other characters would collide, and names
      // within a suite must be unique.
      std::string name = info.param.what;
      // The cast to unsigned char is needed because isalnum is undefined for negative values other
      // than EOF, which a plain char can hold.
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(KeptPicture, ANewSizeDrawsAgain) {
  Room room;
  draw(*renderer, room.view);
  // Both sides are halved, from 96 x 64, so the aspect ratio stays the same and the resolution
  // alone has to cause the new draw.
  room.view.set_size({48, 32});
  const yt::Image img = draw(*renderer, room.view);
  EXPECT_FALSE(renderer->stats().picture_kept);
  EXPECT_EQ(img.width, 48);
}

TEST_F(KeptPicture, MarkingShadowsDirtyDrawsAgain) {
  Room room;
  draw(*renderer, room.view);
  // Nothing in the room changes, so this request alone must stop the renderer from keeping the
  // picture.
  renderer->mark_shadows_dirty();
  draw(*renderer, room.view);
  EXPECT_FALSE(renderer->stats().picture_kept);
  // The one map is that of the sun, the light whose shadow the room turns on.
  EXPECT_EQ(renderer->stats().shadow_maps_rendered, 1);
}

// Two views through one renderer keep a picture each.
TEST_F(KeptPicture, EachViewKeepsItsOwn) {
  Room a, b;
  // The box is moved so that the two pictures differ; with identical rooms, handing out the wrong
  // view's picture would go unnoticed.
  b.box->set_position({0.5f, 0.5f, 0.3f});
  const yt::Image first_a = draw(*renderer, a.view);
  const yt::Image first_b = draw(*renderer, b.view);
  // Uploads for one view may make the other draw once more (never less); then both keep.
  draw(*renderer, a.view);
  // After this round neither view has uploads outstanding, so the draws below are expected to be
  // kept.
  draw(*renderer, b.view);
  EXPECT_NE(first_a.rgba, first_b.rgba);
  // Drawing b came in between, so this fails if the renderer holds a single picture for all views.
  // The flag is read straight after, before the draw of b replaces the statistics.
  EXPECT_EQ(draw(*renderer, a.view).rgba, first_a.rgba);
  EXPECT_TRUE(renderer->stats().picture_kept);
  EXPECT_EQ(draw(*renderer, b.view).rgba, first_b.rgba);
  EXPECT_TRUE(renderer->stats().picture_kept);
}

}  // namespace
