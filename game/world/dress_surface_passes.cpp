/*
 * Wraps each dressing pass in the same three steps: find the root, leave if there is none, run the
 * pass and store its audit in the root's metadata. The surface and pattern passes use
 * dress::scene_root and the paper passes paper_audit_root. The two differ only in S00, where one
 * gives the room shell and the other the study visual that holds it.
 */
#include "game/world/dress_surface_passes.h"

#include "game/world/dress_paper_print.h"
#include "game/world/dress_patterns_props.h"
#include "game/world/dress_patterns_room.h"
#include "game/world/dress_surface_common.h"
#include "game/world/dress_surface_detail.h"
#include "game/world/dress_surface_textures.h"
#include "game/world/shader_cache.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game {
namespace {

// Where the paper passes keep their audits: the study visual in S00, else the memory scene.
Node3D* paper_audit_root(Room& world) {
  if (world.scene_id == "S00") return world.study_visual;
  return world.memory_scene;
}

}  // namespace

void run_surface_textures(Room& world) {
  Node3D* root = dress::scene_root(world);
  if (!root) return;
  // A repeated run replaces this audit with one that lists only the meshes converted in that run,
  // since marked meshes are passed over.
  root->set_meta("surface_texture_audit", SurfaceFit::apply(root, world.scene_id, dress::SURFACE_TEXTURES, world.roots(),
                                                                   world.shaders()));
}

void run_surface_detail(Room& world) {
  Node3D* root = dress::scene_root(world);
  if (!root) return;
  // Failed audits are stored here as well, though the pass keeps no state of its own then.
  // SurfaceDetail::revert does not remove this copy.
  root->set_meta("surface_detail_audit", SurfaceDetail::apply(world));
}

void run_room_patterns(Room& world) {
  Node3D* root = dress::scene_root(world);
  if (!root) return;
  root->set_meta("room_patterns_audit", RoomPatterns::apply(world));
}

void run_prop_patterns(Room& world) {
  Node3D* root = dress::scene_root(world);
  if (!root) return;
  root->set_meta("prop_patterns_audit", PropPatterns::apply(world));
}

void run_paper_print(Room& world) {
  Node3D* root = paper_audit_root(world);
  if (!root) return;
  root->set_meta("paper_print_audit", PaperPrint::apply(world));
}

void run_document_clarity(Room& world) {
  Node3D* root = paper_audit_root(world);
  if (!root) return;
  // newspaper_read is taken at the moment of the call, and each call overwrites the previous
  // audit.
  root->set_meta("document_clarity_audit", DocumentClarity::apply(world, DocumentClarity::FOLDER, world.newspaper_read));
}

}  // namespace yt::game
