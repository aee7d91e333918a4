/*
 * Connects the separate fitting passes to a built room. Each function checks that its scene root
 * exists, and all but the poster pass also check the scene id, so calling one for another room
 * does nothing. The audits end up as metadata on the memory scene.
 */
#include "game/world/dress_fittings_pass.h"

#include "game/world/dress_fittings_card.h"
#include "game/world/dress_fittings_decor.h"
#include "game/world/dress_fittings_front.h"
#include "game/world/dress_fittings_posters.h"
#include "game/world/dress_fittings_richness.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game {

// The posters hang on the study's room shell, not on a memory scene, and leave no audit.
void dress_study_posters(Room& world) {
  if (world.study_visual && world.study_visual->room_shell)
    StudyPosters::apply(*world.study_visual->room_shell, world.roots());
}

void dress_front_fit(Room& world) {
  if (world.scene_id == "S06" && world.memory_scene)
    world.memory_scene->set_meta("front_seat_audit", FrontFit::apply(*world.memory_scene));
}

void dress_thin_card(Room& world) {
  if (world.scene_id == "S02" && world.memory_scene)
    world.memory_scene->set_meta("thin_card_audit", ThinCard::apply(*world.memory_scene, world.scene_id));
}

// S05 and S06 share one audit key, as a room has a single scene id.
void dress_room_richness(Room& world) {
  if (!world.memory_scene) return;
  if (world.scene_id == "S05")
    world.memory_scene->set_meta("room_richness_audit", RoomRichness::apply_s05(*world.memory_scene, world.roots()));
  if (world.scene_id == "S06")
    world.memory_scene->set_meta("room_richness_audit", RoomRichness::apply_s06(*world.memory_scene, world.roots()));
}

void dress_room_decor(Room& world) {
  const std::string& id = world.scene_id;
  if (!world.memory_scene || !(id == "S02" || id == "S03" || id == "S04" || id == "S06")) return;
  world.memory_scene->set_meta("room_decor_audit", RoomDecor::apply(*world.memory_scene, id, world.roots()));
}

}  // namespace yt::game
