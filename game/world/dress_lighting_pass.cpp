/*
 * Runs the lighting upgrade, stores its audit on the scene root and logs a failure.
 */
#include "game/world/dress_lighting_pass.h"

#include "engine/core/log.h"
#include "game/world/dress_audit_text.h"
#include "game/world/dress_lighting_upgrade.h"
#include "game/world/world.h"

namespace yt::game {

void dress_lighting(Room& world) {
  VariantDict audit = LightingUpgrade::apply(world);
  // The audit is stored on failure too; with no root it can only reach the log.
  if (Node3D* root = LightingUpgrade::scene_root(world)) root->set_meta("lighting_upgrade_audit", audit);
  if (!Variant(audit)["ok"].as_bool()) {
    const char* prefix = world.scene_id == "S00" ? "S00 lighting upgrade rolled back: " : "Memory lighting upgrade rolled back: ";
    log::error(prefix + audit_text(audit));
  }
}

}  // namespace yt::game
