/*
 * Sizes the off-screen view for a window: the scene chooses only the number of rows, and the
 * window's shape then sets the width.
 */
#include "game/world/view_size.h"

#include <algorithm>
#include <cmath>

namespace yt::game {

bool is_large_view_scene(std::string_view scene) {
  return scene == "S00" || scene == "S01" || scene == "S02" || scene == "S04";
}

glm::ivec2 view_size_at_height(int height, glm::ivec2 window) {
  // Zero or negative heights count as one row, so a view never has an empty side.
  height = std::max(1, height);
  double aspect = 1.6;
  if (window.x > 0 && window.y > 0) aspect = std::clamp(static_cast<double>(window.x) / window.y, 0.5, 4.0);
  return {std::max(1, static_cast<int>(std::lround(height * aspect))), height};
}

glm::ivec2 scene_view_size(std::string_view scene, glm::ivec2 window) {
  const glm::ivec2 base = is_large_view_scene(scene) ? kLargeSceneView : kSmallSceneView;
  return view_size_at_height(base.y, window);
}

}  // namespace yt::game
