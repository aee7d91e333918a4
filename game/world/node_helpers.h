#pragma once
// Small helpers the world's builders share: typed node lookups, metadata vectors that may come
// from code (vec3) or from an authored file (array of numbers), hiding placeholder geometry
// and the extent of meshes in world space.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/node.h"
#include "engine/math/transform.h"
#include "engine/scene/node3d.h"

namespace yt::game {

Node3D* node3d_at(const Node* root, std::string_view path);
// A vec3 from metadata stored as a vector or as an array of three numbers; else `fallback`.
glm::vec3 meta_vec3(const Node& node, const std::string& key, glm::vec3 fallback = glm::vec3(0.0f));
// Makes every geometry child directly under `node` invisible (colliders and deeper nodes stay).
void hide_direct_geometry(Node& node);
// The world-space box of every visible mesh under `root` (itself included); nullopt if none.
std::optional<Aabb> world_mesh_bounds(Node3D& root, bool visible_only = true);
// Moves `node` vertically so that the lowest point of its meshes lies at world height `y`.
void rest_lowest_point_at(Node3D& node, float y);
// Yaw of the direction from `from` to `to` on the floor plane, degrees (0 faces +z).
float facing_degrees(glm::vec3 from, glm::vec3 to);

// Every surface of the meshes under `model` gets its own copy of its material, filtered nearest;
// a whole-mesh override is folded into those copies.
void nearest_materials(Node3D& model);

}  // namespace yt::game
