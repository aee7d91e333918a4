/*
 * Finds the nearest collider that a ray meets. collect_shapes gathers the enabled shapes that have
 * a body, and cast_ray goes through them, rejecting most misses by bounding sphere and layer
 * before taking the ray into the shape's local space for intersect_shape. The best distance so far
 * shortens the search for the shapes that follow. A caller may keep the shape list between casts,
 * as long as the nodes in it stay alive.
 */
#include "engine/scene/collision.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace yt {

// The result is the minimum corner and the full size, centred on the origin. cast_ray relies on
// that centring when it uses the node's position as the centre of the bounding sphere.
Aabb CollisionShapeData::local_aabb() const {
  switch (kind) {
    case Kind::box: return {-size * 0.5f, size};
    case Kind::sphere: return {glm::vec3(-radius), glm::vec3(2 * radius)};
    case Kind::cylinder: return {glm::vec3(-radius, -height * 0.5f, -radius), glm::vec3(2 * radius, height, 2 * radius)};
  }
  return {};
}

CollisionObject3D* CollisionShape3D::body() const {
  Node* p = parent();
  // The family tag stands in for a dynamic_cast, so kCollisionObjectFamily must be set on
  // CollisionObject3D and its subclasses alone, or this cast is invalid.
  return p && p->family() == kCollisionObjectFamily ? static_cast<CollisionObject3D*>(p) : nullptr;
}

namespace {

// Slab test against a box centred on the origin.
std::optional<float> ray_box(glm::vec3 half, glm::vec3 o, glm::vec3 d, glm::vec3* normal) {
  // The ray is inside the box between the latest entry and the earliest exit over the three axes.
  // With half size 1, origin (-3, 0, 0) and direction (1, 0, 0), x gives 2 and 4, so the hit is at
  // 2 with normal (-1, 0, 0).
  float t_near = -std::numeric_limits<float>::infinity();
  float t_far = std::numeric_limits<float>::infinity();
  int axis_near = -1;
  float sign_near = 0;
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to this pair of faces would divide by nearly zero: it misses when it starts
    // outside them, otherwise the axis sets no limit.
    if (std::abs(d[a]) < 1e-12f) {
      if (o[a] < -half[a] || o[a] > half[a]) return std::nullopt;
      continue;
    }
    float t1 = (-half[a] - o[a]) / d[a];
    float t2 = (half[a] - o[a]) / d[a];
    float s = -1;  // the face hit first when entering along +d is the minus face
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > t_near) {
      t_near = t1;
      axis_near = a;
      sign_near = s;
    }
    t_far = std::min(t_far, t2);
    if (t_near > t_far) return std::nullopt;
  }
  // The exit lies behind the start, so the whole box does.
  if (t_far < 0) return std::nullopt;
  glm::vec3 n(0.0f);
  if (t_near < 0 || axis_near < 0) {
    // Starting inside: report the start point, facing back along the ray.
    *normal = -glm::normalize(d);
    return 0.0f;
  }
  n[axis_near] = sign_near;
  *normal = n;
  return t_near;
}

// Solves a·t² + 2b·t + c = 0 for the smaller root. Radius 1, origin (0, 0, 3) and direction (0, 0,
// -1) give b = -3, c = 8, disc = 1 and t = 2. Keeping a makes directions of other lengths work.
std::optional<float> ray_sphere(float r, glm::vec3 o, glm::vec3 d, glm::vec3* normal) {
  const float a = glm::dot(d, d);
  const float b = glm::dot(o, d);
  const float c = glm::dot(o, o) - r * r;
  if (c <= 0) {
    *normal = -glm::normalize(d);
    return 0.0f;
  }
  const float disc = b * b - a * c;
  // From outside, b > 0 means the ray is heading away from the centre.
  if (disc < 0 || b > 0) return std::nullopt;
  const float t = (-b - std::sqrt(disc)) / a;
  *normal = glm::normalize(o + d * t);
  return t;
}

std::optional<float> ray_cylinder(float r, float h, glm::vec3 o, glm::vec3 d, glm::vec3* normal) {
  const float hh = h * 0.5f;
  const bool inside_radial = o.x * o.x + o.z * o.z <= r * r;
  if (inside_radial && std::abs(o.y) <= hh) {
    *normal = -glm::normalize(d);
    return 0.0f;
  }
  float best = std::numeric_limits<float>::infinity();
  glm::vec3 best_n(0.0f);
  // Side.
  const float a = d.x * d.x + d.z * d.z;
  if (a > 1e-12f) {
    const float b = o.x * d.x + o.z * d.z;
    const float c = o.x * o.x + o.z * o.z - r * r;
    const float disc = b * b - a * c;
    if (disc >= 0) {
      // Only the smaller root can be an entry. When the start is within the radius but above or
      // below the cylinder, this root is negative and the caps decide.
      const float t = (-b - std::sqrt(disc)) / a;
      const float y = o.y + d.y * t;
      if (t >= 0 && std::abs(y) <= hh && t < best) {
        best = t;
        best_n = glm::normalize(glm::vec3(o.x + d.x * t, 0, o.z + d.z * t));
      }
    }
  }
  // Caps.
  if (std::abs(d.y) > 1e-12f) {
    for (float cap : {hh, -hh}) {
      const float t = (cap - o.y) / d.y;
      // A cap counts only when it is hit before the side.
      if (t < 0 || t >= best) continue;
      const glm::vec3 p = o + d * t;
      if (p.x * p.x + p.z * p.z <= r * r) {
        // Only the cap facing the ray's start can be the entry.
        if ((cap > 0 && o.y >= hh) || (cap < 0 && o.y <= -hh)) {
          best = t;
          best_n = glm::vec3(0, cap > 0 ? 1.0f : -1.0f, 0);
        }
      }
    }
  }
  if (!std::isfinite(best)) return std::nullopt;
  *normal = best_n;
  return best;
}

}  // namespace

// Distances come back in multiples of the direction's length, so the direction need not be unit
// here. The normal is written only on a hit.
std::optional<float> intersect_shape(const CollisionShapeData& shape, glm::vec3 origin, glm::vec3 direction,
                                     glm::vec3* normal) {
  switch (shape.kind) {
    case CollisionShapeData::Kind::box: return ray_box(shape.size * 0.5f, origin, direction, normal);
    case CollisionShapeData::Kind::sphere: return ray_sphere(shape.radius, origin, direction, normal);
    case CollisionShapeData::Kind::cylinder: return ray_cylinder(shape.radius, shape.height, origin, direction, normal);
  }
  return std::nullopt;
}

namespace {
// The type test by family: a pick walks every node of the room.
void collect(Node& n, std::vector<CollisionShape3D*>* out) {
  if (n.family() == kCollisionShapeFamily) {
    auto* s = static_cast<CollisionShape3D*>(&n);
    if (!s->disabled && s->body()) out->push_back(s);
  }
  // Children are visited even below a disabled shape, and the order is parent first, which settles
  // ties in cast_ray.
  for (const auto& c : n.children()) collect(*c, out);
}
}  // namespace

std::vector<CollisionShape3D*> collect_shapes(Node& root) {
  std::vector<CollisionShape3D*> out;
  collect(root, &out);
  return out;
}

std::optional<RayHit> cast_ray(const std::vector<CollisionShape3D*>& shapes, glm::vec3 origin, glm::vec3 direction,
                               float length, std::uint32_t layer_mask) {
  const float dir_len = glm::length(direction);
  // Written as a negated comparison so that a NaN length is rejected as well.
  if (dir_len < 1e-12f || !(length > 0)) return std::nullopt;
  const glm::vec3 dir = direction / dir_len;
  std::optional<RayHit> best;
  float best_t = length;
  for (CollisionShape3D* s : shapes) {
    // The list may be older than the flag, so it is checked again here.
    if (s->disabled) continue;
    const glm::mat4& g = s->global_transform();
    // Cheap reject first: the shape's bounding sphere in world space.
    const Aabb box = s->shape.local_aabb();
    const float max_scale2 = std::max({glm::dot(glm::vec3(g[0]), glm::vec3(g[0])), glm::dot(glm::vec3(g[1]), glm::vec3(g[1])),
                                       glm::dot(glm::vec3(g[2]), glm::vec3(g[2]))});
    // Squared half diagonal times the largest squared axis scale: a 2 x 0.12 x 1.2 box without
    // scale gives about 1.36, a radius of 1.17.
    const float radius2 = glm::dot(box.size, box.size) * 0.25f * max_scale2;
    const glm::vec3 to_c = glm::vec3(g[3]) - origin;
    const float along = glm::dot(to_c, dir);
    // Squared distance from the sphere's centre to the ray's line, by Pythagoras.
    const float off2 = glm::dot(to_c, to_c) - along * along;
    if (off2 > radius2) continue;
    const float radius = std::sqrt(radius2);
    // Skips spheres wholly behind the origin, and those that start beyond the best hit or the
    // ray's length.
    if (along < -radius || along - radius > best_t) continue;
    CollisionObject3D* body = s->body();
    if (!body || (body->collision_layer & layer_mask) == 0) continue;
    // Exact test in the shape's own space; t stays in world units because the local
    // direction is the world unit direction taken through the inverse transform.
    const glm::mat4 inv = affine_inverse(g);
    const glm::vec3 lo = transform_point(inv, origin);
    const glm::vec3 ld = transform_vector(inv, dir);
    glm::vec3 ln;
    const auto t = intersect_shape(s->shape, lo, ld, &ln);
    // best_t starts at the ray's length, so a hit exactly at that length still counts.
    if (!t || *t > best_t) continue;
    if (best && *t == best_t) continue;  // first one listed wins a tie
    best_t = *t;
    RayHit hit;
    hit.collider = body;
    hit.shape = s;
    hit.distance = *t;
    hit.position = origin + dir * *t;
    // Normals go to world space through the inverse transpose.
    hit.normal = glm::normalize(glm::transpose(glm::mat3(inv)) * ln);
    best = hit;
  }
  return best;
}

std::optional<RayHit> cast_ray(Node& root, glm::vec3 origin, glm::vec3 direction, float length,
                               std::uint32_t layer_mask) {
  return cast_ray(collect_shapes(root), origin, direction, length, layer_mask);
}

}  // namespace yt
