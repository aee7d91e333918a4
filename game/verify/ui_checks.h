#pragma once
// Release checks of the interface, scripted runs of the real game in fixed steps:
//   ui  after the opening, the screen wears the skin and every visible text is at a whole
//       pixel-font size; the eye view masks the window's corners; the pause menu lists its
//       entries in order with the resume state, the bus levels and the filter toggle, which
//       takes the filter off and puts the same one back
//   comic  a friend's line shows in a rounded, outlined paper balloon with its ink and a
//          tail out of it; the player's thought goes to the inner strip with no balloon; the
//          player's own line sits in the upper band about the middle, without a tail
//   clicks  a click on the step's object selects it and leaves a short-lived mark; a click
//           outside the eye's aperture selects nothing; a left press selects on its release,
//           and a left drag turns the view and selects nothing; a paper opened right after
//           its click shows no mark of it; two quick clicks while a memory opens give one
//           hint inside the window
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_ui(const CheckContext& context);
CheckResult check_comic(const CheckContext& context);
CheckResult check_clicks(const CheckContext& context);

}  // namespace yt::game::verify
