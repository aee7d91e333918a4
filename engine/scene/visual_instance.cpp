/*
 * Picks the material for each mesh surface and builds primitive mesh nodes under a parent. The
 * builders share one helper that sets material_override, which hides the per-surface overrides and
 * the mesh's own materials until it is cleared.
 */
#include "engine/scene/visual_instance.h"

namespace yt {

std::shared_ptr<Material> MeshInstance3D::active_material(size_t surface) const {
  if (material_override) return material_override;
  // A null slot counts as no override, so the lookup goes on to the mesh.
  if (auto o = surface_override(surface)) return o;
  if (mesh && surface < mesh->surfaces.size()) return mesh->surfaces[surface].material;
  return nullptr;
}

void MeshInstance3D::set_surface_override(size_t surface, std::shared_ptr<Material> material) {
  // Grows only as far as needed: setting surface 2 on an empty list makes three slots, the first
  // two null.
  if (surface_overrides.size() <= surface) surface_overrides.resize(surface + 1);
  surface_overrides[surface] = std::move(material);
}

namespace {
MeshInstance3D* add_mesh(Node& parent, glm::vec3 position, std::shared_ptr<Mesh> mesh,
                         std::shared_ptr<Material> material, std::string name) {
  auto* m = parent.add<MeshInstance3D>(std::move(name), std::move(mesh));
  m->material_override = std::move(material);
  m->set_position(position);
  return m;
}
}  // namespace

MeshInstance3D* add_box(Node& parent, glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material,
                        std::string name) {
  return add_mesh(parent, position, make_box_mesh(size), std::move(material), std::move(name));
}

MeshInstance3D* add_cylinder(Node& parent, glm::vec3 position, float radius, float height,
                             std::shared_ptr<Material> material, int segments, std::string name) {
  return add_mesh(parent, position, make_cylinder_mesh(radius, radius, height, segments), std::move(material),
                  std::move(name));
}

MeshInstance3D* add_sphere(Node& parent, glm::vec3 position, glm::vec3 diameters, std::shared_ptr<Material> material,
                           std::string name) {
  auto* m = add_mesh(parent, position, make_sphere_mesh(0.5f, 1.0f, 16, 8), std::move(material), std::move(name));
  // The mesh has diameter 1, so the scale is the size: diameters (2, 1, 2) give a flattened ball 2
  // wide and 1 high. Setting another scale later replaces that size.
  m->set_scale(diameters);
  return m;
}

}  // namespace yt
