#pragma once
// What the surface dressing passes share: mesh lookups by path, the texture metrics and the
// surface shaders of assets/surface_textures_v1, colours as hex in audits.
#include <map>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/math/color.h"
#include "engine/scene/material.h"

namespace yt {
class MeshInstance3D;
class Node3D;
}

namespace yt::game {
class Room;
}

namespace yt::game::dress {

inline constexpr const char* SURFACE_TEXTURES = "assets/surface_textures_v1";

// The node the surface passes work on: the study's room shell in the study, the memory scene
// in a memory; null when there is none.
Node3D* scene_root(Room& world);
// The mesh at `path` below `root`; null when the path is missing or names no mesh.
MeshInstance3D* mesh_at(const Node* root, const std::string& path);
// "rrggbb" of a colour, without alpha.
std::string hex_rgb(Color c);
const char* shading_name(Shading shading);

// Mean luminance of a surface texture, linear and sRGB.
struct TextureMetric {
  double linear = 0.5;
  double srgb = 0.5;
};
using TextureMetrics = std::map<std::string, TextureMetric>;
// <folder>/texture-metrics.json; a missing or malformed file is reported on stderr and gives
// an empty map (the shaders then fall back to 0.5).
TextureMetrics load_texture_metrics(const ResourceRoots& roots, const std::string& folder);
TextureMetric metric_of(const TextureMetrics& metrics, const std::string& name);

// Puts `material` on as the mesh's override, keeping the override it replaces under `key`
// (the first one kept stays: a second change under the same key does not lose it).
void replace_override(MeshInstance3D& mesh, const std::string& key, std::shared_ptr<Material> material);
// Puts back the override kept under `key` and forgets it; false when none was kept.
bool restore_override(MeshInstance3D& mesh, const std::string& key);

// <folder>/materials/surface-lit.shader or surface-unlit.shader.
std::string surface_shader_path(const std::string& folder, bool unlit);
std::string surface_texture_path(const std::string& folder, const std::string& name);

}  // namespace yt::game::dress
