#pragma once
// `yetan --demo hud [menu|memory]`: the game's interface alone over a dark background: the
// footer with its continue button and controls hint, a comic bubble pointing at a speaker's
// place, an inner-voice caption, a click mark with its hint, the eye aperture (with its
// memory look for "memory") and, with "menu", the pause menu open over it all.
#include <string>

#include "engine/platform/app.h"

namespace yt::game {

int run_hud_demo(App& app, const std::string& view);

}  // namespace yt::game
