#pragma once
// Runs the game in an open window until the player leaves; a new game reloads it whole.
#include "game/controller/game_controller.h"

namespace yt::game {

// Exit status: 0 after a normal quit, 2 when the game's data cannot be loaded (the reason goes
// to stderr and, with a display, into a message box).
int run_game(App& app, GameOptions options);

}  // namespace yt::game
