/*
 * Builds primitive meshes as triangle lists and answers questions about a mesh's bounds, contents
 * and size. Each builder fills one MeshSurface, then hands it to single_surface together with a
 * PrimitiveShape holding the parameters used, from which make_primitive_mesh can build the same
 * geometry again. Bounds and content hash are computed on first request and kept behind validity
 * flags, so vertex data changed later goes unnoticed until those flags are cleared.
 */
#include "engine/scene/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

namespace yt {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Appends four new vertices and two triangles, a b c and a c d, so several quads can share one
// surface. Corner a gets UV (0, 1) and d gets (0, 0), which puts v = 0 along the d-c edge.
void add_quad(MeshSurface& s, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  // a b c d counter-clockwise seen from the side the normal points to.
  const auto base = static_cast<std::uint32_t>(s.positions.size());
  // base had to be read before this insert: for a second quad it is 4, giving indices 4 5 6 and 4
  // 6 7.
  s.positions.insert(s.positions.end(), {a, b, c, d});
  s.normals.insert(s.normals.end(), {n, n, n, n});
  s.uvs.insert(s.uvs.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Keeps the shape beside the vertices, since the parameters can't be read back reliably from
// triangles.
std::shared_ptr<Mesh> single_surface(MeshSurface s, PrimitiveShape shape) {
  auto m = std::make_shared<Mesh>();
  m->surfaces.push_back(std::move(s));
  m->primitive = shape;
  return m;
}
}  // namespace

// A mesh without vertices yields a default Aabb, and that result is cached too.
Aabb Mesh::aabb() const {
  if (!aabb_valid_) {
    bool first = true;
    Aabb box;
    for (const auto& s : surfaces) {
      for (const auto& p : s.positions) {
        if (first) {
          // The first point seeds the box with zero size. Growing a default box instead could pull
          // in a point that isn't part of the mesh.
          box = {p, glm::vec3(0)};
          first = false;
        } else {
          box = box.expanded_to(p);
        }
      }
    }
    aabb_ = box;
    aabb_valid_ = true;
  }
  return aabb_;
}

namespace {
// Mixes an array into `h` a 32-bit word at a time (the arrays hold floats and integers).
template <class T>
void mix_words(std::uint64_t* h, const std::vector<T>& v) {
  static_assert(sizeof(T) % 4 == 0);
  // The word count is mixed in ahead of the data, so moving values from one array to the next
  // changes the hash even when the joined words are equal. Three vec3 positions count as 9 words.
  const size_t words = v.size() * sizeof(T) / 4;
  const auto* bytes = reinterpret_cast<const unsigned char*>(v.data());
  *h = (*h ^ words) * 0x100000001b3ull;
  for (size_t i = 0; i < words; ++i) {
    std::uint32_t w;
    // memcpy reads the raw bits without breaking aliasing rules. Comparison is therefore bitwise:
    // 0.0 and -0.0 hash differently.
    std::memcpy(&w, bytes + i * 4, 4);
    *h = (*h ^ w) * 0x100000001b3ull;
    *h ^= *h >> 29;
  }
}
}  // namespace

// Covers geometry only; the primitive shape doesn't enter the hash. Surface order and array order
// both affect the result.
std::uint64_t Mesh::content_hash() const {
  if (!content_valid_) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const auto& s : surfaces) {
      mix_words(&h, s.positions);
      mix_words(&h, s.normals);
      mix_words(&h, s.uvs);
      mix_words(&h, s.colors);
      mix_words(&h, s.indices);
    }
    content_ = h;
    content_valid_ = true;
  }
  return content_;
}

// Summed afresh on each call, so unlike the bounds and the hash it follows edits at once.
size_t Mesh::triangle_count() const {
  size_t n = 0;
  for (const auto& s : surfaces) n += s.triangle_count();
  return n;
}

// Gives each face its own four corners, 24 vertices in all, because a shared corner could hold
// only one normal and the edges would shade as if rounded.
std::shared_ptr<Mesh> make_box_mesh(glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  MeshSurface s;
  // +X, -X, +Y, -Y, +Z, -Z
  add_quad(s, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
  add_quad(s, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
  add_quad(s, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
  add_quad(s, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
  add_quad(s, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
  add_quad(s, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
  PrimitiveShape shape;
  shape.kind = PrimitiveShape::Kind::box;
  shape.size = size;
  return single_surface(std::move(s), shape);
}

std::shared_ptr<Mesh> make_cylinder_mesh(float top_radius, float bottom_radius, float height, int radial_segments,
                                         int rings) {
  // Fewer than three segments enclose no area, and zero rings would divide by zero when t is
  // computed.
  radial_segments = std::max(3, radial_segments);
  rings = std::max(1, rings);
  MeshSurface s;
  const float hh = height * 0.5f;
  // Side: rings+1 rows of radial_segments+1 vertices (the seam is duplicated for UVs).
  const float slope = (bottom_radius - top_radius) / std::max(height, 1e-6f);
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / rings;
    const float y = hh - t * height;
    // The radius runs linearly from top to bottom, so unequal radii make a cone. With height 2 and
    // 2 rings, the rows sit at y = 1, 0 and -1.
    const float radius = top_radius + (bottom_radius - top_radius) * t;
    for (int i = 0; i <= radial_segments; ++i) {
      const float u = static_cast<float>(i) / radial_segments;
      const float a = u * 2.0f * kPi;
      const float x = std::sin(a), z = std::cos(a);
      s.positions.push_back({x * radius, y, z * radius});
      // slope tilts the normal to stay perpendicular to the side. For top 0, bottom 1 and height 2
      // it is 0.5, and (1, 0.5) is at right angles to the side direction (1, -2).
      s.normals.push_back(glm::normalize(glm::vec3(x, slope, z)));
      s.uvs.push_back({u, t});
    }
  }
  const auto row = static_cast<std::uint32_t>(radial_segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int i = 0; i < radial_segments; ++i) {
      // a and b lie on the upper row, c and d right below them. With 8 segments a row holds 9
      // vertices, so the first cell is 0, 1, 9, 10.
      const std::uint32_t a = r * row + i, b = a + 1, c = a + row, d = c + 1;
      s.indices.insert(s.indices.end(), {a, c, d, a, d, b});
    }
  }
  // Caps.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? hh : -hh;
    const float radius = cap == 0 ? top_radius : bottom_radius;
    // A cone's tip needs no cap; its triangles would have no area.
    if (radius <= 0) continue;
    const glm::vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
    const auto centre = static_cast<std::uint32_t>(s.positions.size());
    // Caps get their own rim vertices, since the side's vertices carry outward normals and
    // different UVs.
    s.positions.push_back({0, y, 0});
    s.normals.push_back(n);
    s.uvs.push_back({0.5f, 0.5f});
    for (int i = 0; i <= radial_segments; ++i) {
      const float a = static_cast<float>(i) / radial_segments * 2.0f * kPi;
      const float x = std::sin(a), z = std::cos(a);
      s.positions.push_back({x * radius, y, z * radius});
      s.normals.push_back(n);
      s.uvs.push_back({0.5f + 0.5f * x, 0.5f + 0.5f * z});
    }
    for (int i = 0; i < radial_segments; ++i) {
      const std::uint32_t a = centre + 1 + i, b = a + 1;
      // The rim runs from +Z towards +X, counter-clockwise seen from above. The bottom cap swaps a
      // and b so that it faces down.
      if (cap == 0) s.indices.insert(s.indices.end(), {centre, a, b});
      else s.indices.insert(s.indices.end(), {centre, b, a});
    }
  }
  PrimitiveShape shape;
  shape.kind = PrimitiveShape::Kind::cylinder;
  shape.top_radius = top_radius;
  shape.bottom_radius = bottom_radius;
  shape.height = height;
  // Stores the clamped counts: a request for 1 segment is recorded as 3.
  shape.radial_segments = radial_segments;
  shape.rings = rings;
  return single_surface(std::move(s), shape);
}

std::shared_ptr<Mesh> make_sphere_mesh(float radius, float height, int radial_segments, int rings) {
  radial_segments = std::max(3, radial_segments);
  // With a single ring both pole tests below would drop their triangle and leave the surface
  // empty.
  rings = std::max(2, rings);
  MeshSurface s;
  const float hh = height * 0.5f;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / rings;
    const float phi = v * kPi;  // 0 at the top
    const float y = std::cos(phi), ring = std::sin(phi);
    for (int i = 0; i <= radial_segments; ++i) {
      const float u = static_cast<float>(i) / radial_segments;
      const float a = u * 2.0f * kPi;
      const glm::vec3 unit(std::sin(a) * ring, y, std::cos(a) * ring);
      // Height scales y separately from radius, so a true sphere needs height equal to twice the
      // radius.
      s.positions.push_back({unit.x * radius, unit.y * hh, unit.z * radius});
      // Normal of an ellipsoid: the unit direction scaled by the inverse radii.
      const glm::vec3 n(unit.x / std::max(radius, 1e-6f), unit.y / std::max(hh, 1e-6f), unit.z / std::max(radius, 1e-6f));
      s.normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0));
      s.uvs.push_back({u, v});
    }
  }
  const auto row = static_cast<std::uint32_t>(radial_segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int i = 0; i < radial_segments; ++i) {
      const std::uint32_t a = r * row + i, b = a + 1, c = a + row, d = c + 1;
      // At the top row a and b meet in the pole, and at the bottom row c and d do, so the triangle
      // using both is skipped. That leaves 2 * segments * (rings - 1) triangles: 48 for 8 segments
      // and 4 rings.
      if (r != 0) s.indices.insert(s.indices.end(), {a, c, b});
      if (r != rings - 1) s.indices.insert(s.indices.end(), {b, c, d});
    }
  }
  PrimitiveShape shape;
  shape.kind = PrimitiveShape::Kind::sphere;
  shape.radius = radius;
  shape.height = height;
  shape.radial_segments = radial_segments;
  shape.rings = rings;
  return single_surface(std::move(s), shape);
}

// Stands in the XY plane facing +Z, centred on the origin.
std::shared_ptr<Mesh> make_quad_mesh(glm::vec2 size) {
  const glm::vec2 h = size * 0.5f;
  MeshSurface s;
  add_quad(s, {-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, 1});
  PrimitiveShape shape;
  shape.kind = PrimitiveShape::Kind::quad;
  shape.size = glm::vec3(size, 0);
  return single_surface(std::move(s), shape);
}

// Lies flat facing +Y; size.y is the extent along Z.
std::shared_ptr<Mesh> make_plane_mesh(glm::vec2 size) {
  const glm::vec2 h = size * 0.5f;
  MeshSurface s;
  add_quad(s, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, {-h.x, 0, -h.y}, {0, 1, 0});
  PrimitiveShape shape;
  shape.kind = PrimitiveShape::Kind::plane;
  // Depth goes into z, which is where make_primitive_mesh reads it back.
  shape.size = glm::vec3(size.x, 0, size.y);
  return single_surface(std::move(s), shape);
}

// Kind none gives an empty mesh rather than null, so callers can use the result without a check.
std::shared_ptr<Mesh> make_primitive_mesh(const PrimitiveShape& p) {
  switch (p.kind) {
    case PrimitiveShape::Kind::box: return make_box_mesh(p.size);
    case PrimitiveShape::Kind::cylinder:
      return make_cylinder_mesh(p.top_radius, p.bottom_radius, p.height, p.radial_segments, p.rings);
    case PrimitiveShape::Kind::sphere: return make_sphere_mesh(p.radius, p.height, p.radial_segments, p.rings);
    case PrimitiveShape::Kind::quad: return make_quad_mesh({p.size.x, p.size.y});
    case PrimitiveShape::Kind::plane: return make_plane_mesh({p.size.x, p.size.z});
    case PrimitiveShape::Kind::none: break;
  }
  return std::make_shared<Mesh>();
}

}  // namespace yt
