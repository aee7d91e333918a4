#pragma once
// An interface tree drawn into the test window: laid out at a size, recorded, drawn over a
// cleared background and read back, as the game's frame draws its interface.
#include <glm/vec2.hpp>

#include "engine/math/color.h"
#include "engine/platform/app.h"
#include "engine/render/canvas_renderer.h"

namespace yt {
class Node;
}

namespace yt::test {

Pixels draw_tree(App& app, CanvasRenderer& renderer, Node& root, glm::ivec2 size, Color clear = Color(0, 0, 0, 1));

}  // namespace yt::test
