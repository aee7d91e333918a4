#include "engine/render/canvas_runs.h"

#include <cmath>

namespace yt {

namespace {

float triangle_area(const CanvasVertex* t) {
  return std::abs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) * 0.5f;
}

bool opaque_solid(const CanvasVertex& v) {
  return canvas_mode_bit(v.mode) == canvas_mode_bit(0.0f) && (v.rgba >> 24) == 0xffu;
}

// What a triangle needs of its program: its mode, and for solid ones whether blending matters.
struct Kind {
  std::uint8_t mode = 0;
  bool opaque = false;
  bool operator==(const Kind&) const = default;
};

Kind kind_of(const CanvasVertex* t) {
  std::uint8_t mode = 0;
  bool opaque = true;
  for (int i = 0; i < 3; ++i) {
    mode |= canvas_mode_bit(t[i].mode);
    opaque = opaque && opaque_solid(t[i]);
  }
  return {mode, opaque};
}

}  // namespace

std::vector<CanvasRun> split_canvas_runs(std::span<const CanvasVertex> vertices, std::uint32_t first,
                                         std::uint32_t count, float own_area) {
  std::vector<CanvasRun> out;
  if (count == 0 || first >= vertices.size()) return out;
  const std::uint32_t end = std::min<std::uint32_t>(first + count, static_cast<std::uint32_t>(vertices.size()));
  bool last_stands_alone = false;
  auto emit = [&](const CanvasRun& run, bool alone) {
    if (!alone && !out.empty() && !last_stands_alone) {
      // Small shapes between large ones share one draw.
      CanvasRun& mixed = out.back();
      mixed.count += run.count;
      mixed.modes |= run.modes;
      mixed.opaque = false;
    } else {
      out.push_back(run);
      if (!alone) out.back().opaque = false;
    }
    last_stands_alone = alone;
  };
  // Maximal spans of triangles of one kind, then each judged by its area.
  std::uint32_t i = first;
  while (i < end) {
    const std::uint32_t span_start = i;
    if (end - i < 3) {  // a stray tail is drawn with what precedes it
      emit({span_start, end - i, 0x0f, false}, false);
      break;
    }
    const Kind kind = kind_of(&vertices[i]);
    float area = 0.0f;
    while (i + 3 <= end && kind_of(&vertices[i]) == kind) {
      area += triangle_area(&vertices[i]);
      i += 3;
    }
    emit({span_start, i - span_start, kind.mode, kind.opaque}, area >= own_area);
  }
  return out;
}

}  // namespace yt
