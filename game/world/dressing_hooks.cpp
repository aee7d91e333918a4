// The dressing passes are not built yet; the sequence calls these hooks in their places.
#include "game/world/dressing_sequence.h"

#include "game/world/dress_surface_passes.h"

namespace yt::game {

void dress_study_passes(Room& world) {
  run_surface_textures(world);
}
void dress_study_document_clarity(Room&) {}
void dress_memory_runtime(Room&, const std::string&) {}
void dress_memory_passes(Room& world, const std::string&) {
  run_surface_textures(world);
}

}  // namespace yt::game
