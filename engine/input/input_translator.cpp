/*
 * Turns each SDL event into zero or more engine events and updates the finger, key and background
 * state on the way. translate() dispatches on the event type; touches and the move to the
 * background have helpers that append to the same output list. Finger positions depend on the
 * window size, so resize events must pass through translate() too. Losing focus or going to the
 * background clears the held keys without sending key events.
 */
#include "engine/input/input_translator.h"

#include <algorithm>

namespace yt::input {

void Translator::set_window_size(int width, int height) {
  // At least 1, so the factors for touch positions stay positive when a window reports size zero.
  width_ = static_cast<float>(std::max(1, width));
  height_ = static_cast<float>(std::max(1, height));
}

glm::vec2 Translator::arrow_direction() const {
  auto axis = [this](Key minus, Key plus) {
    // Left and down held give (-1, 1). Diagonals are not normalised, so their length is about
    // 1.41.
    return (key_held(plus) ? 1.0f : 0.0f) - (key_held(minus) ? 1.0f : 0.0f);
  };
  return {axis(Key::left, Key::right), axis(Key::up, Key::down)};
}

Key Translator::key_for(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return Key::escape;
    case SDL_SCANCODE_SPACE: return Key::space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return Key::enter;
    case SDL_SCANCODE_LEFT: return Key::left;
    case SDL_SCANCODE_RIGHT: return Key::right;
    case SDL_SCANCODE_UP: return Key::up;
    case SDL_SCANCODE_DOWN: return Key::down;
    case SDL_SCANCODE_F11: return Key::f11;
    default: return Key::other;
  }
}

namespace {

MouseButton button_for(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return MouseButton::left;
    case SDL_BUTTON_MIDDLE: return MouseButton::middle;
    case SDL_BUTTON_RIGHT: return MouseButton::right;
    default: return MouseButton::other;
  }
}

// Builds the mask from the engine's own bits, not SDL's: left and right held give 2 + 8 = 10. Both
// extra buttons share the "other" bit.
std::uint8_t held_mask(Uint32 state) {
  std::uint8_t mask = 0;
  if (state & SDL_BUTTON_LMASK) mask |= mouse_mask(MouseButton::left);
  if (state & SDL_BUTTON_MMASK) mask |= mouse_mask(MouseButton::middle);
  if (state & SDL_BUTTON_RMASK) mask |= mouse_mask(MouseButton::right);
  if (state & (SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK)) mask |= mouse_mask(MouseButton::other);
  return mask;
}

Event of_type(EventType type) {
  Event e;
  e.type = type;
  return e;
}

}  // namespace

// A finger is identified by device and id together. The pointer goes into fingers_, so adding or
// erasing a finger can invalidate it.
Translator::Finger* Translator::find_finger(SDL_TouchID touch, SDL_FingerID id) {
  for (Finger& f : fingers_)
    if (f.touch == touch && f.id == id) return &f;
  return nullptr;
}

// Finds the lowest index not in use. With fingers 0 and 1 down, lifting 0 lets the next finger
// take 0 while the other stays 1. The loop ends because fingers_ is finite.
int Translator::free_index() const {
  for (int i = 0;; ++i) {
    const bool used = std::any_of(fingers_.begin(), fingers_.end(), [i](const Finger& f) { return f.index == i; });
    if (!used) return i;
  }
}

void Translator::translate_touch(const SDL_TouchFingerEvent& t, std::vector<Event>* out) {
  Event e = of_type(EventType::touch);
  // SDL gives fractions of the window: x = 0.5 in a window 800 wide is pixel 400.
  e.position = {t.x * width_, t.y * height_};
  e.delta = {t.dx * width_, t.dy * height_};
  Finger* finger = find_finger(t.touchId, t.fingerId);
  if (t.type == SDL_FINGERDOWN) {
    // A second down for a known finger keeps its index, so no finger is listed twice.
    if (!finger) {
      fingers_.push_back(Finger{t.touchId, t.fingerId, free_index()});
      finger = &fingers_.back();
    }
    e.phase = TouchPhase::pressed;
    e.pressed = true;
    e.delta = {0.0f, 0.0f};
  } else if (!finger) {
    return;  // a finger that went down before we started listening
  } else if (t.type == SDL_FINGERMOTION) {
    e.phase = TouchPhase::dragged;
    e.pressed = true;
  } else {
    e.phase = TouchPhase::released;
    e.delta = {0.0f, 0.0f};
  }
  e.finger = finger->index;
  if (t.type == SDL_FINGERUP) {
    // Copied first, because finger points into the vector that erase_if is about to shift.
    const int index = finger->index;
    std::erase_if(fingers_, [index](const Finger& f) { return f.index == index; });
  }
  out->push_back(e);
}

void Translator::enter_background(std::vector<Event>* out) {
  // SDL announces the background twice (will enter, did enter); the flag lets only the first one
  // send events.
  if (background_) return;
  background_ = true;
  // The system takes the screen away: every finger is lifted as cancelled, so no tap
  // completes and no drag goes on when the game comes back.
  for (const Finger& f : fingers_) {
    Event e = of_type(EventType::touch);
    e.phase = TouchPhase::released;
    e.finger = f.index;
    e.cancelled = true;
    out->push_back(e);
  }
  // Later motion or lift events for these fingers find no entry and are dropped, so none is
  // released twice.
  fingers_.clear();
  release_keys();
  // Sent last, so the receiver sees every touch end before it learns of the pause.
  out->push_back(of_type(EventType::app_paused));
}

std::vector<Event> Translator::translate(const SDL_Event& event) {
  std::vector<Event> out;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      Event e = of_type(EventType::mouse_button);
      e.position = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      e.button = button_for(event.button.button);
      e.pressed = event.type == SDL_MOUSEBUTTONDOWN;
      e.clicks = event.button.clicks;
      // SDL can report one touch both as a finger and as a mouse event; this flag lets the
      // receiver tell them apart.
      e.emulated = event.button.which == SDL_TOUCH_MOUSEID;
      out.push_back(e);
      break;
    }
    case SDL_MOUSEMOTION: {
      Event e = of_type(EventType::mouse_motion);
      e.position = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
      e.delta = {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)};
      e.buttons_held = held_mask(event.motion.state);
      e.emulated = event.motion.which == SDL_TOUCH_MOUSEID;
      out.push_back(e);
      break;
    }
    case SDL_MOUSEWHEEL: {
      Event e = of_type(EventType::mouse_wheel);
      // With flipped ("natural") scrolling SDL reverses the values; the factor undoes that, so a
      // flipped y of 1 becomes -1.
      const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // Positive y scrolls away from the user (content moves down), as SDL counts it.
      e.delta = {sign * event.wheel.preciseX, sign * event.wheel.preciseY};
      e.position = {static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)};
      e.emulated = event.wheel.which == SDL_TOUCH_MOUSEID;
      out.push_back(e);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keysym& k = event.key.keysym;
      const bool down = event.type == SDL_KEYDOWN;
      // The back key never shows up as a key event: its first press becomes a back request, while
      // repeats and the release give nothing.
      if (k.scancode == SDL_SCANCODE_AC_BACK) {
        if (down && !event.key.repeat) out.push_back(of_type(EventType::back_request));
        break;
      }
      Event e = of_type(EventType::key);
      e.key = key_for(k.scancode);
      e.scancode = static_cast<int>(k.scancode);
      e.pressed = down;
      e.repeat = event.key.repeat != 0;
      e.alt = (k.mod & KMOD_ALT) != 0;
      e.ctrl = (k.mod & KMOD_CTRL) != 0;
      e.shift = (k.mod & KMOD_SHIFT) != 0;
      // Key::other stands for many different keys, so one held flag could not describe them;
      // key_held(Key::other) stays false.
      if (e.key != Key::other) held_[static_cast<size_t>(e.key)] = down;
      out.push_back(e);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      translate_touch(event.tfinger, &out);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      enter_background(&out);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      // Resumed is sent only after a pause was, which keeps the two paired.
      if (background_) {
        background_ = false;
        out.push_back(of_type(EventType::app_resumed));
      }
      break;
    case SDL_QUIT:
      out.push_back(of_type(EventType::close_request));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        set_window_size(event.window.data1, event.window.data2);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        release_keys();  // the key-up goes to another window; an arrow must not stick
      }
      break;
    default:
      break;
  }
  return out;
}

}  // namespace yt::input
