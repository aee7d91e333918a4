/*
 * Turns shape dimensions into flat-shaded triangles appended to the caller's mesh. Each solid is
 * laid out around its own origin as polygons, which Builder::face turns outward and splits into
 * triangles; Builder::into then rotates, moves and appends the result. Because appending shifts
 * the indices past the vertices already there, several shapes can share one mesh. Rings are
 * assembled from placed boxes, while sheets and card faces state their outward directions
 * themselves. Texture coordinates stay in step with positions only if every shape in a mesh
 * carries them.
 */
#include "tools/models/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace yt::models {

namespace {

constexpr float kPi = 3.14159265358979f;

Vec3 sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 scale(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero-length vector becomes +y instead of dividing by zero, so degenerate faces still get a
// finite normal.
Vec3 normalised(Vec3 a) {
  const float len = std::sqrt(dot(a, a));
  return len > 0 ? scale(a, 1 / len) : Vec3{0, 1, 0};
}

// The order x, y, z is fixed, and changing it would turn shapes with two angles differently. With
// 90 about x, (0, 1, 0) becomes (0, 0, 1), which is how an upright cylinder is laid along z.
Vec3 rotate(Vec3 v, Vec3 euler_degrees) {
  const float rx = euler_degrees.x * kPi / 180, ry = euler_degrees.y * kPi / 180, rz = euler_degrees.z * kPi / 180;
  Vec3 a{v.x, v.y * std::cos(rx) - v.z * std::sin(rx), v.y * std::sin(rx) + v.z * std::cos(rx)};
  Vec3 b{a.x * std::cos(ry) + a.z * std::sin(ry), a.y, -a.x * std::sin(ry) + a.z * std::cos(ry)};
  return {b.x * std::cos(rz) - b.y * std::sin(rz), b.x * std::sin(rz) + b.y * std::cos(rz), b.z};
}

// Collects the faces of one shape in its own space, then places them into the mesh.
struct Builder {
  Mesh local;
  Vec3 centre;  // faces are turned to point away from it (all shapes here are convex)
  // When false, face() uses its outward argument. The centre test fails on a curled sheet, whose
  // sloping corners can face the wrong way, and on a flat face that passes through the centre.
  bool orient = true;

  // Points must run round the perimeter of a convex polygon, in either direction, and the first
  // three must not lie on one line, since they give the normal. Vertices are not shared between
  // faces, which keeps the shading flat: a box ends up with 24 vertices, not 8.
  void face(const std::vector<Vec3>& pts, const std::vector<std::array<float, 2>>* uv = nullptr, Vec3 outward = {}) {
    if (pts.size() < 3) return;
    Vec3 n = normalised(cross(sub(pts[1], pts[0]), sub(pts[2], pts[0])));
    Vec3 mid{};
    for (const auto& p : pts) mid = add(mid, p);
    mid = scale(mid, 1.0f / pts.size());
    const Vec3 want = orient ? sub(mid, centre) : outward;
    const bool flip = dot(n, want) < 0;
    if (flip) n = scale(n, -1);
    const auto base = static_cast<std::uint32_t>(local.positions.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      local.positions.push_back(pts[i]);
      local.normals.push_back(n);
      if (uv) local.uvs.push_back((*uv)[i]);
    }
    // A fan from the first point: a quad gives (0, 1, 2) and (0, 2, 3), n points give n - 2
    // triangles. A flipped face swaps the last two indices so that the winding agrees with the
    // reversed normal.
    for (std::uint32_t i = 1; i + 1 < pts.size(); ++i) {
      if (flip) {
        local.indices.insert(local.indices.end(), {base, base + i + 1, base + i});
      } else {
        local.indices.insert(local.indices.end(), {base, base + i, base + i + 1});
      }
    }
  }

  // The base is taken before anything is appended; a second box in a mesh starts at 24. Normals
  // are rotated but not moved, as they are directions.
  void into(Mesh& m, const Place& p) const {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (size_t i = 0; i < local.positions.size(); ++i) {
      m.positions.push_back(add(rotate(local.positions[i], p.euler_degrees), p.at));
      m.normals.push_back(normalised(rotate(local.normals[i], p.euler_degrees)));
    }
    if (!local.uvs.empty()) m.uvs.insert(m.uvs.end(), local.uvs.begin(), local.uvs.end());
    for (auto i : local.indices) m.indices.push_back(base + i);
  }
};

// Returns 4 * (steps + 1) points without repeating the first, so callers wrap round with a modulo.
// The corner radius is capped at half the shorter side, or the arc centres would cross over.
std::vector<Vec3> rounded_outline(float width, float depth, float corner, int steps) {
  corner = std::min({corner, width / 2, depth / 2});
  steps = std::max(1, steps);
  std::vector<Vec3> pts;
  const float hx = width / 2 - corner, hz = depth / 2 - corner;
  const Vec3 centres[4] = {{hx, 0, hz}, {-hx, 0, hz}, {-hx, 0, -hz}, {hx, 0, -hz}};
  for (int c = 0; c < 4; ++c) {
    for (int s = 0; s <= steps; ++s) {
      // Arc c starts at the angle where the previous one ended but round the next centre, so the
      // gap between them is the straight side.
      const float a = (90.0f * c + 90.0f * s / steps) * kPi / 180;
      pts.push_back({centres[c].x + corner * std::cos(a), 0, centres[c].z + corner * std::sin(a)});
    }
  }
  return pts;
}

}  // namespace

void add_box(Mesh& m, Vec3 size, Place p) {
  Builder b;
  const float x = size.x / 2, y = size.y / 2, z = size.z / 2;
  const Vec3 c[8] = {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z}, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}};
  b.face({c[0], c[1], c[2], c[3]});
  b.face({c[4], c[5], c[6], c[7]});
  b.face({c[0], c[4], c[7], c[3]});
  b.face({c[1], c[5], c[6], c[2]});
  b.face({c[3], c[2], c[6], c[7]});
  b.face({c[0], c[1], c[5], c[4]});
  b.into(m, p);
}

// The shape is centred on its origin, reaching height / 2 up and down. Only the top may shrink to
// a point: the sides then become triangles and the top cap is dropped.
void add_cylinder(Mesh& m, float r_bottom, float r_top, float height, int sides, Place p) {
  Builder b;
  sides = std::max(3, sides);
  const float h = height / 2;
  std::vector<Vec3> bottom, top;
  for (int i = 0; i < sides; ++i) {
    const float a = 2 * kPi * i / sides;
    bottom.push_back({r_bottom * std::cos(a), -h, r_bottom * std::sin(a)});
    top.push_back({r_top * std::cos(a), h, r_top * std::sin(a)});
  }
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    if (r_top > 0) b.face({bottom[i], bottom[j], top[j], top[i]});
    else b.face({bottom[i], bottom[j], top[i]});
  }
  b.face(bottom);
  if (r_top > 0) b.face(top);
  b.into(m, p);
}

void add_rounded_slab(Mesh& m, float width, float depth, float thickness, float corner, int corner_steps, Place p) {
  Builder b;
  const auto outline = rounded_outline(width, depth, corner, corner_steps);
  std::vector<Vec3> top, bottom;
  for (const auto& o : outline) {
    top.push_back({o.x, thickness / 2, o.z});
    bottom.push_back({o.x, -thickness / 2, o.z});
  }
  b.face(top);
  b.face(bottom);
  for (size_t i = 0; i < outline.size(); ++i) {
    const size_t j = (i + 1) % outline.size();
    b.face({bottom[i], bottom[j], top[j], top[i]});
  }
  b.into(m, p);
}

void add_ring(Mesh& m, float radius, float thickness, float width, int segments, float from_degrees, float to_degrees,
              Place p) {
  segments = std::max(1, segments);
  const float step = (to_degrees - from_degrees) / segments;
  // The step is halved and put in radians, then 8% is added so that neighbouring boxes overlap at
  // the bends. Radius 0.09 with 12 segments over 180 degrees gives a step of 15 and a length of
  // about 0.0235, stretched to 0.0254.
  const float chord = 2 * radius * std::sin(std::abs(step) * kPi / 360) * 1.08f;
  for (int i = 0; i < segments; ++i) {
    const float a = from_degrees + step * (i + 0.5f);
    const float ar = a * kPi / 180;
    // Each box is first placed on the circle, then the ring's own placement is applied on top; a
    // single Place cannot hold both rotations.
    Mesh piece;
    add_box(piece, {chord, thickness, width}, {{radius * std::cos(ar), radius * std::sin(ar), 0}, {0, 0, a - 90}});
    Builder b;
    b.local = piece;
    b.into(m, p);
  }
}

void add_sheet(Mesh& m, float width, float depth, float thickness, float curl, int cols, int rows, Place p) {
  Builder b;
  b.orient = false;
  cols = std::max(1, cols);
  rows = std::max(1, rows);
  auto lift = [&](float x, float z) {
    // Both run from -1 to 1 across the sheet. A corner rises by the full curl, the middle of an
    // edge by nothing, and a point halfway out on both axes by 1/16 of it.
    const float u = 2 * x / width, v = 2 * z / depth;
    return curl * (u * u * v * v);  // only the corners rise
  };
  auto point = [&](int i, int j, float y) {
    const float x = -width / 2 + width * i / cols, z = -depth / 2 + depth * j / rows;
    return Vec3{x, y + lift(x, z), z};
  };
  for (int i = 0; i < cols; ++i) {
    for (int j = 0; j < rows; ++j) {
      b.face({point(i, j, thickness / 2), point(i + 1, j, thickness / 2), point(i + 1, j + 1, thickness / 2),
              point(i, j + 1, thickness / 2)},
             nullptr, {0, 1, 0});
      b.face({point(i, j, -thickness / 2), point(i + 1, j, -thickness / 2), point(i + 1, j + 1, -thickness / 2),
              point(i, j + 1, -thickness / 2)},
             nullptr, {0, -1, 0});
    }
  }
  // The four edges, so the sheet has a visible thickness from a low angle.
  for (int i = 0; i < cols; ++i) {
    b.face({point(i, 0, -thickness / 2), point(i + 1, 0, -thickness / 2), point(i + 1, 0, thickness / 2),
            point(i, 0, thickness / 2)}, nullptr, {0, 0, -1});
    b.face({point(i, rows, -thickness / 2), point(i + 1, rows, -thickness / 2), point(i + 1, rows, thickness / 2),
            point(i, rows, thickness / 2)}, nullptr, {0, 0, 1});
  }
  for (int j = 0; j < rows; ++j) {
    b.face({point(0, j, -thickness / 2), point(0, j + 1, -thickness / 2), point(0, j + 1, thickness / 2),
            point(0, j, thickness / 2)}, nullptr, {-1, 0, 0});
    b.face({point(cols, j, -thickness / 2), point(cols, j + 1, -thickness / 2), point(cols, j + 1, thickness / 2),
            point(cols, j, thickness / 2)}, nullptr, {1, 0, 0});
  }
  b.into(m, p);
}

void add_face_quad(Mesh& m, float width, float depth, float corner, int corner_steps, Place p) {
  Builder b;
  b.orient = false;
  const auto outline = rounded_outline(width, depth, corner, corner_steps);
  std::vector<std::array<float, 2>> uv;
  // The picture's top edge lies away from the viewer (negative z), so it reads upright.
  for (const auto& o : outline) uv.push_back({o.x / width + 0.5f, o.z / depth + 0.5f});
  // The outline runs from +x towards +z, which by itself gives a normal along -y, so the stated
  // direction is what makes the face look up.
  b.face(outline, &uv, {0, 1, 0});
  b.into(m, p);
}

// An empty mesh yields lo at plus and hi at minus infinity, so check empty() before using the
// result as a size.
void bounds(const Mesh& m, Vec3* lo, Vec3* hi) {
  const float inf = std::numeric_limits<float>::infinity();
  *lo = {inf, inf, inf};
  *hi = {-inf, -inf, -inf};
  for (const auto& v : m.positions) {
    lo->x = std::min(lo->x, v.x), lo->y = std::min(lo->y, v.y), lo->z = std::min(lo->z, v.z);
    hi->x = std::max(hi->x, v.x), hi->y = std::max(hi->y, v.y), hi->z = std::max(hi->z, v.z);
  }
}

}  // namespace yt::models
