#pragma once
// Surface detail: a handful of smaller furniture parts per scene (door frames, cabinet bodies,
// chair seats, a counter rail) get a coarse, pixel-stepped version of the surface texture,
// sampled once per small world-space cell and reduced to three brightness bands. Uses the
// textures and shaders of the surface textures and derives its own shader from them. Any
// missing target or missing shader anchor rolls the whole pass back.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/variant.h"
#include "engine/scene/material.h"

namespace yt::game {

class Room;
class ShaderCache;

namespace SurfaceDetail {

struct Category {
  std::string name;  // "wood", "fabric", "painted_metal"
  std::string texture;
  float repeat_metres, cell_metres, strength;
  std::vector<std::string> paths;
};
std::vector<Category> targets(const std::string& scene_id);

// The cell-stepped, three-band variant of a surface shader's source; empty when the source
// lacks one of the lines it rewrites.
std::string detail_source(const std::string& surface_source);

// Runs on `root` and stores {changed, audit} there as "scene_surface_detail_v1" when it
// succeeds; a root holding it returns the stored audit.
Variant apply(Node* root, const std::string& scene_id, const std::string& folder, ShaderCache& shaders);
Variant apply(Room& world);
// Puts back every override the pass replaced on `root` and removes its stored state, so that
// it may run again; nothing happens on a root it never changed.
void revert(Node* root);
void revert(Room& world);

}  // namespace SurfaceDetail
}  // namespace yt::game
