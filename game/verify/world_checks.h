#pragma once
// Release checks of the 3D world: each builds the world as the game does, renders it
// headless into the game's off-screen view and probes what a player would see.
//   face        the study's friends are painted where their speech bounds say, facing the eye
//   background  the study shows its walls and, through the window, the night outside
// With WORLD_CHECK_SHOTS=<folder> the probed frames are also written there as PNG.
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_face(const CheckContext& context);
CheckResult check_background(const CheckContext& context);

}  // namespace yt::game::verify
