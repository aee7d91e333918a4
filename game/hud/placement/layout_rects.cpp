/*
 * Stateless geometry in two steps: body_obstacles fuses a figure's bands, and bubble_spaces cuts a
 * safe rectangle around obstacles one after the other. The tail functions forward to the comic
 * bubble's own, so that triangle_overlaps_rect tests the shape given there.
 */
#include "game/hud/placement/layout_rects.h"

#include <algorithm>
#include <cmath>

#include "game/hud/comic_bubble.h"

namespace yt::game {

std::vector<Rect2> body_obstacles(std::span<const Rect2> rects, float margin) {
  std::vector<Rect2> out;
  bool open = false;
  Rect2 group;
  for (const Rect2& r : rects) {
    // The height is checked before merging. Three stacked bands of 15 pixels give a group of 30
    // and then a new one, since 45 would exceed the limit of 40. Only neighbours in the list
    // merge, so the input order matters.
    if (open && group.merge(r).size.y > kBodyGroupHeight) {
      out.push_back(group.grow(margin));
      group = r;
    } else {
      group = open ? group.merge(r) : r;
      open = true;
    }
  }
  if (open) out.push_back(group.grow(margin));
  return out;
}

namespace {

bool usable(const Rect2& r, float min_height) { return r.size.x >= kMinimumSpaceWidth && r.size.y >= min_height; }

// Adds a piece unless a rectangle already there encloses it; drops those it encloses.
void add_piece(std::vector<Rect2>& list, const Rect2& piece, float min_height) {
  // An obstacle that overhangs the area yields pieces of zero or negative size, which are dropped
  // here.
  if (!usable(piece, min_height)) return;
  for (const Rect2& r : list)
    if (r.encloses(piece)) return;
  std::erase_if(list, [&](const Rect2& r) { return piece.encloses(r); });
  list.push_back(piece);
}

}  // namespace

std::vector<Rect2> bubble_spaces(const Rect2& safe, std::span<const Rect2> obstacles, float min_height) {
  std::vector<Rect2> areas{safe};
  std::vector<Rect2> next;
  for (const Rect2& o : obstacles) {
    next.clear();
    next.reserve(areas.size() + 4);
    for (const Rect2& a : areas) {
      if (!a.intersects(o)) {
        next.push_back(a);
        continue;
      }
      // The four pieces overlap at the corners on purpose: the side strips keep the full height,
      // the others the full width. Cutting 200..300 by 100..200 out of a 600 by 400 area leaves
      // strips 200 and 300 wide, and 100 and 200 high.
      add_piece(next, Rect2(a.left(), a.top(), o.left() - a.left(), a.size.y), min_height);
      add_piece(next, Rect2(o.right(), a.top(), a.right() - o.right(), a.size.y), min_height);
      add_piece(next, Rect2(a.left(), a.top(), a.size.x, o.top() - a.top()), min_height);
      add_piece(next, Rect2(a.left(), o.bottom(), a.size.x, a.bottom() - o.bottom()), min_height);
    }
    std::swap(areas, next);
  }
  return areas;
}

Rect2 union_with_area(std::span<const Rect2> rects) {
  bool any = false;
  Rect2 out;
  for (const Rect2& r : rects) {
    if (!r.has_area()) continue;
    // The first rectangle is taken as it is; merging it with the default one would stretch the
    // union to the origin.
    out = any ? out.merge(r) : r;
    any = true;
  }
  return out;
}

glm::vec2 nearest_point(const Rect2& rect, glm::vec2 p) {
  // The inner max keeps the bounds in order for a rectangle of negative size, because std::clamp
  // is undefined when the upper bound is below the lower.
  return {std::clamp(p.x, rect.left(), std::max(rect.left(), rect.right())),
          std::clamp(p.y, rect.top(), std::max(rect.top(), rect.bottom()))};
}

float distance_to_rect(const Rect2& rect, glm::vec2 p) {
  const glm::vec2 d = p - nearest_point(rect, p);
  return std::sqrt(d.x * d.x + d.y * d.y);
}

glm::vec2 tail_start(const Rect2& rect, glm::vec2 tip) { return bubble_tail_start(rect, tip); }

std::array<glm::vec2, 3> tail_triangle(const Rect2& rect, glm::vec2 tip) { return bubble_tail_triangle(rect, tip); }

float distance_between(const Rect2& a, const Rect2& b) {
  // On each axis at most one difference is positive, and overlap gives 0. Gaps of 30 across and 40
  // down make a distance of 50.
  const float dx = std::max({0.0f, a.left() - b.right(), b.left() - a.right()});
  const float dy = std::max({0.0f, a.top() - b.bottom(), b.top() - a.bottom()});
  return std::sqrt(dx * dx + dy * dy);
}

namespace {

// Whether the projections of both shapes on `axis` overlap by more than a point.
bool overlap_on_axis(const std::array<glm::vec2, 3>& tri, const std::array<glm::vec2, 4>& box, glm::vec2 axis) {
  float t_lo = 1e30f, t_hi = -1e30f, b_lo = 1e30f, b_hi = -1e30f;
  for (glm::vec2 p : tri) {
    const float v = p.x * axis.x + p.y * axis.y;
    t_lo = std::min(t_lo, v);
    t_hi = std::max(t_hi, v);
  }
  for (glm::vec2 p : box) {
    const float v = p.x * axis.x + p.y * axis.y;
    b_lo = std::min(b_lo, v);
    b_hi = std::max(b_hi, v);
  }
  // The strict comparison makes shapes that merely touch count as apart.
  return std::max(t_lo, b_lo) < std::min(t_hi, b_hi);
}

}  // namespace

bool triangle_overlaps_rect(const std::array<glm::vec2, 3>& tri, const Rect2& rect) {
  if (!rect.has_area()) return false;
  const glm::vec2 e1 = tri[1] - tri[0], e2 = tri[2] - tri[0];
  if (e1.x * e2.y - e1.y * e2.x == 0.0f) return false;  // a flat triangle has no area
  const std::array<glm::vec2, 4> box{rect.position, glm::vec2(rect.right(), rect.top()), rect.end(),
                                     glm::vec2(rect.left(), rect.bottom())};
  // Two convex shapes share an area unless an edge normal of one of them separates them.
  if (!overlap_on_axis(tri, box, {1, 0}) || !overlap_on_axis(tri, box, {0, 1})) return false;
  for (int i = 0; i < 3; ++i) {
    // The box's two directions are done, which leaves the triangle's three edge normals. They need
    // no unit length, as only the order of the projections on one axis is compared.
    const glm::vec2 e = tri[(i + 1) % 3] - tri[i];
    if (!overlap_on_axis(tri, box, {-e.y, e.x})) return false;
  }
  return true;
}

}  // namespace yt::game
