#pragma once
// Release checks of the papers, the phone and of coming back from everything the story opens,
// each a scripted run of the real game from a checkpoint at the step it looks at:
//   paper    the photo at P02 with its lines over it, closing it moves on; the newspaper at P03
//            with its read lines, the close button's two captions, closing it moves to P04
//   phone    the phone's home page, its two records and their tabs, closing back to the study
//   closure  every memory and paper of every step closes back to the study ready for the
//            player: nothing busy, the view restored, the controls refreshed, a checkpoint saved
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_paper(const CheckContext& context);
CheckResult check_phone(const CheckContext& context);
CheckResult check_closure(const CheckContext& context);

}  // namespace yt::game::verify
