#pragma once
// The memory builder: turns the authored scene of a memory (assets/memories/<id>/scene) into the
// room of that memory. The world calls `load_memory_scene` once per memory build; a null result
// means the memory has no authored scene and the world builds its generic room instead. The
// world reads "Anchors/Eye" of the returned scene for the camera and "Anchors/Actors" for its
// painted figures.
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/scene/node3d.h"

namespace yt {
class GlyphSource;
}

namespace yt::game {

// The prepared authored scene of `scene_id`, or null when there is none.
std::unique_ptr<Node3D> load_memory_scene(const std::string& scene_id, const ResourceRoots& roots,
                                          std::shared_ptr<GlyphSource> font = nullptr);

}  // namespace yt::game
