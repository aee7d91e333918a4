#pragma once
// LightingUpgrade: strengthens or moves the key lights of a built scene, adds a few lights and
// plain fixture meshes (the study's ceiling pendant, the game-night screen spill and console
// power light) and relights the flat unlit surfaces of S01 and S05 so that they catch light
// while keeping their colours. Everything it changes is recorded in an audit; when anything it
// needs is missing it undoes itself completely, so a scene is never left half upgraded.
//
// The scene root is the StudyVisual node in S00 and the memory scene elsewhere. The pass keeps
// its state on that root ("lighting_upgrade_v1_state") and runs once per built root.
#include <string>

#include "engine/core/variant.h"

namespace yt {
class Node3D;
}

namespace yt::game {

class Room;

namespace LightingUpgrade {

inline constexpr const char* FOLDER = "assets/lighting_upgrade_v1";
inline constexpr const char* STATE = "lighting_upgrade_v1_state";
inline constexpr const char* ADDED = "LightingUpgradeV1";
inline constexpr const char* SOFT_LIT_SHADER = "surface-soft-lit.glsl";

// The scene root the pass works on, or null.
Node3D* scene_root(Room& world);

// Runs the pass on the world's current scene and returns the audit.
VariantDict apply(Room& world, const std::string& folder = FOLDER);
// Shows or hides the S04 screen spill and console power light (hidden while the screen is).
void set_screen_power(Room& world, bool on);
// Undoes the pass on the current scene root.
void revert(Room& world);

}  // namespace LightingUpgrade
}  // namespace yt::game
