#include "game/world/dress_surface_passes.h"

#include "game/world/dress_surface_common.h"
#include "game/world/dress_surface_textures.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game {
namespace {

Node3D* scene_root(Room& world) {
  if (world.scene_id == "S00") return world.study_visual ? world.study_visual->room_shell : nullptr;
  return world.memory_scene;
}

}  // namespace

void run_surface_textures(Room& world) {
  Node3D* root = scene_root(world);
  if (!root) return;
  root->set_meta("surface_texture_audit", SurfaceFit::apply(root, world.scene_id, dress::SURFACE_TEXTURES, world.roots()));
}

}  // namespace yt::game
