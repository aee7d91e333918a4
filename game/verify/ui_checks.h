#pragma once
// Release check of the interface, a scripted run of the real game in fixed steps:
//   ui  after the opening, the screen wears the skin and every visible text is at a whole
//       pixel-font size; the eye view masks the window's corners; the pause menu lists its
//       entries in order with the resume state, the bus levels and the filter toggle, which
//       takes the filter off and puts the same one back
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_ui(const CheckContext& context);

}  // namespace yt::game::verify
