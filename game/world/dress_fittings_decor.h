#pragma once
// Room decor: an authored package per memory (assets/room_decor_v1/<id>-decor) with small
// wall and floor pieces. The package states what it was made against: its root's metadata
// "textures_ready", "required_eye_position", "required_eye_rotation_degrees" (the scene eye it
// was fitted to), "required_nodes" and "hide_nodes" (placeholders it replaces). A package that
// does not fit the scene is refused and nothing changes.
#include <string>

#include "engine/core/variant.h"

namespace yt {
class Node3D;
class ResourceRoots;
}  // namespace yt

namespace yt::game::RoomDecor {

inline constexpr const char* FOLDER = "assets/room_decor_v1";
inline constexpr const char* NODE = "RoomDecorV1";

// The audit ("ok", and "reason" when refused).
VariantDict apply(Node3D& scene, const std::string& scene_id, const ResourceRoots& roots,
                  const std::string& folder = FOLDER);

}  // namespace yt::game::RoomDecor
