#pragma once
// What of a frame's canvas can be seen: a rectangle of one opaque colour that covers the whole
// target (a menu's backdrop) hides everything drawn before it, which then costs nothing.
#include <cstddef>
#include <cstdint>

#include "engine/math/rect.h"
#include "engine/render/canvas.h"

namespace yt {

// Where drawing starts: the batch, and the vertex within it, of the last plain opaque rectangle
// that covers `target` (no shader, no clip short of the target); the list's start when there is
// none.
struct CanvasStart {
  size_t batch = 0;
  std::uint32_t vertex = 0;
};
CanvasStart first_visible(const CanvasList& list, const Rect2& target);

}  // namespace yt
