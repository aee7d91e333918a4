#include "game/world/memory_visual.h"

namespace yt::game {

// No memory has an authored scene yet: every memory is built as the generic room.
std::unique_ptr<Node3D> load_memory_scene(const std::string&, const ResourceRoots&, std::shared_ptr<GlyphSource>) {
  return nullptr;
}

}  // namespace yt::game
