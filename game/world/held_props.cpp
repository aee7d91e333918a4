/*
 * Swaps one painted figure between her ordinary entry and a card-holding one. A flag on the actor
 * records which is in place.
 */
#include "game/world/held_props.h"

#include "game/world/character_visual.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game {

void SuCardHold::apply(Room& world, const std::string& phase) {
  const bool holding = phase == "dealt";
  auto su = world.actors.find("苏晴");
  if (su == world.actors.end()) return;
  // Outside the dealt phase there is something to undo only if the flag was set earlier, so other
  // calls leave without repainting her.
  if (!holding && !su->second->meta("holding_small_joker").as_bool()) return;
  for (const FigureEntry& entry : memory_figure_entries(world.character_data, "S01")) {
    if (entry.id != "苏晴") continue;
    FigureEntry figure = entry;
    if (holding) {
      figure.path = CLOSED;
      figure.pose = "seated-hold-small-joker";
    }
    place_painted_figures(world, {figure});
    break;
  }
  su->second->set_meta("holding_small_joker", holding);
  if (Node3D* card = node3d_at(world.room, "DrawCards/苏晴")) card->set_visible(!holding);
}

}  // namespace yt::game
