#pragma once
// Low-poly shapes with flat normals, merged into one triangle list per model part.
#include <array>
#include <cstdint>
#include <vector>

namespace yt::models {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<std::array<float, 2>> uvs;  // filled by shapes that carry a picture (card faces)
  std::vector<std::uint32_t> indices;
  bool empty() const { return indices.empty(); }
};

// A rotation then a translation applied to a shape as it is added.
struct Place {
  Place() = default;
  Place(Vec3 position, Vec3 euler = {}) : at(position), euler_degrees(euler) {}
  Vec3 at;
  Vec3 euler_degrees;  // applied x, then y, then z
};

void add_box(Mesh& m, Vec3 size, Place p = {});
// A prism around the y axis: equal radii make a cylinder, a top radius of 0 a cone.
void add_cylinder(Mesh& m, float r_bottom, float r_top, float height, int sides, Place p = {});
// A flat slab whose outline is a rectangle with rounded corners, lying in the xz plane.
void add_rounded_slab(Mesh& m, float width, float depth, float thickness, float corner, int corner_steps, Place p = {});
// A ring of boxes in the xy plane (a torus seen low-poly): a strap loop, a key ring, a handle.
void add_ring(Mesh& m, float radius, float thickness, float width, int segments, float from_degrees, float to_degrees,
              Place p = {});
// A thin sheet of paper in the xz plane with its corners lifted by `curl` metres.
void add_sheet(Mesh& m, float width, float depth, float thickness, float curl, int cols, int rows, Place p = {});
// A single upward quad with texture coordinates, rounded corners: a card face template.
void add_face_quad(Mesh& m, float width, float depth, float corner, int corner_steps, Place p = {});

// Axis-aligned bounds of the positions.
void bounds(const Mesh& m, Vec3* lo, Vec3* hi);

}  // namespace yt::models
