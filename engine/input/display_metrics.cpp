/*
 * Asks SDL for platform, window size and screen dpi, keeping the struct's defaults where SDL gives
 * no usable answer.
 */
#include "engine/input/display_metrics.h"

#include <cstring>

namespace yt {

DisplayMetrics Display::query(SDL_Window* window) {
  DisplayMetrics m;
  const char* platform = SDL_GetPlatform();
  m.android = platform && std::strcmp(platform, "Android") == 0;
  if (!window) return m;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  m.safe_size = {static_cast<float>(w), static_cast<float>(h)};
  const int display = SDL_GetWindowDisplayIndex(window);
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0) {
    // Horizontal dpi comes first, diagonal dpi when that is zero; 320 dpi gives density 2.
    const float dpi = hdpi > 0 ? hdpi : ddpi;
    if (dpi > 0 && dpi < 10000) {
      m.dpi = dpi;
      m.density = dpi / 160.0f;
    }
  }
  return m;
}

}  // namespace yt
