#pragma once
// The light that reaches a still box-shaped surface (a wall, a floor, a table top), worked out
// once into a texture of its own instead of by every pixel of every frame. Each face of the
// surface's local bounding box gets a tile of the texture (two for a surface seen from both
// sides); a point of the surface finds its texel from its local position and normal, so no
// texture coordinates of the mesh are needed. Only surfaces whose every triangle lies flat on
// a face of their box qualify: there, that lookup is one to one.
#include <array>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/transform.h"
#include "engine/scene/mesh.h"

namespace yt {

// Tiles per side of a surface: one per face of the box, +X, -X, +Y, -Y, +Z, -Z.
constexpr int kLightAtlasFaces = 6;

struct LightAtlasLayout {
  glm::ivec2 size{0};  // texels; zero when the surface cannot be laid out
  // Per face (and, from kLightAtlasFaces on, per face of the back side): the tile's first
  // texel x, y and its width and height in texels. A face maps its two other axes in the
  // order (z, y) for X, (x, z) for Y and (x, y) for Z across the tile. Each tile has a
  // border of one texel of its own around it, baked too, so that filtering at the face's
  // edge reads the face's light and not a neighbour's.
  std::array<glm::vec4, 2 * kLightAtlasFaces> tiles{};
  float texel_metres = 0;  // what the tiles were laid out with (it grows for large surfaces)
};

// The surface's local bounding box, when each of its triangles has one axis-aligned normal at
// all three corners (the face's own, pointing out of the box) and lies on that face of the box.
bool lies_on_box_faces(const MeshSurface& surface, Aabb* box);

// Tiles of about `texel_metres` for the face sides of `box` (under a transform of per-axis
// `scale`) that `wanted` names, by the index of their tile, each with its border, in a texture
// no side of which exceeds `max_side` (texels grow until it fits). A side not wanted gets an
// empty tile.
LightAtlasLayout layout_light_atlas(const Aabb& box, glm::vec3 scale, const std::array<bool, 2 * kLightAtlasFaces>& wanted,
                                    float texel_metres, int max_side);

}  // namespace yt
