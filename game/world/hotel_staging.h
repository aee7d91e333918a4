#pragma once
// The shore hotel (S05) when its authored scene is missing: room 203 seen from the pillow, the
// door open at the far wall onto a lit corridor where 韩暮 and 郑绮 stand facing each other.
// Built from boxes with the world's makers; the controller's camera uses the constants below
// whenever the world has no scene eye in S05.
#include <glm/vec3.hpp>

namespace yt::game {

class Room;

namespace Hotel {
inline constexpr glm::vec3 EYE_POSITION{0.0f, 1.0f, 1.8f};
inline constexpr glm::vec3 EYE_ROTATION{2.0f, 3.0f, 0.0f};  // degrees
inline constexpr float FOV = 52.0f;
void build(Room& world);
}  // namespace Hotel

}  // namespace yt::game
