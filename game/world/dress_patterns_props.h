#pragma once
// Prop patterns: the small props (cup, controller, headphones, phone, wallets, keys, watch,
// card tin, console base) get a second, see-through drawing pass over their own materials that
// paints role-specific details in the model's space. No geometry, collider or interaction
// changes. The audit is kept on the world's room, so a repeated call changes nothing.
#include <string>

#include "engine/core/variant.h"

namespace yt::game {

class Room;

namespace PropPatterns {
inline constexpr const char* SHADER = "assets/prop_patterns_v1/prop_patterns.shader";

// True for a part that is never patterned when a whole model is walked (screens, buttons,
// labels, cards, money, watch hands; for leather also linings and pockets). `path` is the
// mesh's path below the model.
bool excluded_part(const std::string& path, int role, bool phone_shell);

Variant apply(Room& world);

}  // namespace PropPatterns
}  // namespace yt::game
