#include "game/world/dressing_sequence.h"

#include "game/world/character_visual.h"
#include "game/world/props_visual.h"
#include "game/world/world.h"

namespace yt::game {

void run_study_dressing(Room& world) {
  apply_study_prop_visuals(world);
  apply_study_table_turns(world);
  apply_meal_fit(world);
  dress_study_passes(world);
  move_medical_note_to_table(world);
  dress_study_document_clarity(world);
}

void run_memory_dressing(Room& world, const std::string& step) {
  dress_memory_runtime(world, step);
  apply_memory_prop_visuals(world);
  if (world.scene_id == "S01" && step == "P01")
    world.set_borrow_pose(true);
  else
    place_painted_figures(world, memory_figure_entries(world.character_data, world.scene_id));
  dress_memory_passes(world, step);
}

}  // namespace yt::game
