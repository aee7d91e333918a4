/*
 * Creates SDL system cursors on demand and keeps them, indexed by shape, for reuse.
 */
#include "engine/platform/system_cursors.h"

namespace yt {
namespace {
SDL_SystemCursor system_cursor(CursorShape shape) {
  return shape == CursorShape::pointing_hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW;
}
}  // namespace

void SystemCursors::set(CursorShape shape) {
  if (shape == shape_) return;
  // Recorded before the cursor is made, so a failed creation is not tried again until the shape
  // changes.
  shape_ = shape;
  auto& cursor = cursors_[static_cast<size_t>(shape)];
  if (!cursor) cursor.reset(SDL_CreateSystemCursor(system_cursor(shape)));
  if (cursor) SDL_SetCursor(cursor.get());
}

void SystemCursors::release() {
  if (shape_ != CursorShape::arrow && cursors_[0]) SDL_SetCursor(cursors_[0].get());
  shape_ = CursorShape::arrow;
  for (auto& c : cursors_) c.reset();
}

}  // namespace yt
