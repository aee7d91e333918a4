#pragma once
// What a recorded canvas would put on the screen, as one number: two lists with the same
// signature for the same target draw the same pixels, so a frame whose signature is the one on
// show need not be drawn again. It covers every vertex, every batch's texture (by GL name and,
// for textures made from images, by their pixels), filter, clip and screen shader with its
// parameters. Textures given by bare GL name (the 3D view's picture) are the caller's to watch.
#include <cstdint>
#include <optional>

#include "engine/render/canvas.h"
#include "engine/render/canvas_renderer.h"

namespace yt {

// Empty when the picture changes by itself: a screen shader reads the clock.
std::optional<std::uint64_t> canvas_signature(const CanvasList& list, const CanvasTarget& target);

}  // namespace yt
