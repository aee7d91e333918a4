#include "game/world/bed_visual.h"

#include <cmath>
#include <optional>

#include "engine/scene/mesh.h"
#include "engine/scene/visual_instance.h"
#include "game/world/node_helpers.h"

namespace yt::game::BedVisual {
namespace {

std::shared_ptr<StandardMaterial> cloth(const char* colour) {
  auto m = std::make_shared<StandardMaterial>();
  m->albedo = Color::hex(colour);
  m->roughness = 1.0f;
  m->specular = 0.0f;
  return m;
}

// Metres of the bed in its own space: the pillow end at +z (under the eye), the foot at -z.
constexpr float kHalfWidth = 0.75f;
constexpr float kMattressTop = 0.55f;
constexpr float kFloorY = 0.0f;
constexpr float kRugGap = 0.05f;
// The hinge knuckles keep the leaf this far off its post.
constexpr float kHingeGap = 0.003f;

Aabb world_box(const MeshInstance3D& mesh) { return mesh.local_aabb().transformed(mesh.global_transform()); }

// The open leaf turns about the hinge side of its doorway, whose posts stand square to the world
// axes. The leaf's own frame is the closed door's (its width along x, its faces along z, its
// origin the pivot), its yaw opens it. The axis
// stands at the face of the hinge post towards the opening, on the face of the frame that the leaf
// swings towards; the leaf's hinge edge is the end of its slab nearer its origin, and on that edge
// its face on the swing side stays on the axis. Everything on the leaf (its hardware included)
// moves with it; only the leaf's position changes.
void fit_door(Node3D& scene) {
  Node3D* leaf = node3d_at(&scene, "Geometry/Doorway/OpenLeaf");
  auto* slab = leaf ? dynamic_cast<MeshInstance3D*>(leaf->get_node("Leaf")) : nullptr;
  auto* left = dynamic_cast<MeshInstance3D*>(scene.get_node("Geometry/Doorway/FrameLeft"));
  auto* right = dynamic_cast<MeshInstance3D*>(scene.get_node("Geometry/Doorway/FrameRight"));
  if (!slab || !left || !right) return;
  const Aabb in_leaf = slab->local_aabb().transformed(slab->transform());
  const bool hinge_at_max_x = std::abs(in_leaf.end().x) <= std::abs(in_leaf.position.x);
  const float hinge_x = hinge_at_max_x ? in_leaf.end().x : in_leaf.position.x;
  const float free_x = hinge_at_max_x ? in_leaf.position.x : in_leaf.end().x;
  const float mid_z = in_leaf.center().z;
  const glm::mat4& to_world = leaf->global_transform();
  const glm::vec3 hinge_edge = glm::vec3(to_world * glm::vec4(hinge_x, 0, mid_z, 1));
  const glm::vec3 free_edge = glm::vec3(to_world * glm::vec4(free_x, 0, mid_z, 1));

  const Aabb left_post = world_box(*left), right_post = world_box(*right);
  const bool hinge_on_right =
      std::abs(hinge_edge.x - right_post.center().x) <= std::abs(hinge_edge.x - left_post.center().x);
  const Aabb& post = hinge_on_right ? right_post : left_post;
  const bool swings_to_plus_z = free_edge.z > post.center().z;
  const glm::vec3 axis(hinge_on_right ? post.position.x - kHingeGap : post.end().x + kHingeGap, 0.0f,
                       swings_to_plus_z ? post.end().z : post.position.z);

  // The closed leaf's +z face looks the way its parent's +z does.
  const glm::vec3 closed_plus_z = glm::vec3(leaf->parent_global_transform() * glm::vec4(0, 0, 1, 0));
  const bool swing_face_is_plus_z = (closed_plus_z.z > 0.0f) == swings_to_plus_z;
  const float face_z = swing_face_is_plus_z ? in_leaf.end().z : in_leaf.position.z;
  const glm::vec3 corner = glm::vec3(to_world * glm::vec4(hinge_x, 0, face_z, 1));
  glm::vec3 pivot = leaf->global_position() + (axis - corner);
  pivot.y = leaf->global_position().y;
  leaf->set_global_position(pivot);
}

// The quilt with its folds, the turned-back edge, the pillow's corner, the footboard.
void dress_bed(Node3D& scene) {
  Node3D* bed = node3d_at(&scene, "Geometry/Bed");
  if (!bed) return;
  for (const char* old : {"BedDressing", "BodyQuilt"})
    if (Node* n = bed->find_child(old, false)) bed->remove_child(n);
  auto* dressing = bed->add<Node3D>("BedDressing");
  const float length = static_cast<float>(bed->meta("length").as_double(2.1));
  const float foot = -length * 0.5f;
  const auto quilt = cloth("3a4862");
  const auto fold = cloth("4a5a78");
  const auto sheet = cloth("b9b4a4");
  const auto pillow = cloth("c9c3b0");

  // The quilt covers the player from the chest down: lowest under the eye, a low rise over the
  // knees, then falling over the foot of the mattress. Its body is the bed's own "BodyQuilt", the
  // fabric that the room's surface passes weave.
  auto* q = add_box(*bed, {0, kMattressTop + 0.06f, foot + length * 0.42f}, {kHalfWidth * 2 + 0.06f, 0.12f, length * 0.84f}, quilt, "BodyQuilt");
  q->cast_shadow = false;
  add_box(*dressing, {0, kMattressTop - 0.1f, foot - 0.01f}, {kHalfWidth * 2 + 0.06f, 0.3f, 0.03f}, quilt, "QuiltOverhang");
  const struct {
    float x, z, yaw, width, depth;
    const char* name;
  } folds[] = {{-0.2f, foot + 0.55f, -12.0f, 1.3f, 0.26f, "FoldKnees"},
               {0.18f, foot + 1.0f, 16.0f, 1.25f, 0.3f, "FoldMiddle"},
               {-0.08f, foot + 1.45f, -9.0f, 1.4f, 0.28f, "FoldChest"}};
  for (const auto& f : folds)
    add_box(*dressing, {f.x, kMattressTop + 0.135f, f.z}, {f.width, 0.035f, f.depth}, fold, f.name)
        ->set_rotation_degrees({0, f.yaw, 0});
  add_box(*dressing, {0, kMattressTop + 0.125f, foot + length * 0.84f}, {kHalfWidth * 2 + 0.02f, 0.03f, 0.2f}, sheet, "TurnedBackSheet");
  add_box(*dressing, {-0.55f, kMattressTop + 0.1f, foot + length - 0.15f}, {0.5f, 0.14f, 0.3f}, pillow, "PillowCorner");
  add_box(*dressing, {0, 0.24f, foot - 0.06f}, {kHalfWidth * 2 + 0.12f, 0.48f, 0.06f}, cloth("3a2e25"), "Footboard");
}

}  // namespace

void apply(Node3D& scene) {
  dress_bed(scene);
  fit_door(scene);
}

void fit_accessories(Node3D& scene) {
  Node3D* rug = node3d_at(&scene, "Geometry/BedsideRug");
  Node3D* bed = node3d_at(&scene, "Geometry/Bed");
  if (!rug || !bed) return;
  // Flat on the floor, and beside the bed rather than under it: its fringe included, the rug
  // starts a hand's width past the bed's widest part.
  rest_lowest_point_at(*rug, kFloorY);
  const std::optional<Aabb> rug_box = world_mesh_bounds(*rug);
  const std::optional<Aabb> bed_box = world_mesh_bounds(*bed);
  if (!rug_box || !bed_box) return;
  const float overlap = bed_box->end().x + kRugGap - rug_box->position.x;
  if (overlap > 0.0f) rug->set_global_position(rug->global_position() + glm::vec3(overlap, 0.0f, 0.0f));
}

}  // namespace yt::game::BedVisual
