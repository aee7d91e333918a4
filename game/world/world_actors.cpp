// The world's figures: primitive people, the speaker mark, the per-frame motion, the speech
// bounds that comic bubbles are placed beside, and the borrow-cup pose of 苏晴 in S01.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "game/world/character_visual.h"
#include "game/world/node_helpers.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game {

Node3D* Room::person(const std::string& name, glm::vec3 position, Color shirt, bool seated) {
  auto* p = room->add<Node3D>(name);
  p->set_position(position);
  p->set_meta("speaking", false);
  actors[name] = p;
  const float h = seated ? 0.66f : 0.99f;
  const auto shirt_mat = flat(shirt);
  box(p, {0, h + 0.24f, 0}, {0.48f, 0.55f, 0.26f}, shirt_mat)->set_name("Torso");
  sphere(p, {0, h + 0.7f, 0}, {0.27f, 0.35f, 0.29f}, flat(SKIN))->set_name("Head");
  sphere(p, {0, h + 0.83f, -0.035f}, {0.28f, 0.16f, 0.26f}, flat(Color::hex("302e2b")))->set_name("Hair");
  for (int s : {-1, 1}) box(p, {0.07f * s, h + 0.73f, 0.145f}, {0.028f, 0.016f, 0.015f}, flat(INK));
  box(p, {0, h + 0.59f, 0.14f}, {0.065f, 0.012f, 0.015f}, flat(Color::hex("765242")))->set_name("Mouth");
  for (int s : {-1, 1}) {
    const std::string side = s < 0 ? "Left" : "Right";
    MeshInstance3D* arm = box(p, {0.31f * s, h + 0.17f, 0.12f}, {0.12f, 0.4f, 0.13f}, shirt_mat);
    arm->set_name(side + "Arm");
    arm->set_rotation_degrees({-28, 0, 0});
    sphere(p, {0.31f * s, h - 0.01f, 0.24f}, {0.12f, 0.13f, 0.18f}, flat(SKIN))->set_name(side + "Hand");
    box(p, {0.14f * s, 0.27f, 0.06f}, {0.16f, 0.49f, 0.19f}, flat(Color::hex("373a3a")));
    box(p, {0.14f * s, 0.055f, 0.15f}, {0.18f, 0.1f, 0.32f}, flat(Color::hex("2f2c29")));
  }
  // The chair is given to the room and not to p, so the scaling and roll that animate puts on the
  // figure leave it still. With a memory scene loaded no chair is built.
  if (seated && !memory_scene) chair(room, position + glm::vec3(0, 0, -0.06f), 180.0f);
  return p;
}

// Rewrites the mark on each actor, so at most one holds it, and an empty or unknown name clears it
// from all. animate reads the mark to decide who sways.
void Room::set_speaker(const std::string& speaker) {
  speaker_ = speaker;
  for (auto& [name, node] : actors) node->set_meta("speaking", !speaker.empty() && name == speaker);
}

void Room::set_conversation_pair(bool on) {
  conversation_pair_ = on;
  if (study_visual) study_visual->set_conversation_pair(on);
}

// Returns points for the caller to enclose: the stored floor points if the actor has them,
// otherwise the four corners of its visible sprite in world space. An unknown or hidden actor, or
// one without a visible sprite, gives an empty list.
std::vector<glm::vec3> Room::speech_bounds(const std::string& id, bool whole) const {
  auto it = actors.find(id);
  if (it == actors.end() || !it->second->is_visible_in_tree()) return {};
  const Node3D& actor = *it->second;
  if (actor.has_meta("floor_speech_head")) {
    std::vector<glm::vec3> points;
    for (const Variant& v : actor.meta(whole ? "floor_speech_body" : "floor_speech_head").as_array()) {
      // A point may be stored as a vec3 or as an array of three numbers; arrays of another length
      // are skipped. The points go out as stored, without the actor's transform.
      if (v.type() == Variant::Type::vec3) {
        points.push_back(v.as_vec3());
      } else if (v.as_array().size() == 3) {
        const auto& a = v.as_array();
        points.emplace_back(a[0].as_double(), a[1].as_double(), a[2].as_double());
      }
    }
    return points;
  }
  const SpriteBase3D* quad = nullptr;
  // The seated sprite is preferred over the standing one, and a hidden sprite is passed over. The
  // visit runs on after a match, so the check of quad inside the lambda is what keeps the first
  // one found.
  for (const char* name : {"SeatedVisual", "CharacterVisual"}) {
    if (quad) break;
    const_cast<Node3D&>(actor).visit([&](Node& n) {
      if (quad || n.name() != name) return;
      auto* s = dynamic_cast<SpriteBase3D*>(&n);
      if (s && s->is_visible_in_tree()) quad = s;
    });
  }
  if (!quad) return {};
  Aabb b = quad->local_aabb();
  float top = b.position.y + b.size.y;
  float bottom = b.position.y;
  const glm::mat4& g = quad->global_transform();
  if (whole && scene_id == "S00") {
    // Nothing below the study's table top counts as the figure.
    const glm::vec3 centre_world = glm::vec3(g * glm::vec4(b.center(), 1.0f));
    // Takes the world height 0.83 into the quad's own space, where the box is measured. For an
    // unscaled upright quad with its origin on the floor, a bottom of 0 rises to 0.83; with a top
    // of only 0.7 it stops at 0.7, so the box can flatten but not turn over.
    const glm::vec3 local = glm::vec3(glm::inverse(g) * glm::vec4(centre_world.x, 0.83f, centre_world.z, 1.0f));
    if (bottom < local.y) bottom = std::min(local.y, top);
  }
  const float left = b.position.x, right = b.position.x + b.size.x, width = b.size.x;
  // The head is taken as the middle 44% of the width and the top 24% of the height. A quad 1 wide
  // and 2 high, with its left edge at -0.5, gives x from -0.22 to 0.22 and a depth of 0.48 from
  // the top.
  const float x1 = whole ? left : left + 0.28f * width;
  const float x2 = whole ? right : right - 0.28f * width;
  const float y1 = top;
  const float y2 = whole ? bottom : top - 0.24f * b.size.y;
  const float z = b.center().z;
  auto at = [&](float x, float y) { return glm::vec3(g * glm::vec4(x, y, z, 1.0f)); };
  return {at(x1, y1), at(x1, y2), at(x2, y1), at(x2, y2)};
}

void Room::animate(double dt) {
  time_ += dt;
  const double t = time_;
  for (auto& [name, actor] : actors) {
    if (actor->meta("static_sprite").as_bool()) continue;
    glm::vec3 s = actor->scale();
    // The height scale is overwritten each frame, swinging between 0.997 and 1.003, so a y scale
    // set elsewhere does not last. The x and z scales are kept.
    actor->set_scale({s.x, static_cast<float>(1.0 + 0.003 * std::sin(1.8 * t)), s.z});
    glm::vec3 r = actor->rotation_degrees();
    // The roll is in radians until it is converted below, and peaks at about 0.46 degrees. It is
    // written even when zero, which sets a figure upright again once its speaking mark is cleared.
    const double roll = actor->meta("speaking").as_bool() ? 0.008 * std::sin(2.4 * t) : 0.0;
    actor->set_rotation_degrees({r.x, r.y, static_cast<float>(glm::degrees(roll))});
  }
}

void Room::set_borrow_pose(bool reaching) {
  if (scene_id != "S01" || !memory_scene) return;
  // The entries are read afresh on each call, so calling with false puts the ordinary figures back
  // without any saved state.
  std::vector<FigureEntry> entries = memory_figure_entries(character_data, "S01");
  if (reaching && character_data.contains("memory_actions") && character_data["memory_actions"].is_object() &&
      character_data["memory_actions"].contains("borrow_cup")) {
    std::string error;
    auto borrow = parse_figure_entry(character_data["memory_actions"]["borrow_cup"],
                                     std::string(CHARACTER_INDEX) + ": /memory_actions/borrow_cup", &error);
    Node3D* marker = node3d_at(memory_scene, "Anchors/Actors/SuQing");
    if (borrow && marker) {
      borrow->id = "苏晴";
      borrow->path = SU_CUP_HELD;
      // The marker gives only x and z; the contact point is always put at height 0.
      glm::vec3 ground = marker->global_position();
      ground.y = 0.0f;
      borrow->contact_world = ground;
      bool replaced = false;
      for (FigureEntry& e : entries)
        if (e.id == "苏晴") e = *borrow, replaced = true;
      if (!replaced) entries.push_back(*borrow);
    }
  }
  place_painted_figures(*this, entries);
  if (auto it = props.find("cup"); it != props.end()) {
    it->second->set_visible(!reaching);
    if (Node3D* anchor = node3d_at(memory_scene, "Anchors/Interactions/Cup"))
      it->second->set_global_position(anchor->global_position());
  }
  // The actor is looked up after the figures are placed, so the mark lands on the node the map
  // holds by then.
  if (auto it = actors.find("苏晴"); it != actors.end()) it->second->set_meta("holding_cup", reaching);
}

}  // namespace yt::game
