#pragma once
// The memory builder (`MemoryVisual`): turns the authored scene of a memory
// (assets/memories/<id>/scene.json, with the optional interface.json beside it) into the room of
// that memory. Two stateless operations take the world:
//
//   build_environment(world, "S01")  -> loads the scene under world.room, runs the staging fits
//                                       of that memory, adds its environment; null when the
//                                       memory has no authored scene (the world then builds
//                                       its generic room)
//   apply_runtime(world, "P04")      -> moves the world's actors and props onto the scene's
//                                       anchors for that step; safe to run again
//
// Node contract of an authored memory scene (paths from the scene root):
//   "Anchors/Eye"           required; camera pose, metadata "fov_degrees"
//   "Geometry"              required; every visible piece of architecture and furniture
//   "Anchors/Actors"        one marker per figure: "actor_id", "anchor_kind" ("seat_contact":
//                           a point on the seat), "pose", "era_years_ago"; optional child
//                           "HandController" with "item_id"
//   "Anchors/Interactions"  one anchor per prop placement: "item_id", optional "context_id",
//                           "visual_node", "visual_not_included"; the names "BorrowNote",
//                           "Cards", "PracticeCard" and "Cup" have roles of their own
//   "Anchors/Props"         anchors for objects the world put under its room ("OpenedSnack")
// plus the scene-specific nodes the staging of each memory reads (practice papers and card in
// S02, the television screen in S04, the night window in S01, the doorway in S05, the open
// wallet in S06).
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/scene/node3d.h"

namespace yt::game {

class Room;

namespace MemoryVisual {

// From a seat-contact marker down to the figure's origin on the floor, metres.
inline constexpr float GEOMETRY_SEAT_CONTACT_Y = 0.49f;
// Centre of the face-up row of drawing cards, in room space.
inline constexpr glm::vec3 DRAW_ROW_CENTER{-0.3f, 0.86f, -0.28f};

// "assets/memories/<id>/scene" and its interface file.
std::string scene_path(const std::string& scene_id);
std::string interface_path(const std::string& scene_id);

// The prepared scene root (a child of world.room), or null when the memory has no authored
// scene or it could not be read (logged).
Node3D* build_environment(Room& world, const std::string& scene_id);

// Places actors and props on the anchors of the world's memory scene for `step`. Nothing
// without an authored scene.
void apply_runtime(Room& world, const std::string& step);

// The required nodes of the contract that `scene` lacks ("Anchors/Eye", "Geometry", and the
// scene-specific ones of `scene_id`), in that order; empty when the scene is complete.
std::vector<std::string> missing_contract_nodes(const Node& scene, const std::string& scene_id);

// Environment settings of interface.json: "environment", else "lighting" ->
// "environment_by_integrator", else "lighting" -> "recommended_environment", else "lighting".
struct EnvironmentSettings {
  bool present = false;  // false: the file chose none; the scene keeps its own lights
  Color background = Color::hex("202d2c");
  Color ambient = Color::hex("ffffff");
  float ambient_energy = 0.0f;
};
EnvironmentSettings environment_settings(const nlohmann::json& interface);

// Global position of `node` becomes the anchor's, global yaw the anchor's; pitch and roll stay.
void place_on_anchor(Node3D& node, const Node3D& anchor);

}  // namespace MemoryVisual
}  // namespace yt::game
