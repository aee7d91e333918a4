/*
 * Translates raw pad input into the game's terms with two stateless functions, one for buttons and
 * one for a stick axis.
 */
#include "game/controller/gamepad_map.h"

namespace yt::game {

PadAction pad_action(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadAction::confirm;
    case SDL_CONTROLLER_BUTTON_B: return PadAction::back;
    case SDL_CONTROLLER_BUTTON_START: return PadAction::menu;
    case SDL_CONTROLLER_BUTTON_Y: return PadAction::history;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadAction::next_prop;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadAction::previous_prop;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadAction::look_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadAction::look_right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadAction::look_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadAction::look_down;
    // Buttons without a case, such as X, end here as none.
    default: return PadAction::none;
  }
}

int stick_direction(Sint16 value) {
  constexpr int kDeadZone = 12000;  // of 32767: a resting stick reads well inside it
  // Both comparisons are strict: 12000 and -12000 still give 0, while 12001 gives 1 and -12001
  // gives -1.
  return value > kDeadZone ? 1 : value < -kDeadZone ? -1 : 0;
}

}  // namespace yt::game
