#pragma once
// A node placed in 3D space: position, rotation (Euler degrees, order YXZ) and scale relative
// to the nearest 3D ancestor. The global transform is cached and recomputed only after this
// node or an ancestor moved (dirty flag invalidated down the tree).
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/node.h"
#include "engine/math/transform.h"

namespace yt {

class Node3D : public Node {
 public:
  explicit Node3D(std::string name = {}) : Node(std::move(name)) {}
  const char* type_name() const override { return "Node3D"; }

  // --- local transform ----------------------------------------------------------------------
  glm::vec3 position() const { return position_; }
  glm::vec3 rotation_degrees() const { return rotation_; }  // x pitch, y yaw, z roll
  glm::vec3 scale() const { return scale_; }
  void set_position(glm::vec3 p);
  void set_rotation_degrees(glm::vec3 r);
  void set_scale(glm::vec3 s);
  const glm::mat4& transform() const;  // T * R * S
  void set_transform(const glm::mat4& m);

  // --- global transform ---------------------------------------------------------------------
  const glm::mat4& global_transform() const;
  void set_global_transform(const glm::mat4& m);
  glm::vec3 global_position() const { return glm::vec3(global_transform()[3]); }
  void set_global_position(glm::vec3 p);
  glm::vec3 global_rotation_degrees() const;
  // Keeps the global position and scale, replaces the global rotation.
  void set_global_rotation_degrees(glm::vec3 r);
  // Transform of the nearest 3D ancestor (identity when there is none).
  glm::mat4 parent_global_transform() const;

  // Turns the node so that its -Z axis points at `target` (global), keeping its position and
  // scale. Nothing happens when the target is the node's own position.
  void look_at(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));
  void look_at_from_position(glm::vec3 position, glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));

  // Local axes in global space.
  glm::vec3 global_forward() const;  // -Z
  glm::vec3 global_up() const;       // +Y
  glm::vec3 global_right() const;    // +X

  // --- visibility ---------------------------------------------------------------------------
  bool visible() const { return visible_; }
  void set_visible(bool v) { visible_ = v; }
  void show() { visible_ = true; }
  void hide() { visible_ = false; }
  // Visible itself and every 3D ancestor visible.
  bool is_visible_in_tree() const;

 protected:
  void on_parent_changed() override { invalidate_global(); }

 private:
  void local_changed();
  void invalidate_global();
  Node3D* parent_3d() const;

  glm::vec3 position_{0.0f};
  glm::vec3 rotation_{0.0f};
  glm::vec3 scale_{1.0f};
  bool visible_ = true;
  mutable bool local_dirty_ = false;
  mutable bool global_dirty_ = true;
  mutable glm::mat4 local_{1.0f};
  mutable glm::mat4 global_{1.0f};
};

// The nearest ancestor (or the node itself) of type T; null if none.
template <class T>
T* find_ancestor(Node* node) {
  for (Node* n = node; n; n = n->parent())
    if (auto* t = dynamic_cast<T*>(n)) return t;
  return nullptr;
}

}  // namespace yt
