#pragma once
// Room richness: authored pieces that make a memory room more lived in. In S06 the flat
// curtains become a curtain structure with a rod and pleated panels (assets/room_richness_v1/S06).
// Marks the scene so that it runs once.
#include <string>

#include "engine/core/variant.h"

namespace yt {
class Node3D;
class ResourceRoots;
}  // namespace yt

namespace yt::game::RoomRichness {

inline constexpr const char* S06_MARK = "S06_room_richness_v1";

// The audit: "added" (paths from the scene root) and "missing".
VariantDict apply_s06(Node3D& scene, const ResourceRoots& roots, const std::string& folder = "assets/room_richness_v1/S06");

}  // namespace yt::game::RoomRichness
