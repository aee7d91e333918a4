#pragma once
// `yetan --demo world [SCENE] [step=P04] [flags=zheng_arrived,mu_beside] [pair=1] [yaw=30] [pitch=-10]`:
// the 3D world alone. Builds one scene the way the game does (the study by default), sets the
// camera up as the game does for that scene and shows the off-screen view stretched over the
// window. With --screenshot it writes what a player would see behind the interface.
#include <string>
#include <vector>

#include "engine/platform/app.h"

namespace yt::game {

int run_world_demo(App& app, const std::vector<std::string>& args);

}  // namespace yt::game
