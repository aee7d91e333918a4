#pragma once
// The window's pointer in one of the system's shapes. Each SDL cursor is made on first use and
// freed with this object; where the system has no such cursor (a driver without a mouse) the
// pointer keeps its look, and the shape asked for is still remembered.
#include <SDL.h>

#include <array>
#include <memory>

#include "engine/input/cursor_shape.h"

namespace yt {

class SystemCursors {
 public:
  void set(CursorShape shape);
  CursorShape shape() const { return shape_; }
  // Frees every cursor made (before the video system goes); the arrow is shown again.
  void release();

 private:
  struct Free {
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
  };
  std::array<std::unique_ptr<SDL_Cursor, Free>, 2> cursors_;
  CursorShape shape_ = CursorShape::arrow;
};

}  // namespace yt
