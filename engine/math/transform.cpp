/*
 * Builds and takes apart affine transforms, and moves boxes through them. Angles are in degrees
 * and turn in the order roll, pitch, yaw; compose_transform and decompose_transform rely on the
 * two Euler functions agreeing on that order. A box is a minimum corner plus a size, and the
 * functions here expect the size not to be negative.
 */
#include "engine/math/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace yt {

glm::mat3 basis_from_euler_degrees(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const float sx = std::sin(r.x), cx = std::cos(r.x);
  const float sy = std::sin(r.y), cy = std::cos(r.y);
  const float sz = std::sin(r.z), cz = std::cos(r.z);
  // Written out from Ry * Rx * Rz; glm matrices are indexed [column][row].
  glm::mat3 m;
  m[0][0] = cy * cz + sy * sx * sz;
  m[0][1] = cx * sz;
  m[0][2] = -sy * cz + cy * sx * sz;
  m[1][0] = -cy * sz + sy * sx * cz;
  m[1][1] = cx * cz;
  m[1][2] = sy * sz + cy * sx * cz;
  m[2][0] = sy * cx;
  m[2][1] = -sx;
  m[2][2] = cy * cx;
  return m;
}

glm::vec3 euler_degrees_from_basis(const glm::mat3& m) {
  // Row/column names: m[c][r]. m[2][1] = -sin(pitch).
  const float m21 = std::clamp(m[2][1], -1.0f, 1.0f);
  glm::vec3 e;
  // Without the clamp, rounding to something like 1.0000001 would make asin return NaN.
  e.x = std::asin(-m21);
  if (std::abs(m21) < 0.9999f) {
    e.y = std::atan2(m[2][0], m[2][2]);
    e.z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
    e.y = std::atan2(-m[0][2], m[0][0]);
    // At pitch 90, yaw 30 with roll 10 comes back as yaw 20, roll 0: different angles, same basis.
    e.z = 0.0f;
  }
  return glm::degrees(e);
}

glm::mat4 compose_transform(glm::vec3 position, glm::vec3 rotation_degrees, glm::vec3 scale) {
  const glm::mat3 b = basis_from_euler_degrees(rotation_degrees);
  glm::mat4 m(1.0f);
  // Scaling the columns applies the scale along the object's own axes, before the rotation.
  m[0] = glm::vec4(b[0] * scale.x, 0.0f);
  m[1] = glm::vec4(b[1] * scale.y, 0.0f);
  m[2] = glm::vec4(b[2] * scale.z, 0.0f);
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

DecomposedTransform decompose_transform(const glm::mat4& m) {
  DecomposedTransform d;
  d.position = glm::vec3(m[3]);
  glm::vec3 c0(m[0]), c1(m[1]), c2(m[2]);
  d.scale = glm::vec3(glm::length(c0), glm::length(c1), glm::length(c2));
  // A mirrored basis keeps its handedness in a negative x scale.
  if (glm::dot(glm::cross(c0, c1), c2) < 0.0f) d.scale.x = -d.scale.x;
  glm::mat3 b;
  // Dividing by the signed scale turns a mirrored basis back into a pure rotation, which the Euler
  // step needs. A zero scale has lost its axis, so a unit axis replaces the division by zero.
  b[0] = d.scale.x != 0 ? c0 / d.scale.x : glm::vec3(1, 0, 0);
  b[1] = d.scale.y != 0 ? c1 / d.scale.y : glm::vec3(0, 1, 0);
  b[2] = d.scale.z != 0 ? c2 / d.scale.z : glm::vec3(0, 0, 1);
  d.rotation_degrees = euler_degrees_from_basis(b);
  return d;
}

// The columns are right, up and back: the result looks along its -z axis. A near-zero forward
// gives the identity.
glm::mat3 look_basis(glm::vec3 forward, glm::vec3 up) {
  if (glm::length(forward) < 1e-8f) return glm::mat3(1.0f);
  const glm::vec3 z = -glm::normalize(forward);
  glm::vec3 x = glm::cross(up, z);
  // When up is parallel to forward the cross product vanishes, so another axis takes over: world
  // y, or world z when the view itself is near vertical.
  if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1), z);
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::mat3(x, y, z);
}

glm::mat4 affine_inverse(const glm::mat4& m) {
  // Needs an invertible 3x3 part, so no zero scale. From q = A * p + t follows p = inv * q - inv *
  // t, hence the translation below.
  const glm::mat3 inv = glm::inverse(glm::mat3(m));
  glm::mat4 out(inv);
  out[3] = glm::vec4(-(inv * glm::vec3(m[3])), 1.0f);
  return out;
}

Aabb Aabb::merged(const Aabb& o) const {
  const glm::vec3 lo = glm::min(position, o.position);
  const glm::vec3 hi = glm::max(end(), o.end());
  return {lo, hi - lo};
}

Aabb Aabb::expanded_to(glm::vec3 p) const {
  const glm::vec3 lo = glm::min(position, p);
  const glm::vec3 hi = glm::max(end(), p);
  return {lo, hi - lo};
}

glm::vec3 Aabb::corner(int index) const {
  // Bits choose the far side: 4 for x, 2 for y, 1 for z. Corner 5 is far in x and z, near in y.
  return position + glm::vec3((index & 4) ? size.x : 0.0f, (index & 2) ? size.y : 0.0f, (index & 1) ? size.z : 0.0f);
}

Aabb Aabb::transformed(const glm::mat4& m) const {
  // Arvo's method: each output axis gathers the extremes of each input axis's contribution.
  glm::vec3 lo(m[3]), hi(m[3]);
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      const float a = m[c][r] * position[c];
      const float b = m[c][r] * end()[c];
      // A negative entry swaps the ends: -1 over the span 2..5 gives -2 and -5, so min adds -5 to
      // lo and max -2 to hi.
      lo[r] += std::min(a, b);
      hi[r] += std::max(a, b);
    }
  }
  return {lo, hi - lo};
}

}  // namespace yt
