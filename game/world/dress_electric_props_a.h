#pragma once
// ElectricPropsA: small decorative, unpowered electrical fixtures for the study (a radio on
// the low cabinet, a switch above an outlet), the game night (a power strip with leads to the
// television and the console) and the packing room (a switch and outlet, a stopped wall fan).
// No lights, colliders or timers; nothing can be picked. Runs once per built scene root.
#include <string>

#include "engine/core/variant.h"

namespace yt::game {

class Room;

namespace ElectricPropsA {

inline constexpr const char* ROOT_NAME = "SceneElectricPropsAV1";

// The audit; a second call on the same root returns the stored one.
VariantDict apply(Room& world, const std::string& folder = {});

}  // namespace ElectricPropsA
}  // namespace yt::game
