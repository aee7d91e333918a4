#include "game/verify/dressing_checks.h"

#include "game/verify/world_run.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/core/resources.h"
#include "engine/math/rect.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/offscreen_view.h"
#include "engine/scene/visual_instance.h"
#include "game/world/dress_electric_props_a.h"
#include "game/world/dress_electric_props_b.h"
#include "game/world/dress_fittings_decor.h"
#include "game/world/dress_fittings_posters.h"
#include "game/world/dress_lighting_upgrade.h"
#include "game/world/node_helpers.h"
#include "game/world/pixel_glyphs.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game::verify {
namespace {

// The world in the game's off-screen view, drawn by the real renderer.
// Pixels that differ clearly between two renders inside the screen box of `node`, or in the
// whole frame, with a finer eye for a change, for a node that draws no mesh of its own (a light
// that only brightens what it falls on).
int changed_inside(const Image& a, const Image& b, const Camera3D& camera, Node3D& node) {
  if (a.width != b.width || a.height != b.height) return 0;
  glm::vec2 lo(0.0f), hi(static_cast<float>(a.width), static_cast<float>(a.height));
  int clear_change = 6;
  if (std::optional<Aabb> box = world_mesh_bounds(node)) {
    clear_change = 24;
    lo = glm::vec2(1e9f);
    hi = glm::vec2(-1e9f);
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner = box->corner(i);
      if (camera.is_position_behind(corner)) return 0;
      const glm::vec2 p = camera.unproject_position(corner) * glm::vec2(a.width, a.height) / camera.viewport_size;
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  int changed = 0;
  for (int y = std::max(0, int(lo.y)); y <= std::min(a.height - 1, int(hi.y)); ++y)
    for (int x = std::max(0, int(lo.x)); x <= std::min(a.width - 1, int(hi.x)); ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
      changed += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                     std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
                 clear_change;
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

namespace {

// The centre of what a node draws, in world space.
std::optional<glm::vec3> drawn_centre(Node3D& node) {
  const std::optional<Aabb> box = world_mesh_bounds(node);
  if (!box) return std::nullopt;
  return box->position + box->size * 0.5f;
}

// Pixels that show `node` from the scene's eye, or, when the eye does not see it, with the
// view turned to it as the player may turn; the camera is put back after.
int seen_pixels(WorldRun& run, const Image& from_eye, Node3D& node, bool* turned) {
  *turned = false;
  const bool was = node.visible();
  node.hide();
  int pixels = changed_inside(from_eye, run.draw(), *run.camera, node);
  node.set_visible(was);
  if (pixels > 0) return pixels;
  const std::optional<glm::vec3> centre = drawn_centre(node);
  if (!centre) return 0;
  const glm::mat4 eye = run.camera->global_transform();
  run.camera->look_at(*centre);
  pixels = visible_pixels(run, node);
  run.camera->set_global_transform(eye);
  *turned = true;
  return pixels;
}

// Pixels that show `node` to a camera close to it, from the eye's side or else from one of the
// four sides: whether it is drawn at all where the eye cannot see it (behind a set, a figure or
// the part it is fixed to).
int close_up_pixels(WorldRun& run, Node3D& node) {
  const std::optional<glm::vec3> centre = drawn_centre(node);
  if (!centre) return 0;
  const glm::mat4 eye = run.camera->global_transform();
  const glm::vec3 to_eye = glm::normalize(run.camera->global_position() - *centre);
  int pixels = 0;
  for (glm::vec3 side : {to_eye, glm::vec3(1, 0.3f, 0), glm::vec3(-1, 0.3f, 0), glm::vec3(0, 0.3f, 1), glm::vec3(0, 0.3f, -1)}) {
    run.camera->set_position(*centre + glm::normalize(side) * 0.4f);
    run.camera->look_at(*centre);
    pixels = visible_pixels(run, node);
    if (pixels >= 3) break;
  }
  run.camera->set_global_transform(eye);
  return pixels;
}

// A node an audit says its pass added, as a path from the scene root; a light only brightens
// what it falls on, which may be out of the eye's sight.
struct Group {
  std::string path;
  bool light = false;
};

std::vector<Group> audited_groups(Node3D& root, const std::string& key) {
  const Variant& audit = root.meta(key);
  std::vector<Group> paths;
  if (key == "lighting_upgrade_audit") {
    for (const Variant& row : audit["added_fixtures"].as_array()) paths.push_back({row["path"].as_string()});
    // The lights it adds (a row without a light before it) light the room the eye sees.
    for (const Variant& row : audit["lights"].as_array())
      if (row["before"].is_null()) paths.push_back({row["after"]["path"].as_string(), true});
  } else if (key == "electric_props_a_audit" || key == "electric_props_b_audit") {
    const std::string base = key == "electric_props_a_audit" ? ElectricPropsA::ROOT_NAME : ElectricPropsB::ROOT_NAME;
    for (const Variant& row : audit["groups"].as_array()) {
      const std::string node = row["node"].as_string();
      paths.push_back({node.rfind(base + "/", 0) == 0 ? node : base + "/" + node});
    }
  } else if (key == "room_decor_audit") {
    if (audit["ok"].as_bool()) paths.push_back({RoomDecor::NODE});
  } else if (key == "room_richness_audit") {
    for (const Variant& path : audit["added"].as_array()) paths.push_back({path.as_string()});
  }
  return paths;
}

// A node under the scene root by its path, else anywhere below it by its last name.
Node3D* group_node(Node3D& root, const std::string& path) {
  if (Node3D* exact = node3d_at(&root, path)) return exact;
  return dynamic_cast<Node3D*>(root.find_child(path.substr(path.rfind('/') + 1)));
}

// The rectangle of pixels that differ clearly between two renders.
std::optional<Rect2> changed_box(const Image& a, const Image& b) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
      if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
              std::abs(a.rgba[i + 2] - b.rgba[i + 2]) <=
          24)
        continue;
      lo = glm::min(lo, glm::vec2(x, y));
      hi = glm::max(hi, glm::vec2(x + 1, y + 1));
    }
  if (lo.x > hi.x) return std::nullopt;
  return Rect2(lo, hi - lo);
}

// S06: the packing table's top is 0.95 deep from its near edge, as the eye sees it: the far
// edge of the drawn top lies where a top of that depth ends.
void check_front_fit(WorldRun& run, Node3D& root, std::vector<std::string>& reasons, std::vector<std::string>& examined) {
  auto* top = node3d_at(&root, "Geometry/PackingTable/Top");
  const std::optional<Aabb> box = top ? world_mesh_bounds(*top) : std::nullopt;
  if (!box) {
    reasons.push_back("S06 has no packing table top");
    return;
  }
  const Image shown = run.draw();
  top->hide();
  const Image hidden = run.draw();
  top->show();
  const std::optional<Rect2> drawn = changed_box(shown, hidden);
  const glm::vec3 near_mid(box->position.x + box->size.x * 0.5f, box->end().y, box->end().z);
  const float far_y = run.project(near_mid - glm::vec3(0, 0, 0.95f)).y * shown.height / run.camera->viewport_size.y;
  if (!drawn || std::abs(drawn->top() - far_y) > 3.0f)
    reasons.push_back("the S06 packing table's drawn top ends at row " + (drawn ? std::to_string(int(drawn->top())) : "-") +
                      ", a top 0.95 deep ends at row " + std::to_string(int(far_y)));
  else
    examined.push_back("S06 the packing table's top is drawn 0.95 deep from its near edge (far edge at row " +
                       std::to_string(int(drawn->top())) + ")");
}

// S04: 韩暮 lies on the rug as one painted image, his standing figure and chair hidden.
void check_floor_pose(WorldRun& run, std::vector<std::string>& reasons, std::vector<std::string>& examined) {
  const auto it = run.world->actors.find("韩暮");
  Node3D* floor = it == run.world->actors.end() ? nullptr : dynamic_cast<Node3D*>(it->second->find_child("FloorVisual"));
  if (!floor) {
    reasons.push_back("S04 has no floor figure of 韩暮");
    return;
  }
  const int lying = visible_pixels(run, *floor);
  int standing = 0;
  if (auto* visual = dynamic_cast<Node3D*>(it->second->find_child("CharacterVisual"))) {
    const bool was = visual->visible();
    visual->show();
    standing = visible_pixels(run, *visual);
    visual->set_visible(was);
    standing = was ? standing : 0;
  }
  const std::optional<glm::vec3> centre = drawn_centre(*floor);
  const bool low = centre && centre->y < 0.6f;
  if (lying < 400 || standing > 0 || !low)
    reasons.push_back("S04: 韩暮's floor figure shows " + std::to_string(lying) + " pixels" +
                      (low ? "" : " not down on the rug") + ", his standing figure " + std::to_string(standing));
  else
    examined.push_back("S04: 韩暮 lies on the rug, " + std::to_string(lying) + " pixels, no standing figure");
}

// S02: the thinned practice card still shows its back face on the table.
void check_thin_card(WorldRun& run, Node3D& root, std::vector<std::string>& reasons, std::vector<std::string>& examined) {
  Node3D* back = node3d_at(&root, "Geometry/PracticeCard/Back");
  bool turned = false;
  const int pixels = back ? seen_pixels(run, run.draw(), *back, &turned) : 0;
  if (pixels < 20)
    reasons.push_back("S02: the thinned practice card's back shows " + std::to_string(pixels) + " pixels");
  else
    examined.push_back("S02: the thinned practice card shows its back on the table (" + std::to_string(pixels) +
                       " pixels" + (turned ? ", view turned" : "") + ")");
}

}  // namespace

CheckResult check_additions(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  WorldRun run;
  if (!run.open(context, &reasons, {640, 400})) return CheckResult::fail(reasons);
  struct Case {
    const char* scene;
    const char* step;
    std::vector<const char*> audits;  // the audits of the passes that dress this room, each ok
    std::vector<const char*> adding;  // those of them whose pass adds things to this room
  };
  const char* const light = "lighting_upgrade_audit";
  const char* const props_a = "electric_props_a_audit";
  const char* const props_b = "electric_props_b_audit";
  const char* const decor = "room_decor_audit";
  const char* const richness = "room_richness_audit";
  const std::vector<Case> cases = {
      {"S00", "P01", {light, props_a, props_b}, {light, props_a}},
      {"S01", "P01", {light, props_a, props_b}, {light, props_b}},
      {"S02", "P05A", {light, props_a, props_b, decor, "thin_card_audit"}, {props_b, decor}},
      {"S03", "P05A", {light, props_a, props_b, decor}, {props_b, decor}},
      {"S04", "P06", {light, props_a, props_b, decor}, {light, props_a, decor}},
      {"S05", "P08", {light, props_a, props_b, richness}, {light, props_b, richness}},
      {"S06", "P07", {light, props_a, props_b, decor, richness, "front_seat_audit"}, {props_a, decor, richness}},
  };
  for (const Case& c : cases) {
    const std::string scene = c.scene;
    run.world->build(scene, {}, c.step);
    run.game_camera();
    Node3D* root = LightingUpgrade::scene_root(*run.world);
    if (!root) {
      reasons.push_back(scene + " has no scene root");
      continue;
    }
    const Image from_eye = run.draw();
    for (const char* key : c.audits) {
      const Variant& audit = root->meta(key);
      const bool ok = audit.type() == Variant::Type::dict && (audit["ok"].is_null() ? audit["missing"].as_array().empty() : audit["ok"].as_bool());
      if (!ok) {
        reasons.push_back(scene + " " + key + " is not ok: " + audit.to_json().dump());
        continue;
      }
      // What the audit lists must be in the room the player sees.
      // What the audit lists is in the room: seen from the eye (turned to it if need be), or,
      // where the room hides it from the eye, drawn when looked at close up; and the eye sees
      // some of it.
      const std::vector<Group> groups = audited_groups(*root, key);
      const bool adds = std::find(c.adding.begin(), c.adding.end(), std::string_view(key)) != c.adding.end();
      if (adds && groups.empty()) reasons.push_back(scene + " " + key + " is ok yet lists nothing added to the room");
      int seen = 0, hidden = 0, meshes = 0;
      for (const Group& group : groups) {
        Node3D* node = group_node(*root, group.path);
        bool turned = false;
        meshes += !group.light;
        if (!node) {
          reasons.push_back(scene + " " + key + ": " + group.path + " is not in the room");
        } else if (seen_pixels(run, from_eye, *node, &turned) >= 3) {
          ++seen;
        } else if (group.light) {
          // A light whose room the eye does not see.
        } else if (close_up_pixels(run, *node) >= 3) {
          ++hidden;
        } else {
          reasons.push_back(scene + " " + key + ": " + group.path + " is drawn nowhere");
        }
      }
      if (meshes > 0 && seen == 0)
        reasons.push_back(scene + " " + key + ": none of its " + std::to_string(groups.size()) + " groups is seen from the eye");
      examined.push_back(scene + " " + key + " ok" +
                         (groups.empty() ? std::string()
                                         : ", of its " + std::to_string(groups.size()) + " added groups " +
                                               std::to_string(seen) + " seen from the eye, " + std::to_string(hidden) +
                                               " drawn out of its sight"));
    }
    if (scene == "S02") check_thin_card(run, *root, reasons, examined);
    if (scene == "S04") check_floor_pose(run, reasons, examined);
    if (scene == "S06") check_front_fit(run, *root, reasons, examined);
  }
  return reasons.empty() ? CheckResult::pass(examined) : CheckResult::fail(reasons);
}

}  // namespace yt::game::verify
