#pragma once
// Room richness: authored pieces that make a memory room more lived in. In S05 the hotel's door
// wall gets its entry details and the door hardware's backplates their screws
// (assets/room_richness_v1/S05); in S06 the flat curtains become a curtain structure with a rod
// and pleated panels (assets/room_richness_v1/S06). Each marks the scene so that it runs once.
#include <string>

#include "engine/core/variant.h"

namespace yt {
class Node3D;
class ResourceRoots;
}  // namespace yt

namespace yt::game::RoomRichness {

inline constexpr const char* S05_MARK = "S05_room_richness_v1";
inline constexpr const char* S06_MARK = "S06_room_richness_v1";

// The audit of both: "added" (paths from the scene root) and "missing".
VariantDict apply_s05(Node3D& scene, const ResourceRoots& roots, const std::string& folder = "assets/room_richness_v1/S05");
VariantDict apply_s06(Node3D& scene, const ResourceRoots& roots, const std::string& folder = "assets/room_richness_v1/S06");

}  // namespace yt::game::RoomRichness
