#pragma once
// A perspective camera looking down its -Z axis. The field of view is vertical, in degrees.
// Pixel coordinates are those of the viewport it renders into: origin top-left, y downward.
#include <array>

#include <glm/vec2.hpp>

#include "engine/scene/node3d.h"

namespace yt {

// A plane n·p = d; `distance` is positive on the side the normal points to.
struct Plane {
  glm::vec3 normal{0, 1, 0};
  float d = 0;
  float distance(glm::vec3 p) const { return glm::dot(normal, p) - d; }
};

class Camera3D : public Node3D {
 public:
  using Node3D::Node3D;
  const char* type_name() const override { return "Camera3D"; }

  float fov_degrees = 75.0f;
  float near = 0.05f;
  float far = 100.0f;
  // The viewport it renders into; the off-screen view keeps it up to date.
  glm::vec2 viewport_size{640, 400};

  float aspect() const { return viewport_size.y > 0 ? viewport_size.x / viewport_size.y : 1.0f; }
  glm::mat4 view_matrix() const;        // world -> camera, scale removed
  glm::mat4 projection_matrix() const;  // OpenGL clip space
  glm::mat4 camera_transform() const;   // global transform without scale
  glm::vec3 eye_position() const { return glm::vec3(global_transform()[3]); }

  // World point -> viewport pixel. Meaningless for points behind the camera (check first).
  glm::vec2 unproject_position(glm::vec3 world) const;
  // True when the point lies behind the near plane (cannot be projected).
  bool is_position_behind(glm::vec3 world) const;
  // Pixel -> ray: origin on the camera, unit direction through the pixel.
  glm::vec3 project_ray_origin(glm::vec2 pixel) const;
  glm::vec3 project_ray_normal(glm::vec2 pixel) const;
  // Pixel and distance along the view axis -> world point.
  glm::vec3 project_position(glm::vec2 pixel, float depth) const;

  // The six planes of the view volume, normals pointing out of it: near, far, left, top,
  // right, bottom. A point is inside when every distance is <= 0.
  std::array<Plane, 6> frustum_planes() const;
};

}  // namespace yt
