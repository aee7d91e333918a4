#pragma once
// The practice card of S02 made as thin as a real card (0.35 mm), lying on the table top with
// its three faces just above it. Marks the scene so that it runs once.
#include <string>

#include "engine/core/variant.h"

namespace yt {
class Node3D;
}

namespace yt::game::ThinCard {

inline constexpr const char* MARK = "visual_corrections_v1";
inline constexpr float THICKNESS = 0.00035f;

// The audit ("changed", "missing"); an empty record outside S02.
VariantDict apply(Node3D& scene, const std::string& scene_id, const std::string& folder = "assets/visual_corrections_v1");

}  // namespace yt::game::ThinCard
