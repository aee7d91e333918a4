#pragma once
// Release checks of the player guidance and the touch overlay, each a scripted run of the
// real game in fixed steps with input injected as a player's devices send it:
//   guidance  useless clicks bring the step's targeted thought, a key press takes it away,
//             a long wait brings a friend's remark in a bubble beside that friend, clear of
//             every figure and control
//   mobile    on a phone-like display the buttons are a finger high inside the safe area;
//             a tap selects a prop and the action button opens it; a drag turns the view;
//             the back button leaves the memory; sending the app away opens the menu
// With GUIDANCE_CHECK_SHOTS=<folder> the frames looked at are also written there as PNG.
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_guidance(const CheckContext& context);
CheckResult check_mobile(const CheckContext& context);

}  // namespace yt::game::verify
