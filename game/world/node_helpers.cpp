/*
 * Looks up typed nodes, reads vectors from metadata and changes placement or materials directly on
 * the tree it is given. Measuring and placing are linked: resting a node on a height first merges
 * the world boxes of its visible meshes, then shifts the node by the difference. No state is kept
 * between calls.
 */
#include "game/world/node_helpers.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/scene/visual_instance.h"

namespace yt::game {

Node3D* node3d_at(const Node* root, std::string_view path) {
  return root ? dynamic_cast<Node3D*>(root->get_node(path)) : nullptr;
}

glm::vec3 meta_vec3(const Node& node, const std::string& key, glm::vec3 fallback) {
  const Variant& v = node.meta(key);
  if (v.type() == Variant::Type::vec3) return v.as_vec3();
  // An array counts only with exactly three numbers, so two entries or one string among three give
  // the whole fallback, not a partly filled vector.
  const VariantArray& a = v.as_array();
  if (a.size() == 3 && a[0].is_number() && a[1].is_number() && a[2].is_number())
    return {static_cast<float>(a[0].as_double()), static_cast<float>(a[1].as_double()),
            static_cast<float>(a[2].as_double())};
  return fallback;
}

void hide_direct_geometry(Node& node) {
  for (auto& c : node.children())
    if (auto* g = dynamic_cast<GeometryInstance3D*>(c.get())) g->hide();
}

std::optional<Aabb> world_mesh_bounds(Node3D& root, bool visible_only) {
  std::optional<Aabb> box;
  root.visit([&](Node& n) {
    auto* m = dynamic_cast<MeshInstance3D*>(&n);
    if (!m || !m->mesh || m->mesh->surfaces.empty()) return;
    if (visible_only && !m->is_visible_in_tree()) return;
    const Aabb b = m->local_aabb().transformed(m->global_transform());
    box = box ? box->merged(b) : b;
  });
  return box;
}

void rest_lowest_point_at(Node3D& node, float y) {
  const auto box = world_mesh_bounds(node);
  if (!box) return;
  glm::vec3 p = node.global_position();
  // With y = 0.86 and a lowest point at 0.80, the node rises by 0.06.
  p.y += y - box->position.y;
  node.set_global_position(p);
}

float facing_degrees(glm::vec3 from, glm::vec3 to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

void nearest_materials(Node3D& model) {
  model.visit([](Node& n) {
    auto* m = dynamic_cast<MeshInstance3D*>(&n);
    if (!m) return;
    for (size_t i = 0; i < m->surface_count(); ++i) {
      auto active = m->active_material(i);
      auto copy = active ? active->duplicate() : std::make_shared<StandardMaterial>();
      if (auto* s = dynamic_cast<StandardMaterial*>(copy.get())) s->filter = Filter::nearest;
      m->set_surface_override(i, copy);
    }
    // Cleared only after the loop, since the active material read for each surface may come from
    // this override.
    m->material_override = nullptr;
  });
}

}  // namespace yt::game
