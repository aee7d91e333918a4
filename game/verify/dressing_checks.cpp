#include "game/verify/dressing_checks.h"

#include "game/verify/world_run.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/core/resources.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/offscreen_view.h"
#include "engine/scene/visual_instance.h"
#include "game/world/dress_electric_props_a.h"
#include "game/world/dress_electric_props_b.h"
#include "game/world/dress_fittings_posters.h"
#include "game/world/dress_lighting_upgrade.h"
#include "game/world/node_helpers.h"
#include "game/world/pixel_glyphs.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game::verify {
namespace {

// The world in the game's off-screen view, drawn by the real renderer.
// Pixels that differ clearly between two renders inside the screen box of `node`.
int changed_inside(const Image& a, const Image& b, const Camera3D& camera, Node3D& node) {
  std::optional<Aabb> box = world_mesh_bounds(node);
  if (!box || a.width != b.width || a.height != b.height) return 0;
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner = box->corner(i);
    if (camera.is_position_behind(corner)) return 0;
    const glm::vec2 p = camera.unproject_position(corner) * glm::vec2(a.width, a.height) / camera.viewport_size;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  int changed = 0;
  for (int y = std::max(0, int(lo.y)); y <= std::min(a.height - 1, int(hi.y)); ++y)
    for (int x = std::max(0, int(lo.x)); x <= std::min(a.width - 1, int(hi.x)); ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
      changed += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                     std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
                 24;
    }
  return changed;
}

// Whether hiding `node` changes what the camera shows (it is in view and not covered).
int visible_pixels(WorldRun& run, Node3D& node) {
  const Image shown = run.draw();
  const bool was = node.visible();
  node.hide();
  const Image hidden = run.draw();
  node.set_visible(was);
  return changed_inside(shown, hidden, *run.camera, node);
}

}  // namespace

CheckResult check_posters(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  WorldRun run;
  if (!run.open(context, &reasons, {640, 400})) return CheckResult::fail(reasons);
  run.world->build("S00", {}, "P01");
  run.game_camera();
  StudyVisual* study = run.world->study_visual;
  Node3D* posters = study && study->room_shell ? node3d_at(study->room_shell, StudyPosters::NODE) : nullptr;
  if (!posters) return CheckResult::fail({"the study's room shell has no S00PostersV1"});
  int seen = 0;
  for (auto& child : posters->children()) {
    auto* poster = dynamic_cast<Node3D*>(child.get());
    if (!poster) continue;
    const int pixels = visible_pixels(run, *poster);
    if (pixels >= 40) {
      ++seen;
      examined.push_back(poster->name() + " is seen from the study's eye (" + std::to_string(pixels) + " pixels)");
    }
  }
  if (seen < 2) reasons.push_back(std::to_string(seen) + " posters are seen from the study's eye; at least 2 expected");
  // A rebuild hangs them once again, not twice.
  run.world->build("S00", {}, "P01");
  int hung = 0;
  for (auto& child : run.world->study_visual->room_shell->children()) hung += child->name() == StudyPosters::NODE;
  if (hung != 1) reasons.push_back("a rebuilt study holds " + std::to_string(hung) + " poster sets");
  return reasons.empty() ? CheckResult::pass(examined) : CheckResult::fail(reasons);
}

CheckResult check_additions(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  WorldRun run;
  if (!run.open(context, &reasons, {640, 400})) return CheckResult::fail(reasons);
  struct Case {
    const char* scene;
    const char* step;
    std::vector<const char*> audits;  // audit keys that must be ok
    const char* seen;                 // an added node the eye must see, or null
    bool turn_to_it = false;          // the player turns the view towards it first
  };
  const std::vector<Case> cases = {
      {"S00", "P01", {"lighting_upgrade_audit", "electric_props_a_audit"}, "LightingUpgradeV1/StudyLampShade", true},
      {"S02", "P02", {"lighting_upgrade_audit", "electric_props_b_audit", "room_decor_audit"}, "RoomDecorV1/WallShelf"},
      {"S04", "P04", {"lighting_upgrade_audit", "electric_props_a_audit", "room_decor_audit"}, "SceneElectricPropsAV1/ConnectedPowerLeads"},
      {"S06", "P06", {"lighting_upgrade_audit", "electric_props_a_audit", "room_decor_audit"}, "RoomDecorV1/SeaPrint"},
  };
  for (const Case& c : cases) {
    run.world->build(c.scene, {}, c.step);
    run.game_camera();
    Node3D* root = LightingUpgrade::scene_root(*run.world);
    if (!root) {
      reasons.push_back(std::string(c.scene) + " has no scene root");
      continue;
    }
    for (const char* key : c.audits) {
      const Variant& audit = root->meta(key);
      if (!audit["ok"].as_bool() || (audit["applied"].is_null() ? false : !audit["applied"].as_bool()))
        reasons.push_back(std::string(c.scene) + " " + key + " is not ok: " + audit.to_json().dump());
      else
        examined.push_back(std::string(c.scene) + " " + key + " ok");
    }
    // Every pass that reports fixtures has its node in the scene.
    const bool a_built = root->meta("electric_props_a_audit")["applied"].as_bool();
    const bool b_built = !root->meta("electric_props_b_audit")["groups"].as_array().empty();
    if (!root->find_child(LightingUpgrade::ADDED, false))
      reasons.push_back(std::string(c.scene) + " lacks " + LightingUpgrade::ADDED);
    if (a_built != (root->find_child(ElectricPropsA::ROOT_NAME, false) != nullptr))
      reasons.push_back(std::string(c.scene) + ": the electric props A audit and its node disagree");
    if (b_built != (root->find_child(ElectricPropsB::ROOT_NAME, false) != nullptr))
      reasons.push_back(std::string(c.scene) + ": the electric props B audit and its node disagree");
    if (c.seen) {
      auto* node = node3d_at(root, c.seen);
      if (node && c.turn_to_it) run.camera->look_at(node->global_position());
      const int pixels = node ? visible_pixels(run, *node) : 0;
      if (pixels < 2)
        reasons.push_back(std::string(c.scene) + " " + c.seen + " is not seen from the eye (" + std::to_string(pixels) +
                          " pixels)");
      else
        examined.push_back(std::string(c.scene) + " " + c.seen + " seen (" + std::to_string(pixels) + " pixels)");
    }
  }
  return reasons.empty() ? CheckResult::pass(examined) : CheckResult::fail(reasons);
}

}  // namespace yt::game::verify
