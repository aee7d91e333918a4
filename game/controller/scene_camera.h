#pragma once
// The view each scene opens with: the camera's place, angles and field of view (a memory's own
// eye anchor when its room has one). The controller sets up its camera with it at every scene
// change and view reset; the release checks that draw a room without the rest of the game use
// the same set-up.
#include <string>

#include "engine/scene/camera3d.h"

namespace yt::game {

class Room;

// Puts the camera at the scene's default view. `world` may be null; its scene eye counts only
// when the built room is `scene`.
void place_scene_camera(Camera3D& camera, const Room* world, const std::string& scene);

// The place line of the title plate for a scene; empty for a scene without one.
std::string scene_place_text(const std::string& scene);

}  // namespace yt::game
