/*
 * Reads painted-figure entries from JSON and stands them in a memory scene as flat textured quads.
 * Parsing comes first and rejects regions or pixel sizes that are not positive, so the placement
 * code does not check them again. Placement needs an entry's id to match both an actor of the room
 * and a marker of the scene, then solves for the quad position that puts the contact pixel on the
 * wanted world point. One pixel-to-plane conversion serves both the contact and a drawn
 * controller, so mirroring affects them alike. The result is written to the actor as metadata.
 */
#include "game/world/character_visual.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/scene/sprite3d.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game {
namespace {

using nlohmann::json;

// The length must match exactly: [1, 2, 3] fails for a count of 2. When a later element is not a
// number, `out` has already been partly written, so callers may use it only after a true result.
bool read_numbers(const json& j, size_t count, float* out) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

VariantArray numbers(std::initializer_list<float> values) {
  VariantArray a;
  for (float v : values) a.emplace_back(static_cast<double>(v));
  return a;
}

}  // namespace

// Checks the keys in a fixed order and stops at the first bad one, so *error names a single key;
// `error` may be null. The presence of a key is tested before each read because operator[] on a
// const json object requires the key to exist.
std::optional<FigureEntry> parse_figure_entry(const json& j, const std::string& where, std::string* error) {
  auto fail = [&](const std::string& key, const std::string& expected) -> std::optional<FigureEntry> {
    if (error) *error = where + "/" + key + ": expected " + expected;
    return std::nullopt;
  };
  if (!j.is_object()) return fail("", "an object");
  FigureEntry e;
  if (j.contains("id")) {
    if (!j["id"].is_string()) return fail("id", "a text");
    e.id = j["id"].get<std::string>();
  }
  if (!j.contains("path") || !j["path"].is_string()) return fail("path", "a text");
  e.path = j["path"].get<std::string>();
  float r[4];
  // The short-circuit order matters: `r` is uninitialised until read_numbers succeeds, so its
  // width and height are compared only after that.
  if (!j.contains("region") || !read_numbers(j["region"], 4, r) || r[2] <= 0 || r[3] <= 0)
    return fail("region", "four numbers x, y, width, height");
  e.region = {r[0], r[1], r[2], r[3]};
  float c[2];
  if (!j.contains("contact_pixel") || !read_numbers(j["contact_pixel"], 2, c))
    return fail("contact_pixel", "two numbers");
  e.contact_pixel = {c[0], c[1]};
  if (!j.contains("pixel_size") || !j["pixel_size"].is_number() || !(j["pixel_size"].get<double>() > 0))
    return fail("pixel_size", "a positive number");
  e.pixel_size = j["pixel_size"].get<float>();
  if (j.contains("has_drawn_controller")) {
    if (!j["has_drawn_controller"].is_boolean()) return fail("has_drawn_controller", "true or false");
    e.has_drawn_controller = j["has_drawn_controller"].get<bool>();
  }
  // A malformed controller_pixel is dropped without an error, leaving the optional empty. Reusing
  // `c` here is harmless because contact_pixel has already been copied out of it.
  if (j.contains("controller_pixel") && read_numbers(j["controller_pixel"], 2, c)) e.controller_pixel = glm::vec2(c[0], c[1]);
  if (j.contains("flip_h")) {
    if (!j["flip_h"].is_boolean()) return fail("flip_h", "true or false");
    e.flip_h = j["flip_h"].get<bool>();
  }
  if (j.contains("plane_yaw_offset_degrees")) {
    if (!j["plane_yaw_offset_degrees"].is_number()) return fail("plane_yaw_offset_degrees", "a number");
    e.plane_yaw_offset_degrees = j["plane_yaw_offset_degrees"].get<float>();
  }
  if (j.contains("contact_shift")) {
    float shift[3];
    if (!read_numbers(j["contact_shift"], 3, shift)) return fail("contact_shift", "three numbers x, y, z");
    e.contact_shift = {shift[0], shift[1], shift[2]};
  }
  // A value of the wrong type leaves these two empty, and place_painted_figures then takes the
  // marker's own metadata instead.
  if (j.contains("pose") && j["pose"].is_string()) e.pose = j["pose"].get<std::string>();
  if (j.contains("anchor_kind") && j["anchor_kind"].is_string()) e.anchor_kind = j["anchor_kind"].get<std::string>();
  return e;
}

// Missing data (no "memories", no such scene) quietly gives an empty list, since a scene need not
// have figures. Only a scene entry that is present but not an array is worth a warning.
std::vector<FigureEntry> memory_figure_entries(const json& character_data, const std::string& scene_id) {
  std::vector<FigureEntry> out;
  if (!character_data.is_object() || !character_data.contains("memories")) return out;
  const json& memories = character_data["memories"];
  if (!memories.is_object() || !memories.contains(scene_id)) return out;
  const json& list = memories[scene_id];
  if (!list.is_array()) {
    log::warn(std::string(Room::CHARACTER_INDEX) + ": /memories/" + scene_id + ": expected an array of figures");
    return out;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    std::string error;
    // The index becomes part of the path, so a bad region in the third entry of S05 is reported
    // under /memories/S05/2/region.
    auto e = parse_figure_entry(list[i], std::string(Room::CHARACTER_INDEX) + ": /memories/" + scene_id + "/" +
                                             std::to_string(i),
                                &error);
    if (e)
      out.push_back(std::move(*e));
    else
      log::warn(error);
  }
  return out;
}

// Image y grows downwards and the quad's y upwards, hence the swapped subtraction for y. Example:
// region (100, 50, 200, 400) has its centre at (200, 250), so contact pixel (150, 440) at pixel
// size 0.01 gives (-0.5, -1.9).
glm::vec3 contact_offset(const FigureEntry& e) {
  const float centre_x = e.region.x + e.region.z * 0.5f;
  const float centre_y = e.region.y + e.region.w * 0.5f;
  glm::vec3 off((e.contact_pixel.x - centre_x) * e.pixel_size, (centre_y - e.contact_pixel.y) * e.pixel_size, 0.0f);
  // Column i of a region w wide becomes column w - 1 - i when mirrored, so negating alone lands
  // one pixel off. In a 200-wide region column 50 becomes 149, which is 49 pixels right of the
  // centre: 0.5 - 0.01 = 0.49.
  if (e.flip_h) off.x = -off.x - e.pixel_size;
  return off;
}

Sprite3D* install_figure_quad(Node3D& actor, const std::string& name, const FigureEntry& entry) {
  auto* quad = dynamic_cast<Sprite3D*>(actor.find_child(name, false));
  if (!quad) quad = actor.add<Sprite3D>(name);
  quad->show();
  // Compare before the path is overwritten: the size belongs to the previous image and is cleared
  // only when the image changes.
  if (quad->texture != entry.path) quad->texture_size = {0, 0};
  quad->texture = entry.path;
  quad->image.reset();
  quad->region_enabled = true;
  quad->region = entry.region;
  quad->look.flip_h = entry.flip_h;
  quad->look.pixel_size = entry.pixel_size;
  quad->look.filter = Filter::nearest;
  quad->look.alpha_cut = AlphaCut::discard;
  quad->look.alpha_scissor_threshold = 0.5f;
  quad->look.transparent = false;
  quad->look.shaded = false;
  quad->look.no_depth_test = false;
  quad->look.billboard = Billboard::disabled;
  quad->look.centered = true;
  quad->cast_shadow = false;
  return quad;
}

void place_painted_figures(Room& world, const std::vector<FigureEntry>& entries) {
  Node3D* scene = world.memory_scene;
  if (!scene) return;
  // Markers by actor id. If two markers carry the same id, the later child replaces the earlier
  // one.
  std::map<std::string, Node3D*> markers;
  if (Node* group = scene->get_node("Anchors/Actors"))
    for (auto& c : group->children())
      if (auto* m = dynamic_cast<Node3D*>(c.get()); m && m->has_meta("actor_id"))
        markers[m->meta("actor_id").as_string()] = m;
  Node3D* eye = node3d_at(scene, "Anchors/Eye");
  const glm::vec3 eye_pos = eye ? eye->global_position() : glm::vec3(0, 1.48f, 3.0f);

  for (const FigureEntry& entry : entries) {
    auto actor_it = world.actors.find(entry.id);
    auto marker_it = markers.find(entry.id);
    if (actor_it == world.actors.end() || marker_it == markers.end()) continue;
    Node3D& actor = *actor_it->second;
    Node3D& marker = *marker_it->second;
    // A contact point set by code takes precedence over the marker; the shift is added in either
    // case.
    const glm::vec3 contact = (entry.contact_world ? *entry.contact_world : marker.global_position()) + entry.contact_shift;

    hide_direct_geometry(actor);
    actor.set_meta("static_sprite", true);
    // The actor's scale and rotation must be final before the quad is placed, because the contact
    // point is converted below with the inverse of the actor's transform.
    actor.set_scale(glm::vec3(1.0f));
    actor.set_global_rotation_degrees(marker.global_rotation_degrees());

    Sprite3D* quad = install_figure_quad(actor, "CharacterVisual", entry);
    const glm::vec3 to_eye = eye_pos - contact;
    // Yaw that turns the quad's +z towards the eye: 0 for an eye straight along +z, 90 for one
    // along +x. The height difference is left out, so the figure stays upright however high the
    // eye is.
    const float yaw = glm::degrees(std::atan2(to_eye.x, to_eye.z)) + entry.plane_yaw_offset_degrees;
    // Zeroed first because a reused quad still has its old position, which would otherwise end up
    // in the matrix read as a pure rotation below.
    quad->set_position(glm::vec3(0.0f));
    quad->set_global_rotation_degrees({0.0f, yaw, 0.0f});

    const glm::vec3 offset = contact_offset(entry);
    const glm::vec3 contact_local = glm::vec3(glm::inverse(actor.global_transform()) * glm::vec4(contact, 1.0f));
    const glm::mat4 quad_rotation = quad->transform();  // position is zero: rotation only
    // The offset is turned with the quad, then subtracted: the quad's centre goes where its
    // contact pixel falls on contact_local.
    const glm::vec3 turned = glm::vec3(quad_rotation * glm::vec4(offset, 0.0f));
    quad->set_position(contact_local - turned);
    // Sends the contact pixel back through the finished transform, so the record holds the point
    // reached (mapped_contact_world) beside the point wanted (anchor_world).
    const glm::vec3 mapped = glm::vec3(quad->global_transform() * glm::vec4(offset, 1.0f));

    VariantDict record;
    record["path"] = entry.path;
    record["region"] = numbers({entry.region.x, entry.region.y, entry.region.z, entry.region.w});
    record["contact_pixel"] = numbers({entry.contact_pixel.x, entry.contact_pixel.y});
    record["pixel_size"] = static_cast<double>(entry.pixel_size);
    record["pose"] = entry.pose.empty() ? marker.meta("pose").as_string() : entry.pose;
    record["anchor_kind"] = entry.anchor_kind.empty() ? marker.meta("anchor_kind").as_string() : entry.anchor_kind;
    record["era_years_ago"] = marker.meta("era_years_ago").as_double(-1.0);
    record["anchor_world"] = contact;
    record["mapped_contact_world"] = mapped;
    record["fixed_plane_yaw"] = static_cast<double>(yaw);
    record["flip_h"] = entry.flip_h;
    record["has_drawn_controller"] = entry.has_drawn_controller;
    actor.set_meta("sprite_installation", std::move(record));

    // The rest concerns the prop that the image already shows in the figure's hands. The marker's
    // HandController child names that prop through its item_id.
    if (!entry.has_drawn_controller) continue;
    Node* hand = marker.find_child("HandController", false);
    if (!hand) continue;
    auto prop_it = world.props.find(hand->meta("item_id").as_string());
    if (prop_it == world.props.end()) continue;
    Node3D& prop = *prop_it->second;
    hide_direct_geometry(prop);
    // Without a controller pixel the prop keeps its position, yet it is still marked as drawn in
    // the sprite.
    if (entry.controller_pixel) {
      // Swapping the contact pixel in a copy lets contact_offset apply the same region, scale and
      // mirroring to the controller.
      FigureEntry at = entry;
      at.contact_pixel = *entry.controller_pixel;
      const glm::vec3 pixel_offset = contact_offset(at);
      glm::vec3 p = glm::vec3(quad->global_transform() * glm::vec4(pixel_offset, 1.0f));
      p.y -= 0.02f;
      prop.set_global_position(p);
    }
    prop.set_meta("drawn_in_actor_sprite", true);
  }
}

}  // namespace yt::game
