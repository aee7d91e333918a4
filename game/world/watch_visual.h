#pragma once
// The player's old quartz watch: in the practice memory (S02) it lies on the table beside the
// player's hand ("tabletop"), in the watch shop (S03) it sits on its pillow in the display
// ("display"). Each installs the watch model in place of the placeholder shapes once; a second
// run changes nothing. The hands are copied from the shop's target watch.
#include "engine/scene/node3d.h"

namespace yt::game {

class Room;

namespace WatchVisual {
inline constexpr const char* DISPLAY_MODEL = "assets/models/watch/quartz-watch-game-v3.glb";
inline constexpr const char* TABLETOP_MODEL = "assets/models/watch/quartz-watch-tabletop-flat-v1.glb";
inline constexpr const char* TARGET_PATH = "Geometry/GlassCounter/DisplayWatches/Tray2/TargetQuartz";
// Height of the dial's top face in both models.
inline constexpr float DIAL_TOP = 0.0035963133f;

// S02: the `watch` prop on the practice table.
void apply_tabletop(Room& world, Node3D& watch);
// S03: the target watch of the shop display.
void apply_display(Room& world, Node3D& target);
}  // namespace WatchVisual

}  // namespace yt::game
