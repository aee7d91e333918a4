#include "engine/ui/input_event.h"

namespace yt {

std::optional<InputEvent> input_from_sdl(const SDL_Event& e, glm::vec2 interface_size, float scale) {
  InputEvent ev;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // the touch itself arrives too
      ev.kind = InputKind::mouse_button;
      ev.button = e.button.button;
      ev.pressed = e.type == SDL_MOUSEBUTTONDOWN;
      ev.position = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * scale;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      ev.kind = InputKind::mouse_motion;
      ev.position = glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * scale;
      ev.relative = glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)) * scale;
      ev.button_mask = e.motion.state;
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      ev.kind = InputKind::mouse_wheel;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      ev.position = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      ev.wheel = glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      ev.kind = InputKind::touch;
      ev.pressed = e.type == SDL_FINGERDOWN;
      ev.finger = static_cast<int>(e.tfinger.fingerId);
      ev.position = glm::vec2(e.tfinger.x, e.tfinger.y) * interface_size;
      break;
    case SDL_FINGERMOTION:
      ev.kind = InputKind::touch_drag;
      ev.finger = static_cast<int>(e.tfinger.fingerId);
      ev.position = glm::vec2(e.tfinger.x, e.tfinger.y) * interface_size;
      ev.relative = glm::vec2(e.tfinger.dx, e.tfinger.dy) * interface_size;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ev.kind = InputKind::key;
      ev.pressed = e.type == SDL_KEYDOWN;
      ev.scancode = e.key.keysym.scancode;
      ev.keycode = e.key.keysym.sym;
      ev.repeat = e.key.repeat != 0;
      ev.modifiers = e.key.keysym.mod;
      break;
    default:
      return std::nullopt;
  }
  ev.global_position = ev.position;
  return ev;
}

}  // namespace yt
