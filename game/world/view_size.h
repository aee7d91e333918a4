#pragma once
// The size of the off-screen view the world is drawn into. A scene is drawn at its own height
// (800 pixels for the study and the three large memories, 400 for the others) and as wide as
// the window's shape asks, so the stretch onto the window is the same across and down: the
// figures keep their proportions on a 16:9 or a 3:2 window, with nothing cut and no bars.
//
//   scene_view_size("S00", {1920, 1080})  // 1422 x 800
//   scene_view_size("S05", {1920, 1080})  // 711 x 400
#include <string_view>

#include <glm/vec2.hpp>

namespace yt::game {

// The view of a scene on a 16:10 window.
inline constexpr glm::ivec2 kLargeSceneView{1280, 800};
inline constexpr glm::ivec2 kSmallSceneView{640, 400};

// Whether a scene is drawn at the large view's height.
bool is_large_view_scene(std::string_view scene);

// `height` rows and the width that gives the window's aspect (rounded to the nearest pixel);
// a window with no area gives the 16:10 width. The aspect is held between 1:2 and 4:1.
glm::ivec2 view_size_at_height(int height, glm::ivec2 window);

// The off-screen view of `scene` on a window of `window` pixels.
glm::ivec2 scene_view_size(std::string_view scene, glm::ivec2 window);

}  // namespace yt::game
