/*
 * Maps between world points and viewport pixels for a perspective camera. Everything is built on
 * camera_transform(), the global transform with unit axes: its inverse is the view matrix, and
 * rays, depth points and frustum planes are laid out in camera space and carried through it.
 * Nothing is cached, so a change to the node, field of view or viewport shows in the next call.
 */
#include "engine/scene/camera3d.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace yt {

glm::mat4 Camera3D::camera_transform() const {
  glm::mat4 g = global_transform();
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 axis(g[i]);
    const float len = glm::length(axis);
    // A zero-length axis is left as it is, since dividing by it would give NaN.
    if (len > 0) g[i] = glm::vec4(axis / len, 0);
  }
  return g;
}

glm::mat4 Camera3D::view_matrix() const { return affine_inverse(camera_transform()); }

glm::mat4 Camera3D::projection_matrix() const {
  return glm::perspective(glm::radians(fov_degrees), aspect(), near, far);
}

glm::vec2 Camera3D::unproject_position(glm::vec3 world) const {
  const glm::vec4 clip = projection_matrix() * view_matrix() * glm::vec4(world, 1.0f);
  // Keeps the division finite for points in the plane of the eye, where w is zero.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  // NDC runs -1..1 with y up, pixels run from the top left with y down: NDC (0, 0) in a 640x400
  // viewport gives (320, 200).
  return {(ndc.x * 0.5f + 0.5f) * viewport_size.x, (0.5f - ndc.y * 0.5f) * viewport_size.y};
}

bool Camera3D::is_position_behind(glm::vec3 world) const {
  const glm::mat4 t = camera_transform();
  const glm::vec3 forward = -glm::vec3(t[2]);
  return glm::dot(world - glm::vec3(t[3]), forward) < near;
}

glm::vec3 Camera3D::project_ray_origin(glm::vec2) const { return eye_position(); }

glm::vec3 Camera3D::project_ray_normal(glm::vec2 pixel) const {
  const glm::mat4 t = camera_transform();
  const float tan_half = std::tan(glm::radians(fov_degrees) * 0.5f);
  const float nx = (pixel.x / viewport_size.x) * 2.0f - 1.0f;
  const float ny = 1.0f - (pixel.y / viewport_size.y) * 2.0f;
  // The point under the pixel on the plane one unit ahead; the centre pixel gives (0, 0, -1).
  const glm::vec3 local(nx * tan_half * aspect(), ny * tan_half, -1.0f);
  return glm::normalize(transform_vector(t, local));
}

glm::vec3 Camera3D::project_position(glm::vec2 pixel, float depth) const {
  const glm::mat4 t = camera_transform();
  const float tan_half = std::tan(glm::radians(fov_degrees) * 0.5f);
  const float nx = (pixel.x / viewport_size.x) * 2.0f - 1.0f;
  const float ny = 1.0f - (pixel.y / viewport_size.y) * 2.0f;
  const glm::vec3 local(nx * tan_half * aspect() * depth, ny * tan_half * depth, -depth);
  return transform_point(t, local);
}

std::array<Plane, 6> Camera3D::frustum_planes() const {
  const glm::mat4 t = camera_transform();
  const glm::vec3 o(t[3]);
  const glm::vec3 back(t[2]);
  const glm::vec3 fwd = -back;
  const float tan_v = std::tan(glm::radians(fov_degrees) * 0.5f);
  const float tan_h = tan_v * aspect();
  // A side plane contains the eye, so its d follows from the normal and the eye position.
  auto through_eye = [&](glm::vec3 n) {
    n = glm::normalize(n);
    return Plane{n, glm::dot(n, o)};
  };
  std::array<Plane, 6> p;
  p[0] = Plane{back, glm::dot(back, o + fwd * near)};
  p[1] = Plane{fwd, glm::dot(fwd, o + fwd * far)};
  // Side planes: outward normals in camera space, e.g. left = (-1, 0, tan_h) normalised.
  p[2] = through_eye(transform_vector(t, glm::vec3(-1, 0, tan_h)));
  p[3] = through_eye(transform_vector(t, glm::vec3(0, 1, tan_v)));
  p[4] = through_eye(transform_vector(t, glm::vec3(1, 0, tan_h)));
  p[5] = through_eye(transform_vector(t, glm::vec3(0, -1, tan_v)));
  return p;
}

}  // namespace yt
