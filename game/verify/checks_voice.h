#pragma once
// Release checks of the recorded voices and what follows them, scripted runs of the real game
// with the null audio device, whose playback advances with the fixed game clock:
//   voice         a friend's line plays its own recording of the voice index; the bubble's
//                 caption reveals its sentences on the recording's cues; the friend's mouth
//                 moves while the voice speaks and closes after
//   memory_intro  the first entry of a memory types its quote full screen on closed eyes with
//                 its voice and records the quote as heard; the second entry skips it; Esc
//                 brings the study view back
//   cinematic     the opening hides the interface and types its voiced title quote on black,
//                 blinks and opens on the study; a memory's way in and out closes and opens
//                 the eyelids
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_voice(const CheckContext& context);
CheckResult check_memory_intro(const CheckContext& context);
CheckResult check_cinematic(const CheckContext& context);

}  // namespace yt::game::verify
