#pragma once
// `yetan --demo 3d`: the 3D layer alone. A furnished room with a lamp and a moonlit shadow,
// drawn into a 640x400 off-screen view and stretched over the window with hard pixel edges;
// the view sways slowly from side to side.
#include "engine/platform/app.h"

namespace yt::game {

int run_3d_demo(App& app);

}  // namespace yt::game
