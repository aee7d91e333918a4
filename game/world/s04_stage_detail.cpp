// The old room's detail: three worn posters on the back wall, the low pendant lamp over the
// sofa, loose papers and a folded cloth on the floor.
#include <glm/trigonometric.hpp>

#include "engine/scene/mesh.h"
#include "engine/scene/visual_instance.h"
#include "game/world/s04_stage.h"

namespace yt::game::S04Stage {
namespace {

// Rough and without specular, so these surfaces show no highlight. Each call makes a new material,
// so one item can be altered later without changing another of the same colour.
std::shared_ptr<StandardMaterial> detail_material(const char* colour) {
  auto m = std::make_shared<StandardMaterial>();
  m->albedo = Color::hex(colour);
  m->roughness = 1.0f;
  m->specular = 0.0f;
  return m;
}

// Hands back the pointer it was given, with its type kept, so that a rotation can be chained onto
// the call that adds the box.
template <class M>
M* unshadowed(M* m) {
  m->cast_shadow = false;
  return m;
}

// `tilt` is in radians and turns the whole poster; the ink is sized as fractions of `w` and `h`,
// so it scales with the paper. The small z offsets keep the layers apart: the paper's front lies
// at 0.006, while the upper shape spans 0.007 to 0.015 and the lower one 0.008 to 0.016, so no two
// faces share a plane and flicker.
void add_poster(Node3D& detail, const char* name, float w, float h, glm::vec3 at, float tilt, const char* paper,
                const char* ink) {
  auto* poster = detail.add<Node3D>(name);
  poster->set_position(at);
  poster->set_rotation_degrees({0, 0, glm::degrees(tilt)});
  unshadowed(add_box(*poster, {0, 0, 0}, {w, h, 0.012f}, detail_material(paper), "Paper"));
  auto ink_mat = detail_material(ink);
  unshadowed(add_box(*poster, {-0.13f * w, 0.13f * h, 0.011f}, {0.54f * w, 0.36f * h, 0.008f}, ink_mat, "BroadUpperShape"))
      ->set_rotation_degrees({0, 0, glm::degrees(-0.19f)});
  unshadowed(add_box(*poster, {0.12f * w, -0.23f * h, 0.012f}, {0.66f * w, 0.2f * h, 0.008f}, ink_mat, "BroadLowerShape"))
      ->set_rotation_degrees({0, 0, glm::degrees(0.13f)});
}

MeshInstance3D* add_disc(Node3D& detail, const char* name, float top, float bottom, float height, int sides, glm::vec3 at,
                         const char* colour) {
  auto* m = detail.add<MeshInstance3D>(name, make_cylinder_mesh(top, bottom, height, sides));
  m->material_override = detail_material(colour);
  m->set_position(at);
  return unshadowed(m);
}

}  // namespace

// A detail node left from an earlier call is removed first, so a repeated call replaces the set
// instead of doubling it.
void add_room_detail(Node3D& scene) {
  if (Node* old = scene.find_child("S04RoomDetail", false)) scene.remove_child(old);
  auto* detail = scene.add<Node3D>("S04RoomDetail");
  add_poster(*detail, "LeftPoster", 0.51f, 0.78f, {-2.68f, 1.9f, -3.131f}, -0.035f, "786d56", "454c43");
  add_poster(*detail, "MiddlePoster", 0.7f, 0.91f, {-1.8f, 2.14f, -3.1f}, 0.025f, "384849", "6a735c");
  add_poster(*detail, "SmallPoster", 0.57f, 0.73f, {-0.88f, 1.94f, -3.131f}, -0.025f, "57594b", "8c8468");
  // The lamp is laid out here at its unshifted place; the last loop moves it. The pieces overlap
  // in height so that no gap shows: the cord ends at 2.69, inside the shade, whose top is at
  // 2.715.
  add_disc(*detail, "LampCord", 0.012f, 0.012f, 0.44f, 8, {0.3f, 2.91f, -0.88f}, "352f29");
  add_disc(*detail, "LampShade", 0.24f, 0.58f, 0.31f, 12, {0.3f, 2.56f, -0.88f}, "8c6c45");
  add_disc(*detail, "LampLowerRim", 0.585f, 0.585f, 0.035f, 16, {0.3f, 2.397f, -0.88f}, "bb915b");
  auto* underside = add_disc(*detail, "LampWarmUnderside", 0.54f, 0.54f, 0.012f, 16, {0.3f, 2.375f, -0.88f}, "e0bc78");
  // Only this disc glows, because its material is shared with nothing else.
  if (auto* m = dynamic_cast<StandardMaterial*>(underside->material_override.get())) {
    m->emission_enabled = true;  // the lit inside of the shade
    m->emission = Color::hex("e0bc78");
    m->emission_energy = 0.6f;
  }
  const struct {
    const char* name;
    glm::vec3 size, at;
    float yaw;
    const char* colour;
  } floor_items[] = {{"FloorPaperA", {0.34f, 0.012f, 0.25f}, {-1.63f, 0.018f, -1.06f}, 0.28f, "9c9278"},
                     {"FloorPaperB", {0.23f, 0.012f, 0.18f}, {1.23f, 0.018f, -1.2f}, -0.35f, "9c9278"},
                     {"FoldedCloth", {0.41f, 0.1f, 0.3f}, {-2.6f, 0.055f, -0.83f}, -0.18f, "424c48"}};
  for (const auto& item : floor_items)
    unshadowed(add_box(*detail, item.at, item.size, detail_material(item.colour), item.name))
        ->set_rotation_degrees({0, glm::degrees(item.yaw), 0});
  // Every direct child whose name starts with "Lamp" is moved by one offset, which keeps the lamp
  // in one piece: the shade goes from (0.3, 2.56, -0.88) to (0.9, 1.76, 0.15). A new lamp part
  // needs that prefix to move along.
  for (auto& c : detail->children())
    if (auto* n = dynamic_cast<Node3D*>(c.get()); n && n->name().rfind("Lamp", 0) == 0)
      n->set_position(n->position() + glm::vec3(0.6f, -0.8f, 1.03f));
}

}  // namespace yt::game::S04Stage
