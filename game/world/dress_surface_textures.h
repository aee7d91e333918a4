#pragma once
// Surface textures: the large surfaces of a scene (floor, walls, furniture wood, fabric) get a
// tiled texture in world space while their authored colour stays the average tint. Runs once
// per build on the study's room shell or the memory scene; marks each converted mesh with
// "surface_textures_v1" so nothing is converted twice.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/variant.h"
#include "game/world/shader_cache.h"

namespace yt::game::SurfaceFit {

struct Category {
  std::string name;     // "floor", "wall", "wood", "fabric"
  std::string texture;  // texture name in <folder>/textures
  float repeat_metres;
  float strength;
  std::vector<std::string> paths;  // below the scene root, in order
};

// The scene's targets in the order floor, wall, wood, fabric (empty categories left out);
// empty for an unknown scene.
std::vector<Category> targets(const std::string& scene_id);

// Each converted mesh is marked "surface_textures_v1" and keeps the override it had under
// "surface_textures_v1_original": described in its metadata, the material itself among the
// mesh's kept overrides, so that a later step can put it back.
// Returns the audit {applied: rows, missing: texts}. Shaders come through `shaders`, so that
// every build shares them.
Variant apply(Node* scene_root, const std::string& scene_id, const std::string& folder, const ResourceRoots& roots,
              ShaderCache& shaders);

}  // namespace yt::game::SurfaceFit
