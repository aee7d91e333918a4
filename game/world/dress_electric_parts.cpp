/*
 * Builds small mesh parts under a parent node and measures the result. Boxes and wires come from
 * the shared box and cylinder helpers, a wire being a cylinder turned onto the span between two
 * points, while rings are generated here vertex by vertex. The counting functions walk a whole
 * subtree, root included.
 */
#include "game/world/dress_electric_parts.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/scene/mesh.h"
#include "engine/scene/visual_instance.h"

namespace yt::game {

MeshInstance3D* add_part(Node3D& parent, const std::string& name, glm::vec3 position, glm::vec3 size,
                         std::shared_ptr<Material> material) {
  return add_box(parent, position, size, std::move(material), name);
}

// Returns null when the ends are less than 0.001 apart, since so short a span gives no reliable
// direction; callers must allow for that.
MeshInstance3D* add_wire(Node3D& parent, const std::string& name, glm::vec3 a, glm::vec3 b, float radius,
                         std::shared_ptr<Material> material, int sides) {
  const glm::vec3 d = b - a;
  const float length = glm::length(d);
  if (length < 0.001f) return nullptr;
  auto* wire = add_cylinder(parent, (a + b) * 0.5f, radius, length, std::move(material), sides, name);
  // Turn the cylinder's own axis (+Y) onto the span.
  const glm::vec3 y = d / length;
  // The helper must not be parallel to the span, or the cross product shrinks to zero and cannot
  // be normalised. A vertical wire, y = (0, 1, 0), therefore uses the x axis.
  const glm::vec3 helper = std::abs(y.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 x = glm::normalize(glm::cross(helper, y));
  const glm::vec3 z = glm::cross(x, y);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(x, 0);
  m[1] = glm::vec4(y, 0);
  m[2] = glm::vec4(z, 0);
  m[3] = glm::vec4((a + b) * 0.5f, 1);
  // Replaces the whole transform, which is why the midpoint is written into the matrix again.
  wire->set_transform(m);
  return wire;
}

// A torus lying flat in the xz plane around `position`. Inner 0.04 and outer 0.06 give a centre
// circle of radius 0.05 and a tube of radius 0.01.
MeshInstance3D* add_ring(Node3D& parent, const std::string& name, glm::vec3 position, float inner, float outer,
                         int segments, int sides, std::shared_ptr<Material> material) {
  const float major = (inner + outer) * 0.5f;
  const float minor = (outer - inner) * 0.5f;
  MeshSurface s;
  const float tau = 6.28318530718f;
  auto point = [&](int i, int j, glm::vec3* normal) {
    // The modulo makes the last step reuse the exact angle of the first, so the ring closes
    // without a gap from rounding.
    const float u = tau * static_cast<float>(i % segments) / static_cast<float>(segments);
    const float v = tau * static_cast<float>(j % sides) / static_cast<float>(sides);
    const glm::vec3 centre(major * std::cos(u), 0, major * std::sin(u));
    const glm::vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
    *normal = n;
    return centre + n * minor;
  };
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      glm::vec3 n[4];
      const glm::vec3 p00 = point(i, j, &n[0]), p10 = point(i + 1, j, &n[1]);
      const glm::vec3 p11 = point(i + 1, j + 1, &n[2]), p01 = point(i, j + 1, &n[3]);
      // Two triangles per patch, both split along p00-p11. The number beside each point picks its
      // normal, and the order sets the winding, so change the two together.
      for (auto [p, k] : {std::pair{p00, 0}, {p11, 2}, {p10, 1}, {p00, 0}, {p01, 3}, {p11, 2}}) {
        s.positions.push_back(p);
        s.normals.push_back(n[k]);
      }
    }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  mesh->surfaces.push_back(std::move(s));
  auto* ring = parent.add<MeshInstance3D>(name, mesh);
  ring->material_override = std::move(material);
  ring->set_position(position);
  return ring;
}

int count_meshes(Node& root) {
  int n = 0;
  root.visit([&](Node& node) { n += dynamic_cast<MeshInstance3D*>(&node) != nullptr; });
  return n;
}

// Counts per node: a mesh used by three nodes is counted three times. Nodes without a mesh add
// nothing here, though count_meshes includes them.
int count_triangles(Node& root) {
  int n = 0;
  root.visit([&](Node& node) {
    if (auto* mesh = dynamic_cast<MeshInstance3D*>(&node); mesh && mesh->mesh)
      n += static_cast<int>(mesh->mesh->triangle_count());
  });
  return n;
}

VariantArray number_list(glm::vec3 v) {
  return VariantArray{Variant(static_cast<double>(v.x)), Variant(static_cast<double>(v.y)),
                      Variant(static_cast<double>(v.z))};
}

}  // namespace yt::game
