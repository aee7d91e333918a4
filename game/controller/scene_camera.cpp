/*
 * Sets a camera from constants chosen by scene, lets the room's own eye anchor override them, and
 * looks up the place text of a scene.
 */
#include "game/controller/scene_camera.h"

#include <map>

#include "game/world/hotel_staging.h"
#include "game/world/world.h"

namespace yt::game {

void place_scene_camera(Camera3D& camera, const Room* world, const std::string& scene) {
  glm::vec3 position(0.0f, 1.48f, 3.0f);
  glm::vec3 rotation(scene == "S02" ? -18.0f : -12.0f, 0.0f, 0.0f);
  float fov = 67.0f;
  if (scene == "S00") {
    position.z = 1.85f;
    fov = 48.0f;
    rotation.x = -14.5f;
  } else if (scene == "S03") {
    position.y = 1.65f;
  } else if (scene == "S05") {
    position = Hotel::EYE_POSITION;
    rotation = Hotel::EYE_ROTATION;
    fov = Hotel::FOV;
  }
  camera.set_position(position);
  camera.set_rotation_degrees(rotation);
  camera.fov_degrees = fov;
  // The id check keeps a room built for another scene from lending its eye. The anchor replaces
  // the position, angles and field of view set above. Scale goes back to 1 because a global
  // transform can carry scale from its parents.
  if (world && world->scene_eye && world->scene_id == scene) {
    camera.set_global_transform(world->scene_eye->global_transform());
    camera.set_scale(glm::vec3(1.0f));
    camera.fov_degrees = static_cast<float>(world->scene_eye->meta("fov_degrees").as_double(48.0));
  }
}

std::string scene_place_text(const std::string& scene) {
  static const std::map<std::string, std::string> kPlaces = {
      {"S00", "现在 · 夜晚书房"}, {"S01", "七年前 · 岛上小屋"}, {"S02", "十五年前 · 旧客厅"},
      {"S03", "十六年前 · 小店"}, {"S04", "十一年前 · 旧房间"}, {"S05", "七年前 · 岸上旅店"},
      {"S06", "七年前 · 当时的住处"}};
  const auto it = kPlaces.find(scene);
  return it == kPlaces.end() ? std::string() : it->second;
}

}  // namespace yt::game
