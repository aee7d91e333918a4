#pragma once
// Release checks of staged moments of the story, each a scripted run of the real game from a
// checkpoint:
//   meal   the meal stands on the study table until the line that clears it during the P06
//          staging, is gone from that line on, and stays gone after a resume
//   room_note  in the P01 memory the staged line writes "九点到屋" on the cabin's note and
//          turns the view to it: the writing shows on the note in the window
//   title  the ending from P11: the final sentence on its voice, the locked black screen, the
//          title card "谁都没说实话" revealed on the voice's character times, then "感谢游玩"
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_meal(const CheckContext& context);
CheckResult check_title(const CheckContext& context);
CheckResult check_room_note(const CheckContext& context);

}  // namespace yt::game::verify
