#pragma once
// Static colliders and ray casts against them. A StaticBody3D carries the metadata a pick
// reads (item_id); its CollisionShape3D children give the shapes. Shapes are centred on
// their node; a cylinder stands along its local Y axis.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/node3d.h"

namespace yt {

struct CollisionShapeData {
  enum class Kind { box, sphere, cylinder };
  Kind kind = Kind::box;
  glm::vec3 size{1.0f};  // box
  float radius = 0.5f;   // sphere, cylinder
  float height = 1.0f;   // cylinder

  Aabb local_aabb() const;
};

class CollisionObject3D : public Node3D {
 public:
  explicit CollisionObject3D(std::string name = {}) : Node3D(std::move(name)) { set_family(kCollisionObjectFamily); }
  const char* type_name() const override { return "CollisionObject3D"; }
  std::uint32_t collision_layer = 1;
};

class StaticBody3D : public CollisionObject3D {
 public:
  using CollisionObject3D::CollisionObject3D;
  const char* type_name() const override { return "StaticBody3D"; }
};

class CollisionShape3D final : public Node3D {
 public:
  explicit CollisionShape3D(std::string name = {}) : Node3D(std::move(name)) { set_family(kCollisionShapeFamily); }
  const char* type_name() const override { return "CollisionShape3D"; }
  CollisionShapeData shape;
  bool disabled = false;

  void set_box(glm::vec3 size) { shape = {CollisionShapeData::Kind::box, size, 0.5f, 1.0f}; }
  void set_sphere(float radius) { shape = {CollisionShapeData::Kind::sphere, glm::vec3(1.0f), radius, 1.0f}; }
  void set_cylinder(float radius, float height) {
    shape = {CollisionShapeData::Kind::cylinder, glm::vec3(1.0f), radius, height};
  }
  // The body it belongs to: its parent when that is a collision object, else null.
  CollisionObject3D* body() const;
};

struct RayHit {
  CollisionObject3D* collider = nullptr;
  CollisionShape3D* shape = nullptr;
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// Ray against one shape in its local space; the distance along the unit direction (the
// entry point, or 0 when the origin is inside) and the outward normal at the hit.
std::optional<float> intersect_shape(const CollisionShapeData& shape, glm::vec3 origin, glm::vec3 direction,
                                     glm::vec3* normal);

// The shapes under `root` that can be hit: enabled, in a visible-or-not tree (colliders
// work while hidden, as pickers expect), and with a collision object as parent.
std::vector<CollisionShape3D*> collect_shapes(Node& root);

// Nearest hit within `length` along `direction` (need not be unit) from `origin`, over the
// given shapes or over every shape under `root`. `layer_mask` filters by collision layer.
std::optional<RayHit> cast_ray(const std::vector<CollisionShape3D*>& shapes, glm::vec3 origin, glm::vec3 direction,
                               float length, std::uint32_t layer_mask = 0xffffffffu);
std::optional<RayHit> cast_ray(Node& root, glm::vec3 origin, glm::vec3 direction, float length,
                               std::uint32_t layer_mask = 0xffffffffu);

}  // namespace yt
