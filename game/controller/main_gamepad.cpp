// Gamepads through SDL's game controller layer, plugged in and out while the game runs: the
// d-pad and the left stick turn the view as the arrow keys do, the buttons stand for keys.
#include <SDL.h>

#include "game/controller/game_controller.h"
#include "game/controller/gamepad_map.h"
#include "game/guidance/player_guidance.h"

namespace yt::game {

void GameController::GamepadClose::operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }

bool GameController::_gamepad_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        gamepads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))].reset(pad);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      gamepads_.erase(e.cdevice.which);
      pad_look_ = {};  // a pad pulled out while held does not keep the view turning
      stick_look_ = {};
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_look_.x = stick_direction(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_look_.y = stick_direction(e.caxis.value);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      gamepad_button(static_cast<SDL_GameControllerButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default: return false;
  }
}

void GameController::gamepad_button(SDL_GameControllerButton button, bool down) {
  const PadAction action = pad_action(button);
  switch (action) {
    case PadAction::look_left: pad_look_.x = down ? -1 : 0; return;
    case PadAction::look_right: pad_look_.x = down ? 1 : 0; return;
    case PadAction::look_up: pad_look_.y = down ? -1 : 0; return;
    case PadAction::look_down: pad_look_.y = down ? 1 : 0; return;
    default: break;
  }
  if (!down || black_ending || final_sentence || opening_active) return;
  if (guidance_) guidance_->dismiss();
  switch (action) {
    case PadAction::confirm: confirm(); break;
    case PadAction::back: escape(); break;
    case PadAction::menu: _toggle_menu(); break;
    case PadAction::history: history_open_ ? close_history() : open_history(); break;
    case PadAction::next_prop:
    case PadAction::previous_prop: {
      const bool forward = action == PadAction::next_prop;
      phone_on_show() ? cycle_phone_record(forward) : cycle_prop(forward);
      break;
    }
    default: break;
  }
}

}  // namespace yt::game
