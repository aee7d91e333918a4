#pragma once
// Release check "readability": the running game's study table shows the print of its
// documents (the rendered sheets have the contrast of printed text), and the newspaper on the
// table turns from its front page to its report as soon as it has been read.
// With WORLD_CHECK_SHOTS=<folder> the probed frames are also written there as PNG.
#include "game/verify/release_check.h"

namespace yt::game::verify {

CheckResult check_readability(const CheckContext& context);

}  // namespace yt::game::verify
