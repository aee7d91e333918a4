/*
 * Tests whether a mesh surface lies flat on its bounding box, and packs a tile for each wanted box
 * face into one texture. The test yields the local box that the layout takes. Both number faces as
 * axis times two, plus one for the negative side.
 */
#include "engine/render/light_atlas.h"

#include <algorithm>
#include <cmath>

namespace yt {

namespace {

// The two axes a face of the box spans across its tile (see LightAtlasLayout).
constexpr int kTileAxes[3][2] = {{2, 1}, {0, 2}, {0, 1}};

// The axis and sign of a normal along one axis (within a hair), else -1.
int axis_face(glm::vec3 n) {
  const float length = glm::length(n);
  if (length <= 0) return -1;
  n /= length;
  // 0.9999 allows about 0.8 degrees of tilt. A normal of (0,-1,0) gives 1*2+1 = 3.
  for (int a = 0; a < 3; ++a)
    if (std::abs(n[a]) > 0.9999f) return a * 2 + (n[a] > 0 ? 0 : 1);
  return -1;
}

}  // namespace

bool lies_on_box_faces(const MeshSurface& s, Aabb* box) {
  if (s.positions.empty() || s.triangle_count() == 0) return false;
  glm::vec3 lo = s.positions[0], hi = s.positions[0];
  for (const glm::vec3& p : s.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Scales with the box diagonal, so a diagonal of 10 units allows 0.001; the floor keeps it above
  // zero for tiny surfaces.
  const float tolerance = 1e-4f * std::max(glm::length(hi - lo), 1e-3f);
  const bool has_normals = s.normals.size() == s.positions.size();
  const size_t corners = s.indices.empty() ? s.positions.size() : s.indices.size();
  for (size_t t = 0; t + 2 < corners; t += 3) {
    std::uint32_t k[3];
    for (int j = 0; j < 3; ++j) {
      k[j] = s.indices.empty() ? static_cast<std::uint32_t>(t + j) : s.indices[t + j];
      if (k[j] >= s.positions.size()) return false;
    }
    const glm::vec3 a = s.positions[k[0]], b = s.positions[k[1]], c = s.positions[k[2]];
    const glm::vec3 winding = glm::cross(b - a, c - a);
    // A triangle without area has a zero cross product, so it gets -1 and disqualifies the whole
    // surface.
    const int face = axis_face(winding);
    if (face < 0) return false;
    for (int j = 0; j < 3; ++j) {
      if (has_normals && axis_face(s.normals[k[j]]) != face) return false;
      const int axis = face / 2;
      // Even faces look along the positive axis and must lie on the box's maximum, odd ones on its
      // minimum.
      const float plane = face % 2 == 0 ? hi[axis] : lo[axis];
      if (std::abs(s.positions[k[j]][axis] - plane) > tolerance) return false;
    }
  }
  box->position = lo;
  box->size = hi - lo;
  return true;
}

LightAtlasLayout layout_light_atlas(const Aabb& box, glm::vec3 scale, const std::array<bool, 2 * kLightAtlasFaces>& wanted,
                                    float texel_metres, int max_side) {
  LightAtlasLayout out;
  // One texel with a border on both sides already needs three.
  if (texel_metres <= 0 || max_side < 3) return out;
  int tiles = 0;
  int order[2 * kLightAtlasFaces];
  for (int i = 0; i < 2 * kLightAtlasFaces; ++i)
    if (wanted[i]) order[tiles++] = i;
  if (tiles == 0) return out;
  for (float texel = texel_metres; texel < 1e3f; texel *= 1.25f) {
    glm::ivec2 dims[2 * kLightAtlasFaces];
    for (int i = 0; i < 2 * kLightAtlasFaces; ++i) {
      const int axis = (i % kLightAtlasFaces) / 2;
      for (int j = 0; j < 2; ++j) {
        const int along = kTileAxes[axis][j];
        const float metres = box.size[along] * std::abs(scale[along]);
        // A mirrored scale still gives a positive length, and a flat axis still gets one texel.
        // 2.5 metres at 0.2 per texel rounds up to 13.
        dims[i][j] = std::max(1, static_cast<int>(std::ceil(metres / texel)));
      }
    }
    // Shelves of tiles, tallest first, in rows about as wide as a square of the whole area.
    std::stable_sort(order, order + tiles, [&](int a, int b) { return dims[a].y > dims[b].y; });
    long area = 0;
    int widest = 0;
    for (int n = 0; n < tiles; ++n) {
      area += static_cast<long>(dims[order[n]].x + 2) * (dims[order[n]].y + 2);
      widest = std::max(widest, dims[order[n]].x);
    }
    // At least the widest tile plus its border, so each tile fits on a row of its own.
    const int row_width = std::max(widest + 2, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)))) + 1);
    out.tiles = {};
    int x = 1, y = 1, row_height = 0, width = 0;
    for (int n = 0; n < tiles; ++n) {
      const int i = order[n];
      // Two 4x4 tiles give a row width of 10: the second would end at 7+4+1 = 12, so it moves to
      // x=1, y=7, and the texture becomes 6 by 12.
      if (x + dims[i].x + 1 > row_width && x > 1) {
        y += row_height + 2;
        x = 1;
        row_height = 0;
      }
      out.tiles[i] = glm::vec4(x, y, dims[i].x, dims[i].y);
      width = std::max(width, x + dims[i].x + 1);
      x += dims[i].x + 2;
      row_height = std::max(row_height, dims[i].y);
    }
    const glm::ivec2 size(width, y + row_height + 1);
    if (size.x <= max_side && size.y <= max_side) {
      out.size = size;
      out.texel_metres = texel;
      return out;
    }
  }
  // A fresh layout, because `out` still holds the tiles of the last size that did not fit.
  return LightAtlasLayout{};
}

}  // namespace yt
