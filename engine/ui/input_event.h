#pragma once
// The interface's input events: mouse, touch and keys in interface pixels. from_sdl turns an
// SDL event into one; the interface takes what lands on its controls and hands the rest back
// (UiTree::handle_event returns false) for the game's own handling.
#include <SDL.h>

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/input/input_event.h"

namespace yt {

enum class InputKind { mouse_button, mouse_motion, mouse_wheel, touch, touch_drag, key };

enum MouseButton : int { mouse_left = 1, mouse_middle = 2, mouse_right = 3 };

struct InputEvent {
  InputKind kind = InputKind::mouse_motion;
  glm::vec2 position{0.0f};  // interface pixels; for controls, relative to the control
  glm::vec2 global_position{0.0f};
  glm::vec2 relative{0.0f};  // motion since the last event
  int button = 0;            // MouseButton
  bool pressed = false;      // button, touch or key went down
  std::uint32_t button_mask = 0;  // buttons held during motion (bit button-1)
  glm::vec2 wheel{0.0f};     // wheel steps, y > 0 away from the user
  int finger = 0;            // touch index
  bool canceled = false;     // a touch taken away by the system
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode keycode = SDLK_UNKNOWN;
  bool repeat = false;
  std::uint16_t modifiers = 0;
  bool from_touch = false;  // a mouse event the interface made from a touch
  glm::vec2 press_position{0.0f};  // while a button is held: where it went down (window)

  bool is_pointer() const { return kind != InputKind::key; }
  bool is_press(int b) const { return kind == InputKind::mouse_button && pressed && button == b; }
  bool is_release(int b) const { return kind == InputKind::mouse_button && !pressed && button == b; }
  bool is_key_press(SDL_Scancode s) const { return kind == InputKind::key && pressed && scancode == s; }
};

// Window pixels to interface pixels: `scale` is interface pixels per window pixel. Touch
// positions arrive normalised (0..1) and are mapped onto `interface_size`. Events the
// interface does not route (quit, window, text) give nullopt.
std::optional<InputEvent> input_from_sdl(const SDL_Event& event, glm::vec2 interface_size, float scale = 1.0f);
// The same from the game's device events (window pixels); system events give nullopt, and
// so do mouse events the system made from touches (the touch itself is routed).
std::optional<InputEvent> input_from_device(const input::Event& event, float scale = 1.0f);

}  // namespace yt
