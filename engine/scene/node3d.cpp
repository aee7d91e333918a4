/*
 * Each setter changes the local position, rotation or scale and marks the matrices stale; the
 * matrices are rebuilt only when asked for. Global setters convert to a local transform and end in
 * set_transform(), so the three local values stay the only source. A node's global matrix is fresh
 * only if those of its 3D ancestors are, which invalidate_global() relies on.
 */
#include "engine/scene/node3d.h"

#include <cmath>

namespace yt {

void Node3D::set_position(glm::vec3 p) {
  position_ = p;
  local_changed();
}

void Node3D::set_rotation_degrees(glm::vec3 r) {
  rotation_ = r;
  local_changed();
}

void Node3D::set_scale(glm::vec3 s) {
  scale_ = s;
  local_changed();
}

const glm::mat4& Node3D::transform() const {
  if (local_dirty_) {
    local_ = compose_transform(position_, rotation_, scale_);
    local_dirty_ = false;
  }
  return local_;
}

// Keeps only position, rotation and scale, so any shear in `m` is lost.
void Node3D::set_transform(const glm::mat4& m) {
  const DecomposedTransform d = decompose_transform(m);
  position_ = d.position;
  rotation_ = d.rotation_degrees;
  scale_ = d.scale;
  local_changed();
}

Node3D* Node3D::parent_3d() const {
  for (Node* n = parent(); n; n = n->parent())
    if (auto* p = dynamic_cast<Node3D*>(n)) return p;
  return nullptr;
}

glm::mat4 Node3D::parent_global_transform() const {
  const Node3D* p = parent_3d();
  return p ? p->global_transform() : glm::mat4(1.0f);
}

// The recursion refreshes ancestors first. Plain nodes in between are skipped and add no
// transform.
const glm::mat4& Node3D::global_transform() const {
  if (global_dirty_) {
    const Node3D* p = parent_3d();
    global_ = p ? p->global_transform() * transform() : transform();
    global_dirty_ = false;
  }
  return global_;
}

// Since global = parent * local, local = inverse(parent) * global: under an unrotated, unscaled
// parent at x 10, a global x of 12 becomes a local x of 2. The parent's matrix must be invertible.
void Node3D::set_global_transform(const glm::mat4& m) {
  set_transform(affine_inverse(parent_global_transform()) * m);
}

void Node3D::set_global_position(glm::vec3 p) {
  // A copy, because the setter below makes the cached matrix stale.
  glm::mat4 g = global_transform();
  g[3] = glm::vec4(p, 1.0f);
  set_global_transform(g);
}

glm::vec3 Node3D::global_rotation_degrees() const { return decompose_transform(global_transform()).rotation_degrees; }

void Node3D::set_global_rotation_degrees(glm::vec3 r) {
  const DecomposedTransform d = decompose_transform(global_transform());
  set_global_transform(compose_transform(d.position, r, d.scale));
}

void Node3D::look_at(glm::vec3 target, glm::vec3 up) {
  const glm::mat4 g = global_transform();
  const glm::vec3 pos(g[3]);
  // A direction of almost no length cannot be normalised.
  if (glm::length(target - pos) < 1e-6f) return;
  const glm::vec3 s = decompose_transform(g).scale;
  const glm::mat3 b = look_basis(target - pos, up);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(b[0] * std::abs(s.x), 0);
  m[1] = glm::vec4(b[1] * std::abs(s.y), 0);
  m[2] = glm::vec4(b[2] * std::abs(s.z), 0);
  m[3] = glm::vec4(pos, 1);
  set_global_transform(m);
}

void Node3D::look_at_from_position(glm::vec3 position, glm::vec3 target, glm::vec3 up) {
  // Must come first: look_at() takes its direction from the current global position.
  set_global_position(position);
  look_at(target, up);
}

glm::vec3 Node3D::global_forward() const { return -glm::normalize(glm::vec3(global_transform()[2])); }
glm::vec3 Node3D::global_up() const { return glm::normalize(glm::vec3(global_transform()[1])); }
glm::vec3 Node3D::global_right() const { return glm::normalize(glm::vec3(global_transform()[0])); }

bool Node3D::is_visible_in_tree() const {
  for (const Node* n = this; n; n = n->parent())
    if (auto* p = dynamic_cast<const Node3D*>(n); p && !p->visible_) return false;
  return true;
}

void Node3D::local_changed() {
  local_dirty_ = true;
  invalidate_global();
}


void Node3D::invalidate_global() {
  // A stale node's subtree is already stale (a node is only refreshed after its ancestors),
  // so the walk stops at stale nodes and stays cheap when many nodes move in one frame.
  if (global_dirty_) return;
  global_dirty_ = true;
  struct Walk {
    static void down(const Node& node) {
      for (const auto& c : node.children()) {
        if (auto* n3 = dynamic_cast<Node3D*>(c.get())) {
          if (n3->global_dirty_) continue;
          n3->global_dirty_ = true;
        }
        // Plain nodes hold no flag but may have 3D descendants, so the walk goes through them.
        down(*c);
      }
    }
  };
  Walk::down(*this);
}

}  // namespace yt
