#pragma once
// Release checks of the player's devices, each a scripted run of the real game with real SDL
// key and mouse events:
//   keys          Space and Enter continue a line; Esc closes a paper, leaves a memory, opens
//                 and closes the pause menu; the arrow keys turn the view and stop at its limits
//   look_inertia  the view glides to a dragged target as the critically damped spring does,
//                 stops at the limits without overshoot, and stays still while reading or paused
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_keys(const CheckContext& context);
CheckResult check_look_inertia(const CheckContext& context);

}  // namespace yt::game::verify
