#pragma once
// Geometry: a mesh is a list of surfaces, each a triangle list with its own material. Meshes
// are shared (shared_ptr) between instances; the renderer uploads each once and again only
// after `changed()` raised its version.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/color.h"
#include "engine/math/transform.h"
#include "engine/scene/material.h"

namespace yt {

struct MeshSurface {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // empty: flat normals are computed on upload
  std::vector<glm::vec2> uvs;      // empty: zero
  std::vector<Color> colors;       // empty: white; sRGB like every authored colour
  std::vector<std::uint32_t> indices;  // empty: positions form the triangles in order
  std::shared_ptr<Material> material;

  size_t triangle_count() const { return (indices.empty() ? positions.size() : indices.size()) / 3; }
};

// What a primitive mesh was made from, kept so that scenes can be written back.
struct PrimitiveShape {
  enum class Kind { none, box, cylinder, sphere, quad, plane };
  Kind kind = Kind::none;
  glm::vec3 size{1.0f};   // box size; quad/plane use x and y (quad) or x and z (plane)
  float top_radius = 0.5f;
  float bottom_radius = 0.5f;
  float radius = 0.5f;    // sphere
  float height = 1.0f;    // cylinder, sphere
  int radial_segments = 16;
  int rings = 8;
};

class Mesh {
 public:
  std::string name;
  std::vector<MeshSurface> surfaces;
  PrimitiveShape primitive;  // kind none for array meshes
  std::string source;        // the model file it was taken from, if any

  // Call after editing surfaces so the renderer uploads the mesh again.
  void changed() { ++version_; aabb_valid_ = false; content_valid_ = false; }
  std::uint64_t version() const { return version_; }
  Aabb aabb() const;
  // A hash of the surfaces' geometry (positions, normals, UVs, colours, indices; not the
  // materials): two meshes built alike from the same numbers have the same one, so what was
  // worked out for a room's mesh can be kept when the room is built again.
  std::uint64_t content_hash() const;
  size_t triangle_count() const;

 private:
  std::uint64_t version_ = 1;
  mutable bool aabb_valid_ = false;
  mutable Aabb aabb_;
  mutable bool content_valid_ = false;
  mutable std::uint64_t content_ = 0;
};

// Primitive makers. Boxes, cylinders and spheres are centred on the origin; a quad lies in
// the XY plane facing +Z, a plane in the XZ plane facing +Y. Each gives one surface with
// normals and UVs.
std::shared_ptr<Mesh> make_box_mesh(glm::vec3 size);
std::shared_ptr<Mesh> make_cylinder_mesh(float top_radius, float bottom_radius, float height,
                                         int radial_segments = 16, int rings = 1);
std::shared_ptr<Mesh> make_sphere_mesh(float radius, float height, int radial_segments = 16, int rings = 8);
std::shared_ptr<Mesh> make_quad_mesh(glm::vec2 size);
std::shared_ptr<Mesh> make_plane_mesh(glm::vec2 size);
std::shared_ptr<Mesh> make_primitive_mesh(const PrimitiveShape& shape);

}  // namespace yt
