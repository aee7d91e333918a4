/*
 * Runs fixture set A and then set B on one room and keeps both returned audits on its scene root;
 * without a root it does nothing.
 */
#include "game/world/dress_electric_pass.h"

#include "game/world/dress_electric_props_a.h"
#include "game/world/dress_electric_props_b.h"
#include "game/world/dress_lighting_upgrade.h"
#include "game/world/world.h"

namespace yt::game {

void dress_electric_props(Room& world) {
  Node3D* root = LightingUpgrade::scene_root(world);
  if (!root) return;
  root->set_meta("electric_props_a_audit", ElectricPropsA::apply(world));
  root->set_meta("electric_props_b_audit", ElectricPropsB::apply(world));
}

}  // namespace yt::game
