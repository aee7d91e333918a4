#pragma once
// Drawable 3D nodes: meshes, image quads and text labels share shadow casting and a local box.
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/mesh.h"
#include "engine/scene/node3d.h"

namespace yt {

class GeometryInstance3D : public Node3D {
 public:
  using Node3D::Node3D;
  const char* type_name() const override { return "GeometryInstance3D"; }
  virtual Aabb local_aabb() const = 0;

  bool cast_shadow = true;
};

class MeshInstance3D : public GeometryInstance3D {
 public:
  explicit MeshInstance3D(std::string name = {}, std::shared_ptr<Mesh> mesh = nullptr)
      : GeometryInstance3D(std::move(name)), mesh(std::move(mesh)) {}
  const char* type_name() const override { return "MeshInstance3D"; }
  Aabb local_aabb() const override { return mesh ? mesh->aabb() : Aabb{}; }

  // The material drawn on surface i: the instance override, else the per-surface override,
  // else the mesh surface's own material (may be null: the renderer then uses plain white).
  std::shared_ptr<Material> active_material(size_t surface) const;
  size_t surface_count() const { return mesh ? mesh->surfaces.size() : 0; }
  void set_surface_override(size_t surface, std::shared_ptr<Material> material);
  std::shared_ptr<Material> surface_override(size_t surface) const {
    return surface < surface_overrides.size() ? surface_overrides[surface] : nullptr;
  }

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material_override;
  std::vector<std::shared_ptr<Material>> surface_overrides;
  // Overrides that a change replaced, kept under the change's name so that it can put them
  // back (an entry may hold null: there was no override).
  std::map<std::string, std::shared_ptr<Material>> kept_overrides;
};

// Convenience for builders: a mesh node with a primitive mesh and a material override.
MeshInstance3D* add_box(Node& parent, glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material,
                        std::string name = {});
MeshInstance3D* add_cylinder(Node& parent, glm::vec3 position, float radius, float height,
                             std::shared_ptr<Material> material, int segments = 16, std::string name = {});
MeshInstance3D* add_sphere(Node& parent, glm::vec3 position, glm::vec3 diameters, std::shared_ptr<Material> material,
                           std::string name = {});

}  // namespace yt
