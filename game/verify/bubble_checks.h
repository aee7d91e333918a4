#pragma once
// Release check of the speech bubble's place, a scripted run of the real game in fixed steps:
//   bubble_anchor  when a friend speaks in the study, the bubble shows beside that friend's
//                  face with its tail on the friend's body, inside the window, covering no
//                  figure's band, no pickable object and no control; turning the view away
//                  hides it, turning back shows it in the same place again; with the menu
//                  open a click's hint sits clear of the menu
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_bubble_anchor(const CheckContext& context);

}  // namespace yt::game::verify
