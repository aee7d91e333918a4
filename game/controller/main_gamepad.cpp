// Gamepads through SDL's game controller layer, plugged in and out while the game runs: the
// d-pad and the left stick turn the view as the arrow keys do, and over the menu, the history
// or a paper the d-pad moves the focus; the buttons stand for keys; while a pad is the device
// last used, the hints name its buttons.
#include <SDL.h>

#include <map>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/controller/gamepad_map.h"
#include "game/documents/document_reader.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/history_panel.h"
#include "game/hud/widgets.h"

namespace yt::game {

void GameController::GamepadClose::operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }

void GameController::note_device(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERBUTTONDOWN: last_device_ = InputDevice::gamepad; break;
    case SDL_CONTROLLERAXISMOTION:
      if (stick_direction(e.caxis.value) != 0) last_device_ = InputDevice::gamepad;
      break;
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN: last_device_ = InputDevice::keyboard_mouse; break;
    case SDL_MOUSEMOTION:
      if (e.motion.xrel != 0 || e.motion.yrel != 0) last_device_ = InputDevice::keyboard_mouse;
      break;
    default: break;
  }
}

void GameController::apply_device_wording() {
  const bool pad = last_device_ == InputDevice::gamepad;
  std::vector<Control*> worded = {hud_.footer_context, hud_.controls_hint, hud_.history->close_button()};
  if (document_panel_) worded.push_back(document_panel_->close_button());
  const auto get = [](Control* c) {
    auto* l = dynamic_cast<Label*>(c);
    return l ? l->text() : static_cast<Button*>(c)->text();
  };
  const auto set = [](Control* c, const std::string& t) {
    if (auto* l = dynamic_cast<Label*>(c)) l->set_text(t);
    else static_cast<Button*>(c)->set_text(t);
  };
  if (pad != pad_wording_) {
    pad_wording_ = pad;
    if (guidance_) {
      for (const auto& [key, text] : gamepad_operation_tips()) {
        if (pad) own_operation_tips_[key] = guidance_->operation(key);
        guidance_->set_operation(key, pad ? text : own_operation_tips_[key]);
      }
    }
    if (!pad) {
      // Back to the game's own words, unless the game has written something new since.
      for (auto& [c, r] : reworded_)
        if (get(c) == r.shown) set(c, r.original);
      reworded_.clear();
    }
  }
  if (!pad) return;
  for (Control* c : worded) {
    if (!c) continue;
    Reworded& r = reworded_[c];
    const std::string now = get(c);
    if (now != r.shown) {
      r.original = now;  // the game wrote it anew this frame
      r.shown = gamepad_wording(now);
    }
    if (now != r.shown) set(c, r.shown);
  }
}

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
  // Over the menu, the history or a paper the d-pad moves the focus as the arrow keys do.
  static const std::map<PadAction, FocusMove> d_pad_moves{{PadAction::look_left, FocusMove::left},
                                                          {PadAction::look_right, FocusMove::right},
                                                          {PadAction::look_up, FocusMove::up},
                                                          {PadAction::look_down, FocusMove::down}};
  if (auto it = d_pad_moves.find(action); it != d_pad_moves.end() && down && focus_scope() && move_focus(it->second))
    return;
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
    case PadAction::confirm:
      if (!press_focused()) confirm();
      break;
    case PadAction::back: escape(); break;
    case PadAction::menu: _toggle_menu(); break;
    case PadAction::history: history_open_ ? close_history() : open_history(); break;
    case PadAction::next_prop:
    case PadAction::previous_prop: {
      const bool forward = action == PadAction::next_prop;
      if (focus_scope() && move_focus(forward ? FocusMove::next : FocusMove::previous)) break;
      phone_on_show() ? cycle_phone_record(forward) : cycle_prop(forward);
      break;
    }
    default: break;
  }
}

}  // namespace yt::game
