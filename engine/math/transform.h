#pragma once
// Rigid transforms for the 3D world: rotations as Euler angles in degrees applied in the
// order Y (yaw), X (pitch), Z (roll), composition with position and scale, and the reverse.
// Everything is a plain function over glm values.
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace yt {

// Basis for Euler angles in degrees (x = pitch, y = yaw, z = roll): R = Ry * Rx * Rz.
glm::mat3 basis_from_euler_degrees(glm::vec3 degrees);
// Inverse of basis_from_euler_degrees for an orthonormal basis; pitch in [-90, 90].
glm::vec3 euler_degrees_from_basis(const glm::mat3& basis);

// T * R * S.
glm::mat4 compose_transform(glm::vec3 position, glm::vec3 rotation_degrees, glm::vec3 scale);

struct DecomposedTransform {
  glm::vec3 position{0.0f};
  glm::vec3 rotation_degrees{0.0f};
  glm::vec3 scale{1.0f};
};
// Splits an affine transform without shear back into position, Euler angles and scale.
DecomposedTransform decompose_transform(const glm::mat4& m);

// Orthonormal basis whose -Z axis points along `forward` with +Y as close to `up` as possible.
// When forward is parallel to up another up axis is chosen, so the result is always valid.
glm::mat3 look_basis(glm::vec3 forward, glm::vec3 up = glm::vec3(0, 1, 0));

// Inverse of an affine matrix (cheaper and steadier than a general inverse).
glm::mat4 affine_inverse(const glm::mat4& m);

inline glm::vec3 transform_point(const glm::mat4& m, glm::vec3 p) {
  return glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z + glm::vec3(m[3]);
}
inline glm::vec3 transform_vector(const glm::mat4& m, glm::vec3 v) {
  return glm::vec3(m[0]) * v.x + glm::vec3(m[1]) * v.y + glm::vec3(m[2]) * v.z;
}

// An axis-aligned box: position is the minimum corner, size the extent on each axis.
struct Aabb {
  glm::vec3 position{0.0f};
  glm::vec3 size{0.0f};

  glm::vec3 end() const { return position + size; }
  glm::vec3 center() const { return position + size * 0.5f; }
  bool has_volume() const { return size.x > 0 && size.y > 0 && size.z > 0; }
  Aabb merged(const Aabb& o) const;
  Aabb expanded_to(glm::vec3 p) const;
  // The box that holds this box after `m` is applied.
  Aabb transformed(const glm::mat4& m) const;
  glm::vec3 corner(int index) const;  // index = 4*x + 2*y + z, minimum before maximum
};

}  // namespace yt
