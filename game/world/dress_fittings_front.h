#pragma once
// The packing room's table made 0.95 m deep with its near edge kept, the things on it drawn
// towards the near edge, the wallet near the far edge, and 苏晴's chair moved so that its seat
// slips 8 cm under the far edge. Running it again changes nothing (the depth is already 0.95).
#include "engine/core/variant.h"

namespace yt {
class Node3D;
}

namespace yt::game::FrontFit {

inline constexpr float TABLE_DEPTH = 0.95f;

// The audit; "ok" false with "missing" when the table or its top is absent (nothing changes).
VariantDict apply(Node3D& scene);

}  // namespace yt::game::FrontFit
