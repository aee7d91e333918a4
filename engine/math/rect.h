#pragma once
// Axis-aligned rectangles in pixels (origin top-left, y downward), as the interface uses them.
#include <glm/vec2.hpp>

#include <algorithm>

namespace yt {

struct Rect2 {
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};

  constexpr Rect2() = default;
  constexpr Rect2(glm::vec2 p, glm::vec2 s) : position(p), size(s) {}
  constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

  float left() const { return position.x; }
  float top() const { return position.y; }
  float right() const { return position.x + size.x; }
  float bottom() const { return position.y + size.y; }
  glm::vec2 end() const { return position + size; }
  glm::vec2 center() const { return position + size * 0.5f; }
  float area() const { return size.x * size.y; }
  bool has_area() const { return size.x > 0.0f && size.y > 0.0f; }

  // Half-open: the left and top edges are inside, the right and bottom edges are not.
  bool has_point(glm::vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < right() && p.y < bottom();
  }
  bool intersects(const Rect2& o) const {
    return position.x < o.right() && o.position.x < right() && position.y < o.bottom() && o.position.y < bottom();
  }
  bool encloses(const Rect2& o) const {
    return o.position.x >= position.x && o.position.y >= position.y && o.right() <= right() && o.bottom() <= bottom();
  }
  // The overlap; an empty rectangle (zero size) when there is none.
  Rect2 intersection(const Rect2& o) const {
    const float l = std::max(left(), o.left()), t = std::max(top(), o.top());
    const float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return Rect2(l, t, 0, 0);
    return Rect2(l, t, r - l, b - t);
  }
  Rect2 merge(const Rect2& o) const {
    const float l = std::min(left(), o.left()), t = std::min(top(), o.top());
    const float r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return Rect2(l, t, r - l, b - t);
  }
  Rect2 grow(float by) const { return grow_sides(by, by, by, by); }
  Rect2 grow_sides(float l, float t, float r, float b) const {
    return Rect2(position.x - l, position.y - t, size.x + l + r, size.y + t + b);
  }
  bool operator==(const Rect2&) const = default;
};

}  // namespace yt
