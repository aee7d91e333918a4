#pragma once
// `yetan --demo ui`: the interface toolkit alone, in the game's pixel font: panels, labels in
// Chinese at 24, 36 and 48, buttons, a slider, a check button and a scroll area.
#include "engine/platform/app.h"

namespace yt::game {

int run_ui_demo(App& app);

}  // namespace yt::game
