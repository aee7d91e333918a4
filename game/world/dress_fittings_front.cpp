/*
 * Refits the packing table to a fixed depth and moves what belongs to it. The world box of the
 * table top is measured first, and its near and far edges in world z then drive each later move:
 * table, legs, items, wallet and chair. Those measurements must come before the table moves, or
 * the items would be scaled from the wrong edge. The result is an audit of the edges and of the
 * chair's shift.
 */
#include "game/world/dress_fittings_front.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/scene/mesh.h"
#include "engine/scene/visual_instance.h"
#include "game/world/node_helpers.h"

namespace yt::game::FrontFit {
namespace {

Aabb world_box(const MeshInstance3D& mesh) { return mesh.local_aabb().transformed(mesh.global_transform()); }

// The same box mesh `depth` deep (its own z), keeping its material.
void set_box_depth(MeshInstance3D* mesh, float depth) {
  // The old mesh is left untouched, so anything else holding it keeps its size. The new box takes
  // the material of surface 0.
  if (!mesh || !mesh->mesh) return;
  glm::vec3 size = mesh->mesh->aabb().size;
  size.z = depth;
  auto box = make_box_mesh(size);
  if (!mesh->mesh->surfaces.empty()) box->surfaces[0].material = mesh->mesh->surfaces[0].material;
  mesh->mesh = box;
}

void set_global_z(Node3D* node, float z) {
  if (!node) return;
  glm::vec3 p = node->global_position();
  p.z = z;
  node->set_global_position(p);
}

}  // namespace

VariantDict apply(Node3D& scene) {
  VariantDict audit;
  Node3D* table = node3d_at(&scene, "Geometry/PackingTable");
  auto* top = table ? dynamic_cast<MeshInstance3D*>(table->get_node("Top")) : nullptr;
  if (!top || !top->mesh) {
    audit["ok"] = false;
    audit["missing"] = VariantArray{Variant("Geometry/PackingTable/Top")};
    return audit;
  }
  // Larger z is nearer, so the box's end is the near edge.
  const Aabb old_box = world_box(*top);
  const float near_z = old_box.end().z;
  const float old_depth = old_box.size.z;
  const float ratio = old_depth > 0 ? TABLE_DEPTH / old_depth : 1.0f;
  const float far_z = near_z - TABLE_DEPTH;

  // Shrinking about the centre would pull the near edge back, so the table moves forward by half
  // the lost depth. A 1.25 m top shifts by 0.625 - 0.475 = 0.15 m.
  table->set_position(table->position() + glm::vec3(0, 0, old_depth * 0.5f - TABLE_DEPTH * 0.5f));
  set_box_depth(top, TABLE_DEPTH);
  set_box_depth(dynamic_cast<MeshInstance3D*>(table->get_node("Apron")), 0.75f);
  // The sign of the old z is kept, so front legs stay in front and back legs behind.
  for (const char* leg : {"LegLF", "LegLB", "LegRF", "LegRB"})
    if (Node3D* l = node3d_at(table, leg)) l->set_position({l->position().x, l->position().y, std::copysign(0.305f, l->position().z)});

  // Distances from the near edge shrink by the same ratio: on a 1.25 m top (ratio 0.76) an item
  // 0.5 m in ends up 0.38 m in.
  for (const char* path : {"Geometry/PlayerWallet", "Geometry/PackingItems", "Anchors/Interactions/Wallet",
                           "Anchors/Props/PackingItems", "Anchors/Hands/PlayerNearWallet"})
    if (Node3D* n = node3d_at(&scene, path)) set_global_z(n, near_z + (n->global_position().z - near_z) * ratio);
  // These run after the loop because they replace its scaled z for the three wallet nodes.
  set_global_z(node3d_at(&scene, "Geometry/PlayerWallet"), far_z + 0.1f);
  set_global_z(node3d_at(&scene, "Anchors/Interactions/Wallet"), far_z + 0.1f);
  set_global_z(node3d_at(&scene, "Anchors/Hands/PlayerNearWallet"), far_z + 0.26f);

  float delta = 0.0f;
  Node3D* chair = node3d_at(&scene, "Geometry/Seating/SuQingChair");
  auto* seat = chair ? dynamic_cast<MeshInstance3D*>(chair->get_node("Seat")) : nullptr;
  if (seat) {
    // With the far edge at 0.05 and the seat's front at -0.20, the target is 0.13 and the shift
    // 0.33. The actor's anchor takes the same shift to stay on the seat.
    delta = (far_z + 0.08f) - world_box(*seat).end().z;
    chair->set_global_position(chair->global_position() + glm::vec3(0, 0, delta));
    if (Node3D* actor = node3d_at(&scene, "Anchors/Actors/SuQing"))
      actor->set_global_position(actor->global_position() + glm::vec3(0, 0, delta));
  }
  audit["ok"] = true;
  audit["old_table_depth_m"] = static_cast<double>(old_depth);
  audit["new_table_depth_m"] = static_cast<double>(TABLE_DEPTH);
  audit["near_table_edge_z"] = static_cast<double>(near_z);
  audit["far_table_edge_z"] = static_cast<double>(far_z);
  audit["chair_and_actor_delta_z"] = static_cast<double>(delta);
  audit["character_scale_changed"] = false;
  audit["camera_changed"] = false;
  return audit;
}

}  // namespace yt::game::FrontFit
