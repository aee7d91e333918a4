#pragma once
// Release checks of the dressing passes in the built rooms: the study's posters on its walls
// ("posters") and the added fixtures and audits of the addition passes ("additions").
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_posters(const CheckContext& context);
CheckResult check_additions(const CheckContext& context);

}  // namespace yt::game::verify
