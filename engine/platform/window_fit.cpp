/*
 * Shrinks a wanted window size to the room a display offers and derives the smallest size it may
 * be dragged to.
 */
#include "engine/platform/window_fit.h"

#include <algorithm>
#include <cmath>

namespace yt {

WindowSize fit_window_size(WindowSize wanted, WindowSize usable, int frame_height) {
  if (wanted.width <= 0 || wanted.height <= 0 || usable.width <= 0 || usable.height <= 0) return wanted;
  const int room_w = usable.width;
  const int room_h = std::max(1, usable.height - std::max(0, frame_height));
  if (wanted.width <= room_w && wanted.height <= room_h) return wanted;
  // One factor for both sides: 1280 x 800 in 1366 x 728 with a 40 pixel frame has 688 rows, scale
  // 0.86, and becomes 1100 x 688.
  const double scale = std::min(static_cast<double>(room_w) / wanted.width, static_cast<double>(room_h) / wanted.height);
  return {std::max(1, static_cast<int>(std::floor(wanted.width * scale))),
          std::max(1, static_cast<int>(std::floor(wanted.height * scale)))};
}

WindowSize minimum_window_size(WindowSize opened) {
  return {std::min(opened.width, kMinimumWindow.width), std::min(opened.height, kMinimumWindow.height)};
}

}  // namespace yt
