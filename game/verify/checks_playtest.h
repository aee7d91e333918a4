#pragma once
// Release check of the faults found by playing the game, each played again the way a player
// met it:
//   playtest_fixes  a click and Space during the player's inner-voice line at the end of an
//                   answer go on with the line instead of opening the clicked paper, so the
//                   answer ends and the study saves the next step; a phone record read while a
//                   line runs over it still shows its messages
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_playtest_fixes(const CheckContext& context);

}  // namespace yt::game::verify
