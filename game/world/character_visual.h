#pragma once
// Painted flat figures: an upright image quad cut from a character image, standing in the room
// with its contact pixel (where the seat or the floor touches the body) on a known 3D point.
// Figure entries come from data/character-index.json ("present" for the study, "memories" per
// scene, "memory_actions" for special poses). The world calls `place_painted_figures` after an
// authored memory scene is populated; the study builder uses `install_figure_quad` and
// `contact_offset` for its two seated friends.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/node3d.h"

namespace yt {
class Sprite3D;
}

namespace yt::game {

class Room;

struct FigureEntry {
  std::string id;    // speaker name (memories)
  std::string path;  // image file
  glm::vec4 region{0.0f};
  glm::vec2 contact_pixel{0.0f};
  float pixel_size = 0.0f;
  bool has_drawn_controller = false;
  std::optional<glm::vec2> controller_pixel;
  bool flip_h = false;
  float plane_yaw_offset_degrees = 0.0f;
  std::string pose;
  std::string anchor_kind;
  std::optional<glm::vec3> contact_world;  // set by code, never by the file
  // Metres (world axes) the figure stands off that contact point: a figure placed exactly on
  // its anchor whose face would be cut by the window or hidden under a control.
  glm::vec3 contact_shift{0.0f};
};

// Reads one figure entry; nullopt with *error naming `where` and the bad key.
std::optional<FigureEntry> parse_figure_entry(const nlohmann::json& j, const std::string& where, std::string* error);
// Every valid entry of `memories` -> `scene_id`; bad ones are logged (file, key) and skipped.
std::vector<FigureEntry> memory_figure_entries(const nlohmann::json& character_data, const std::string& scene_id);

// The contact pixel's offset from the region centre in the quad's plane, metres. A mirrored
// image moves its pixel to the other side with a one-pixel shift.
glm::vec3 contact_offset(const FigureEntry& entry);

// Reuses or creates the child quad `name` of `actor` and gives it the entry's image with the
// figure drawing settings (nearest, cut-out at 0.5, unshaded, depth-tested, no shadow).
Sprite3D* install_figure_quad(Node3D& actor, const std::string& name, const FigureEntry& entry);

// Places the painted figures of `entries` on the actors of the world's authored memory scene,
// following the markers under "Anchors/Actors" and turning each to face "Anchors/Eye". Does
// nothing without an authored scene.
void place_painted_figures(Room& world, const std::vector<FigureEntry>& entries);

}  // namespace yt::game
