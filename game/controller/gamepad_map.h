#pragma once
// What a gamepad's buttons do in the game, as the keyboard's keys do: a table over SDL's
// game controller buttons (so every pad the controller layer knows maps the same way).
#include <SDL.h>

namespace yt::game {

enum class PadAction {
  none,
  confirm,        // A: Space / Enter
  back,           // B: Esc
  menu,           // Start: the pause menu
  history,        // Y: the history of lines
  next_prop,      // right shoulder: Tab
  previous_prop,  // left shoulder: Shift+Tab
  look_left,      // the d-pad turns the view as the arrow keys do
  look_right,
  look_up,
  look_down,
};

PadAction pad_action(SDL_GameControllerButton button);

// The left stick's look direction on one axis from its raw value, with a dead zone so that
// a resting stick does not drift the view: -1, 0 or +1.
int stick_direction(Sint16 value);

}  // namespace yt::game
