#pragma once
// The game's device events: small plain records translated from SDL's, in window pixels.
// Beside pointer and key input they carry what the system says (back request, background,
// close request) and touches by finger index. The interface routes its own events
// (engine/ui/input_event.h); these are for the game's handling of what is left.
#include <cstdint>

#include <glm/vec2.hpp>

namespace yt::input {

enum class EventType : std::uint8_t {
  mouse_button,
  mouse_motion,
  mouse_wheel,
  key,
  touch,
  back_request,   // the system's back button or gesture
  app_paused,     // sent to the background by the system
  app_resumed,    // back in the foreground
  close_request,  // the window system asks the program to end
};

enum class MouseButton : std::uint8_t { none, left, middle, right, other };

// Held-button bits of a motion event.
inline constexpr std::uint8_t mouse_mask(MouseButton b) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(b)); }

enum class Key : std::uint8_t { other, escape, space, enter, left, right, up, down, f11 };
inline constexpr int kKeyCount = 9;

enum class TouchPhase : std::uint8_t { pressed, released, dragged };

struct Event {
  EventType type = EventType::mouse_motion;

  // Mouse and touch: where, in window pixels; motion, drags and the wheel: by how much.
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};

  // mouse_button, key, touch: pressed (true) or released.
  bool pressed = false;

  MouseButton button = MouseButton::none;
  std::uint8_t buttons_held = 0;  // mouse_motion: mouse_mask bits
  int clicks = 0;                 // mouse_button: 2 for a double click
  bool emulated = false;          // a mouse event that the system made from a touch

  Key key = Key::other;
  int scancode = 0;  // SDL scancode, for keys outside the table
  bool repeat = false;
  bool alt = false;
  bool ctrl = false;
  bool shift = false;

  int finger = -1;  // touch: 0 for the first finger down, 1 for the next, ...
  TouchPhase phase = TouchPhase::pressed;
  bool cancelled = false;  // touch released because the system took the touches away
};

}  // namespace yt::input
