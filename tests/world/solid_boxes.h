#pragma once
// The visible pieces of a built room as turned boxes in world space, for the checks that a prop
// stands free (no other piece runs into it) and can be seen (nothing stands between it and the
// eye). A mesh's box is its local bounds carried by its global transform, turned with it, so a
// door leaf at 65 degrees is a thin slab and not the large axis box round it.
#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/material.h"
#include "engine/scene/visual_instance.h"

namespace yt::test {

struct SolidBox {
  std::string path;  // relative to the root the boxes were collected from
  glm::vec3 centre{0.0f};
  std::array<glm::vec3, 3> axis{};  // unit axes in world space
  glm::vec3 half{0.0f};             // half extents along the axes
  std::string look;                 // colour and texture of its material: two faces of one look cannot fight
};

inline SolidBox solid_box(const GeometryInstance3D& mesh, const Node& root) {
  const Aabb local = mesh.local_aabb();
  const glm::mat4& m = mesh.global_transform();
  SolidBox box;
  box.path = mesh.path_from(&root);
  box.centre = glm::vec3(m * glm::vec4(local.center(), 1.0f));
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 column(m[i]);
    const float length = glm::length(column);
    box.axis[i] = length > 0.0f ? column / length : glm::vec3(i == 0, i == 1, i == 2);
    box.half[i] = local.size[i] * 0.5f * length;
  }
  const auto* instance = dynamic_cast<const MeshInstance3D*>(&mesh);
  if (auto m = instance ? std::dynamic_pointer_cast<StandardMaterial>(instance->active_material(0)) : nullptr)
    box.look = std::to_string(m->albedo.r) + " " + std::to_string(m->albedo.g) + " " + std::to_string(m->albedo.b) + " " +
               std::to_string(m->albedo.a) + " " + m->albedo_texture;
  return box;
}

// Every visible mesh and sprite under `root`.
inline std::vector<SolidBox> solid_boxes(Node& root) {
  std::vector<SolidBox> out;
  root.visit([&](Node& n) {
    auto* g = dynamic_cast<GeometryInstance3D*>(&n);
    if (g && g->is_visible_in_tree() && g->local_aabb().size != glm::vec3(0.0f)) out.push_back(solid_box(*g, root));
  });
  return out;
}

// The box's thinnest axis (0, 1 or 2): a wall's or a clock hand's face normal.
inline int thinnest_axis(const SolidBox& b) {
  int thin = 0;
  for (int i = 1; i < 3; ++i)
    if (b.half[i] < b.half[thin]) thin = i;
  return thin;
}

inline float extent_along(const SolidBox& b, glm::vec3 direction) {
  float r = 0.0f;
  for (int i = 0; i < 3; ++i) r += b.half[i] * std::abs(glm::dot(b.axis[i], direction));
  return r;
}

// True when the two boxes share a volume deeper than `margin` on every separating axis: touching
// faces and a resting contact do not count.
inline bool interpenetrate(const SolidBox& a, const SolidBox& b, float margin = 0.001f) {
  std::vector<glm::vec3> axes(a.axis.begin(), a.axis.end());
  axes.insert(axes.end(), b.axis.begin(), b.axis.end());
  for (const glm::vec3& u : a.axis)
    for (const glm::vec3& v : b.axis) {
      const glm::vec3 c = glm::cross(u, v);
      if (glm::length(c) > 1e-4f) axes.push_back(glm::normalize(c));
    }
  const glm::vec3 d = b.centre - a.centre;
  for (const glm::vec3& axis : axes)
    if (std::abs(glm::dot(d, axis)) >= extent_along(a, axis) + extent_along(b, axis) - margin) return false;
  return true;
}

// How far apart the two boxes stand along the axis that separates them most: positive for a gap
// (a lower bound of the true distance), zero for touching faces, negative when they overlap.
inline float gap_between(const SolidBox& a, const SolidBox& b) {
  std::vector<glm::vec3> axes(a.axis.begin(), a.axis.end());
  axes.insert(axes.end(), b.axis.begin(), b.axis.end());
  const glm::vec3 d = b.centre - a.centre;
  float widest = -1e9f;
  for (const glm::vec3& axis : axes)
    widest = std::max(widest, std::abs(glm::dot(d, axis)) - extent_along(a, axis) - extent_along(b, axis));
  return widest;
}

// True when the segment from `from` to `to` passes through the box.
inline bool crosses(const SolidBox& b, glm::vec3 from, glm::vec3 to) {
  float t0 = 0.0f, t1 = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float start = glm::dot(from - b.centre, b.axis[i]);
    const float step = glm::dot(to - from, b.axis[i]);
    if (std::abs(step) < 1e-9f) {
      if (std::abs(start) > b.half[i]) return false;
      continue;
    }
    float near = (-b.half[i] - start) / step, far = (b.half[i] - start) / step;
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return false;
  }
  return true;
}

// Two boxes of different looks whose faces lie in one plane, facing the same way, over a shared
// patch the eye can see: the depth test cannot tell them apart and the patch flickers between
// the two colours. The eye stands still (the player only turns), so a patch hidden from it by any
// other piece stays hidden.
struct SharedFace {
  std::string a, b;
  float area = 0.0f;
};

inline std::vector<SharedFace> fighting_faces(const std::vector<SolidBox>& boxes, glm::vec3 eye, float min_area,
                                              float plane_tolerance = 2e-4f) {
  std::vector<SharedFace> out;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const SolidBox &a = boxes[i], &b = boxes[j];
      if (a.look == b.look || glm::length(a.centre - b.centre) > glm::length(a.half) + glm::length(b.half)) continue;
      for (int ia = 0; ia < 3; ++ia) {
        const glm::vec3 axis = a.axis[ia];
        int ib = -1;
        for (int k = 0; k < 3; ++k)
          if (std::abs(std::abs(glm::dot(axis, b.axis[k])) - 1.0f) < 1e-4f) ib = k;
        if (ib < 0) continue;
        for (float side : {-1.0f, 1.0f}) {
          const glm::vec3 normal = axis * side;
          const float plane_a = glm::dot(a.centre, normal) + a.half[ia];
          const float plane_b = glm::dot(b.centre, normal) + b.half[ib];
          if (std::abs(plane_a - plane_b) > plane_tolerance) continue;
          float area = 1.0f;
          glm::vec3 middle = normal * (plane_a + 1e-4f);
          for (int k = 0; k < 3; ++k) {
            if (k == ia) continue;
            const glm::vec3 u = a.axis[k];
            const float ca = glm::dot(a.centre, u), cb = glm::dot(b.centre, u), eb = extent_along(b, u);
            const float low = std::max(ca - a.half[k], cb - eb), high = std::min(ca + a.half[k], cb + eb);
            area *= std::max(0.0f, high - low);
            middle += u * (0.5f * (low + high));
          }
          if (area < min_area || glm::dot(eye - middle, normal) <= 0.0f) continue;
          const bool hidden = std::any_of(boxes.begin(), boxes.end(), [&](const SolidBox& c) {
            return &c != &a && &c != &b && crosses(c, middle, eye);
          });
          if (!hidden) out.push_back({a.path, b.path, area});
        }
      }
    }
  return out;
}

inline bool starts_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The paths of the boxes outside `own` (a path prefix) that run into any box under `own`.
inline std::vector<std::string> intruders(const std::vector<SolidBox>& boxes, const std::string& own,
                                          const std::vector<std::string>& allowed = {}) {
  std::vector<std::string> out;
  for (const SolidBox& mine : boxes) {
    if (!starts_with(mine.path, own)) continue;
    for (const SolidBox& other : boxes) {
      if (starts_with(other.path, own)) continue;
      if (std::any_of(allowed.begin(), allowed.end(), [&](const std::string& a) { return starts_with(other.path, a); }))
        continue;
      if (interpenetrate(mine, other)) out.push_back(mine.path + " / " + other.path);
    }
  }
  return out;
}

// The paths of the boxes outside `own` that stand between `eye` and `target`.
inline std::vector<std::string> blockers(const std::vector<SolidBox>& boxes, const std::string& own, glm::vec3 eye,
                                         glm::vec3 target) {
  std::vector<std::string> out;
  for (const SolidBox& b : boxes)
    if (!starts_with(b.path, own) && crosses(b, eye, target)) out.push_back(b.path);
  return out;
}

}  // namespace yt::test
