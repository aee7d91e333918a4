/*
 * Runs the fixed chain of visuals, staging and dressing on a built room, one function for the
 * study and one for a memory. Both change the Room in place, so a later call works on what earlier
 * ones left there, and both end with DistinctProps followed by document clarity, apart from the
 * S02 card faces.
 */
#include "game/world/dressing_sequence.h"

#include "game/world/character_visual.h"
#include "game/world/distinct_props.h"
#include "game/world/memory_visual.h"
#include "game/world/practice_cards.h"
#include "game/world/s01_s02_spaces.h"
#include "game/world/s04_floor_pose.h"
#include "game/world/s04_stage.h"
#include "game/world/props_visual.h"
#include "game/world/world.h"

namespace yt::game {

void run_study_dressing(Room& world) {
  apply_study_prop_visuals(world);
  apply_study_table_turns(world);
  MealFit::apply(world);
  dress_study_passes(world);
  DistinctProps::apply(world);
  move_medical_note_to_table(world);
  dress_study_document_clarity(world);
}

void run_memory_dressing(Room& world, const std::string& step) {
  dress_memory_runtime(world, step);
  MemoryVisual::apply_runtime(world, step);
  apply_memory_prop_visuals(world);
  if (world.scene_id == "S01" && step == "P01") {
    world.set_borrow_pose(true);
  } else {
    std::vector<FigureEntry> entries = memory_figure_entries(world.character_data, world.scene_id);
    // The stage must rework the entries before they are placed; its finish and floor pose calls
    // follow the placement.
    if (world.scene_id == "S04") entries = S04Stage::character_entries(entries);
    place_painted_figures(world, entries);
    if (world.scene_id == "S04") {
      S04Stage::finish(world);
      S04FloorPose::apply(world);
    }
  }
  dress_memory_passes(world, step);
  // Dereferences memory_scene, so an S02 room must have its authored scene loaded before this
  // sequence runs.
  if (world.scene_id == "S02") S02Hardware::apply(*world.memory_scene, world.roots());
  dress_memory_late_passes(world, step);
  DistinctProps::apply(world);
  dress_memory_document_clarity(world);
  if (world.scene_id == "S02")
    world.memory_scene->set_meta("playing_card_faces", CardFaces::apply_practice(*world.memory_scene));
}

}  // namespace yt::game
