#pragma once
// What the display tells about the space the interface may use: the safe area (the part of
// the window that no notch, rounded corner or system bar covers) and the pixel density.
#include <SDL.h>

#include <optional>

#include <glm/vec2.hpp>

namespace yt {

struct DisplayMetrics {
  glm::vec2 safe_position{0.0f};  // window pixels
  glm::vec2 safe_size{0.0f};
  float dpi = 160.0f;     // dots per inch of the screen
  float density = 1.0f;   // dpi / 160: density-independent pixels to screen pixels
  bool android = false;   // the platform where the game takes these from the display
};

class Display {
 public:
  // What SDL knows of the window's display. SDL reports no safe area on the platforms it
  // runs on here, so it is the whole window; the density is 1 where SDL knows no dpi.
  static DisplayMetrics query(SDL_Window* window);

  // Tests (and the release checks) stand in a display of their own.
  void set_override(std::optional<DisplayMetrics> metrics) { override_ = metrics; }
  bool overridden() const { return override_.has_value(); }
  DisplayMetrics metrics(SDL_Window* window) const { return override_ ? *override_ : query(window); }

 private:
  std::optional<DisplayMetrics> override_;
};

}  // namespace yt
