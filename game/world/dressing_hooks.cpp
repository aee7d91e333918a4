// The dressing passes in their fixed order; each line is one pass (see dressing_sequence.h).
#include "game/world/dress_electric_pass.h"
#include "game/world/dress_fittings_pass.h"
#include "game/world/dress_lighting_pass.h"
#include "game/world/dress_surface_passes.h"
#include "game/world/dressing_sequence.h"

namespace yt::game {

// The study needs a single hook for these passes because run_study_dressing has nothing to slot in
// between them. Of the hooks here, this is the one that calls the posters pass.
void dress_study_passes(Room& world) {
  run_surface_textures(world);
  dress_lighting(world);
  dress_electric_props(world);
  run_surface_detail(world);
  run_room_patterns(world);
  run_prop_patterns(world);
  dress_study_posters(world);
  run_paper_print(world);
}

void dress_study_document_clarity(Room& world) { run_document_clarity(world); }

void dress_memory_runtime(Room& world, const std::string&) {
  dress_front_fit(world);
}

// Kept apart from the late passes so that run_memory_dressing can apply the S02 hardware between
// the two. The step is left unnamed because nothing here depends on it.
void dress_memory_passes(Room& world, const std::string&) {
  run_surface_textures(world);
  dress_thin_card(world);
  dress_room_richness(world);
}

// Relies on dress_memory_passes having run the surface textures already, which keeps textures
// ahead of lighting as in the study.
void dress_memory_late_passes(Room& world, const std::string&) {
  dress_room_decor(world);
  dress_lighting(world);
  dress_electric_props(world);
  run_surface_detail(world);
  run_room_patterns(world);
  run_prop_patterns(world);
  run_paper_print(world);
}

void dress_memory_document_clarity(Room& world) { run_document_clarity(world); }

}  // namespace yt::game
