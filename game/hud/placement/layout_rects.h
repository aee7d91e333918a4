#pragma once
// Rectangle geometry of the screen layout: merging a figure's bands into obstacles, the free
// rectangles left around obstacles, where a bubble's tail leaves it and whether the tail
// would cross anything. Window pixels, origin top-left, y downward.
#include <array>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/rect.h"

namespace yt::game {

// Bands taller together than this are split into separate obstacles.
inline constexpr float kBodyGroupHeight = 40.0f;
// Free rectangles narrower than this are of no use to a bubble or a hint.
inline constexpr float kMinimumSpaceWidth = 136.0f;

// Merges consecutive body rectangles into groups no taller than kBodyGroupHeight (a single
// taller band stays a group of its own) and grows each group by `margin` on every side.
std::vector<Rect2> body_obstacles(std::span<const Rect2> rects, float margin);

// The free rectangles of `safe` around the obstacles, each at least kMinimumSpaceWidth wide
// and `min_height` high, none enclosed by another, in the order built.
std::vector<Rect2> bubble_spaces(const Rect2& safe, std::span<const Rect2> obstacles, float min_height = 60.0f);

// The union of the rectangles that have area; an empty rectangle when none has.
Rect2 union_with_area(std::span<const Rect2> rects);

// The point of `rect` nearest to `p` (p itself when inside).
glm::vec2 nearest_point(const Rect2& rect, glm::vec2 p);
// Distance from `p` to the rectangle (0 inside).
float distance_to_rect(const Rect2& rect, glm::vec2 p);
// Distance between the nearest points of two rectangles (0 when they touch or overlap).
float distance_between(const Rect2& a, const Rect2& b);

// Where a tail towards `tip` leaves the rectangle: 6 pixels inside the edge it crosses,
// 30 pixels from the corners of a side edge, 34 from those of the top or bottom edge. The
// bubble draws its tail by the same rule.
glm::vec2 tail_start(const Rect2& rect, glm::vec2 tip);
// The tail's triangle: the start moved either way along the edge it leaves, and the tip.
std::array<glm::vec2, 3> tail_triangle(const Rect2& rect, glm::vec2 tip);

// Whether the triangle and the rectangle share an area (touching edges do not count).
bool triangle_overlaps_rect(const std::array<glm::vec2, 3>& triangle, const Rect2& rect);

}  // namespace yt::game
