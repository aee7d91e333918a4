#pragma once
// How a batch of the canvas is handed to the driver. A batch mixes vertex modes (panels and the
// glyphs on them), and its program pays, at every pixel, for every mode it holds: a software
// rasteriser runs both sides of each branch, so a panel in a batch with glyphs samples the
// glyph texture at each of its pixels. A large shape of one mode is therefore drawn on its own,
// with the program of its mode alone, and a large opaque solid one without blending; the small
// shapes between them stay together, in order, so the draw calls stay few.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/canvas.h"

namespace yt {

struct CanvasRun {
  std::uint32_t first = 0;  // vertex range
  std::uint32_t count = 0;
  std::uint8_t modes = 0;   // canvas_mode_bit of every vertex in it
  bool opaque = false;      // solid colours of full alpha only: blending would change nothing
};

// A shape of at least this many square interface pixels is worth a draw call of its own.
inline constexpr float kCanvasOwnRunArea = 128.0f * 128.0f;

// The runs of the triangles in vertices [first, first + count), in their order; together they
// cover the range exactly. Shapes of one mode (and opacity) reaching `own_area` form runs of
// their own; what lies between them joins into mixed runs.
std::vector<CanvasRun> split_canvas_runs(std::span<const CanvasVertex> vertices, std::uint32_t first,
                                         std::uint32_t count, float own_area = kCanvasOwnRunArea);

}  // namespace yt
