#include "engine/render/canvas_cover.h"

#include <span>

#include "engine/render/canvas_blocks.h"

namespace yt {

namespace {

bool covers(const CanvasBatch& b, std::span<const CanvasVertex> six, const Rect2& target) {
  const auto quad = block_quad(six);
  if (!quad || quad->mode != static_cast<float>(CanvasMode::solid)) return false;
  if ((quad->rgba >> 24) != 0xffu) return false;  // not opaque
  if (b.clip && !b.clip->encloses(target)) return false;
  return quad->rect.encloses(target);
}

}  // namespace

CanvasStart first_visible(const CanvasList& list, const Rect2& target) {
  const auto& batches = list.batches();
  const std::span<const CanvasVertex> vertices(list.vertices());
  for (size_t i = batches.size(); i-- > 0;) {
    const CanvasBatch& b = batches[i];
    // A shader may draw a shape as it likes: its rectangles hide nothing.
    if (b.material && b.material->shader()) continue;
    if (b.count < 6 || static_cast<size_t>(b.first) + b.count > vertices.size()) continue;
    // Triangles start every third vertex of the batch; a rectangle is two of them.
    for (std::uint32_t k = (b.count - 6) / 3 + 1; k-- > 0;) {
      const std::uint32_t at = b.first + 3 * k;
      if (covers(b, vertices.subspan(at, 6), target)) return {i, at};
    }
  }
  return {};
}

}  // namespace yt
