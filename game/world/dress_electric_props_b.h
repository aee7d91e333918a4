#pragma once
// ElectricPropsB: the decorative, unpowered electrical fixtures of the other memories
// (switches, outlets, short conduits, a shelf radio, a wall fan, a work lamp, a vent grille)
// set against the walls and furniture of S01, S02, S03 and S05. Nothing lights up, collides
// or can be picked. Missing support nodes add nothing at all.
#include <string>

#include "engine/core/variant.h"

namespace yt::game {

class Room;

namespace ElectricPropsB {

inline constexpr const char* ROOT_NAME = "SceneElectricPropsBV1";

VariantDict apply(Room& world);

}  // namespace ElectricPropsB
}  // namespace yt::game
