/*
 * Two translators bring raw SDL events and the engine's device events into the one InputEvent form
 * that the interface routes. Each fills the fields that belong to the event's kind and leaves the
 * rest at their defaults, so a reader has to look at kind first. Both finish by copying position
 * into global_position, so the two start out equal. Mouse events made from touches are dropped,
 * because the touch is translated as well and one tap would otherwise act twice.
 */
#include "engine/ui/input_event.h"

namespace yt {

// Mouse coordinates are window pixels and take `scale`, while finger coordinates are fractions and
// take `interface_size`, so `scale` has no effect on touches. With an interface 1280 wide, a
// finger at x 0.25 lands at 320, and so does a mouse at x 640 with scale 0.5.
std::optional<InputEvent> input_from_sdl(const SDL_Event& e, glm::vec2 interface_size, float scale) {
  InputEvent ev;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // the touch itself arrives too
      ev.kind = InputKind::mouse_button;
      // SDL numbers left, middle and right 1, 2 and 3, the same as MouseButton, so no mapping is
      // needed; extra buttons pass through with SDL's own numbers.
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
      // The position comes from SDL's current mouse state, not from the event, so it is where the
      // cursor stands when the event is translated.
      SDL_GetMouseState(&x, &y);
      ev.position = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
      // SDL reports a flipped wheel with opposite signs; multiplying by -1 restores the common
      // meaning, so a flipped y of -1 becomes 1.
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

// Every position here is multiplied by `scale`, touches included. The keycode stays SDLK_UNKNOWN
// for these events, so key handling has to go by scancode.
std::optional<InputEvent> input_from_device(const input::Event& e, float scale) {
  InputEvent ev;
  ev.position = e.position * scale;
  auto button_of = [](input::MouseButton b) {
    switch (b) {
      case input::MouseButton::left: return static_cast<int>(mouse_left);
      case input::MouseButton::middle: return static_cast<int>(mouse_middle);
      case input::MouseButton::right: return static_cast<int>(mouse_right);
      default: return 0;
    }
  };
  switch (e.type) {
    case input::EventType::mouse_button:
      if (e.emulated) return std::nullopt;
      ev.kind = InputKind::mouse_button;
      ev.button = button_of(e.button);
      ev.pressed = e.pressed;
      break;
    case input::EventType::mouse_motion:
      if (e.emulated) return std::nullopt;
      ev.kind = InputKind::mouse_motion;
      ev.relative = e.delta * scale;
      // Rebuilds SDL's mask layout, bit button-1: left and right held give 1 | 4 = 5. The three
      // listed buttons map to 1..3, so the shift is never negative.
      for (auto b : {input::MouseButton::left, input::MouseButton::middle, input::MouseButton::right}) {
        if (e.buttons_held & input::mouse_mask(b)) ev.button_mask |= 1u << (button_of(b) - 1);
      }
      break;
    case input::EventType::mouse_wheel:
      if (e.emulated) return std::nullopt;
      ev.kind = InputKind::mouse_wheel;
      // Wheel steps are not pixels, so they are not scaled.
      ev.wheel = e.delta;
      break;
    case input::EventType::touch:
      ev.finger = e.finger;
      ev.canceled = e.cancelled;
      // A phase that is neither pressed nor dragged becomes a touch with pressed false, which
      // reads as a release; canceled has to be checked to tell a cancelled touch from a lifted
      // finger.
      if (e.phase == input::TouchPhase::dragged) {
        ev.kind = InputKind::touch_drag;
        ev.relative = e.delta * scale;
      } else {
        ev.kind = InputKind::touch;
        ev.pressed = e.phase == input::TouchPhase::pressed;
      }
      break;
    case input::EventType::key:
      ev.kind = InputKind::key;
      ev.pressed = e.pressed;
      ev.repeat = e.repeat;
      ev.scancode = static_cast<SDL_Scancode>(e.scancode);
      // An event without a scancode falls back on its named key. A key outside this list is still
      // returned, with the scancode left unknown.
      if (ev.scancode == SDL_SCANCODE_UNKNOWN) {
        switch (e.key) {
          case input::Key::escape: ev.scancode = SDL_SCANCODE_ESCAPE; break;
          case input::Key::space: ev.scancode = SDL_SCANCODE_SPACE; break;
          case input::Key::enter: ev.scancode = SDL_SCANCODE_RETURN; break;
          case input::Key::left: ev.scancode = SDL_SCANCODE_LEFT; break;
          case input::Key::right: ev.scancode = SDL_SCANCODE_RIGHT; break;
          case input::Key::up: ev.scancode = SDL_SCANCODE_UP; break;
          case input::Key::down: ev.scancode = SDL_SCANCODE_DOWN; break;
          case input::Key::f11: ev.scancode = SDL_SCANCODE_F11; break;
          default: break;
        }
      }
      // The KMOD masks used here hold both the left and right bits, so test modifiers with & and
      // not for equality.
      ev.modifiers = static_cast<std::uint16_t>((e.alt ? KMOD_ALT : 0) | (e.ctrl ? KMOD_CTRL : 0) | (e.shift ? KMOD_SHIFT : 0));
      break;
    default:
      return std::nullopt;
  }
  ev.global_position = ev.position;
  return ev;
}

}  // namespace yt
