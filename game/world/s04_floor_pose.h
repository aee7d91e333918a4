#pragma once
// 韩暮 on the rug in the game-night memory (S04): his painted figure is one square image of him
// sitting on the floor with the controller, too wide and too low for an upright quad. The floor
// pose lays the image over the room as a bent sheet instead: seen from the scene eye, each
// image pixel lands where the painting puts it, the upper body standing in the plane z = 0.25
// and the legs lying on the rug. It hides his upright quad and his chair, records the mapped
// silhouette for the speech bubbles ("floor_speech_head", "floor_speech_body") and puts his
// controller prop in his painted hands. The world runs it after placing the S04 figures.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace yt {
class Camera3D;
}

namespace yt::game {

class Room;

namespace S04FloorPose {
inline constexpr const char* IMAGE = "assets/characters/S04-floor-v3/han-mu-floor-shoes-v3.png";
inline constexpr int IMAGE_SIZE = 1254;

void apply(Room& world);

// Where image pixel `p` lies in the world, seen through `camera` (a 640 × 400 view at the
// scene eye): upper rows on the plane z = 0.25, rows from 930 on the rug, blended between.
glm::vec3 image_point(const Camera3D& camera, glm::vec2 p);
}  // namespace S04FloorPose

}  // namespace yt::game
