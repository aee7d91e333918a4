/*
 * Works out how far content sits inside a box and paints flat boxes onto a canvas. minimum_size
 * and content_rect share content_margin, so the space a control reserves matches the space its
 * content loses. StyleBoxFlat::draw paints back to front: shadow, then fill and border. Square
 * boxes are made of plain rectangles; rounded ones use rounded_rect_outline, and their border is a
 * ring of triangles between an outer and an inner outline with matching points.
 */
#include "engine/ui/style_box.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"

namespace yt {

namespace {
Color times(const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }
}  // namespace

float StyleBox::content_margin(Side side) const {
  // Zero counts as set: a flat box with a 2-pixel border and a content margin of 0 lets its
  // content cover the border.
  const float m = content_margins_[side];
  return m >= 0.0f ? m : default_margin(side);
}

glm::vec2 StyleBox::minimum_size() const {
  return {content_margin(side_left) + content_margin(side_right), content_margin(side_top) + content_margin(side_bottom)};
}

Rect2 StyleBox::content_rect(const Rect2& r) const {
  return r.grow_sides(-content_margin(side_left), -content_margin(side_top), -content_margin(side_right),
                      -content_margin(side_bottom));
}

// Returns points for the four corners in Corner order; the straight edges are implied between
// them. A rounded corner gives detail + 1 points and a square one gives a single point, counts
// that StyleBoxFlat::draw depends on.
std::vector<glm::vec2> rounded_rect_outline(const Rect2& rect, const std::array<float, 4>& radii_in, int detail) {
  std::array<float, 4> r = radii_in;
  for (float& v : r) v = std::max(0.0f, v);
  // Shrink all radii by one factor when two on an edge would overlap.
  const float w = rect.size.x, h = rect.size.y;
  // Sharing the smallest factor keeps the corners in proportion. A box 20 wide and 40 high with
  // all radii 15 needs 30 on its short edges, so f = 20/30 and every radius becomes 10.
  float f = 1.0f;
  auto fit = [&](float a, float b, float len) {
    if (a + b > len && a + b > 0) f = std::min(f, len / (a + b));
  };
  fit(r[corner_top_left], r[corner_top_right], w);
  fit(r[corner_bottom_left], r[corner_bottom_right], w);
  fit(r[corner_top_left], r[corner_bottom_left], h);
  fit(r[corner_top_right], r[corner_bottom_right], h);
  for (float& v : r) v *= f;

  std::vector<glm::vec2> pts;
  const float pi = 3.14159265358979f;
  // Corner centres and the angle each quarter arc starts at (y downward: angles run clockwise).
  const glm::vec2 centres[4] = {
      {rect.left() + r[0], rect.top() + r[0]},
      {rect.right() - r[1], rect.top() + r[1]},
      {rect.right() - r[2], rect.bottom() - r[2]},
      {rect.left() + r[3], rect.bottom() - r[3]},
  };
  // Must stay in the same order as centres and the Corner values. With y downward, pi points left,
  // so the top-left arc runs from the left edge up to the top edge.
  const float start[4] = {pi, 1.5f * pi, 0.0f, 0.5f * pi};
  const int steps = std::max(1, detail);
  for (int c = 0; c < 4; ++c) {
    if (r[c] <= 0.0f) {
      // With radius 0 the centre is the corner itself.
      pts.push_back(centres[c]);
      continue;
    }
    // The inclusive bound emits both ends of the arc, where the straight edges attach.
    for (int i = 0; i <= steps; ++i) {
      const float a = start[c] + 0.5f * pi * static_cast<float>(i) / static_cast<float>(steps);
      pts.push_back(centres[c] + glm::vec2(std::cos(a), std::sin(a)) * r[c]);
    }
  }
  return pts;
}

void StyleBoxFlat::draw(CanvasList& canvas, const Rect2& rect_in, const Color& modulate) const {
  const Rect2 rect = rect_in.grow_sides(expand_margin[0], expand_margin[1], expand_margin[2], expand_margin[3]);
  if (rect.size.x <= 0 || rect.size.y <= 0) return;
  const bool rounded = std::any_of(corner_radius.begin(), corner_radius.end(), [](float r) { return r > 0; });
  // At least 1, so the floor inside rounded_rect_outline never alters it and the point counts
  // assumed further down stay right.
  const int detail = std::clamp(corner_detail, 1, 20);

  if (shadow_size > 0 && shadow_color.a > 0) {
    const Rect2 sr = Rect2(rect.position + shadow_offset, rect.size).grow(shadow_size);
    std::array<float, 4> radii = corner_radius;
    // The radius grows with the shadow so that both curves share a centre: radius 4 with size 6
    // gives 10. Square corners stay square.
    for (float& v : radii) v = v > 0 ? v + shadow_size : 0;
    const Color sc = times(shadow_color, modulate);
    if (rounded) {
      const auto outline = rounded_rect_outline(sr, radii, detail);
      canvas.polygon(outline, sc);
    } else {
      canvas.rect(sr, sc);
    }
  }

  const bool has_border = std::any_of(border_width.begin(), border_width.end(), [](float b) { return b > 0; });
  const Color bg = times(bg_color, modulate);
  const Color bc = times(border_color, modulate);
  if (!rounded) {
    const Rect2 inner = rect.grow_sides(-border_width[0], -border_width[1], -border_width[2], -border_width[3]);
    // With a border the fill stops at its inner edge, so a translucent border does not blend with
    // the fill colour.
    if (draw_center) canvas.rect(has_border ? inner : rect, bg);
    if (has_border) {
      canvas.rect(Rect2(rect.left(), rect.top(), rect.size.x, border_width[side_top]), bc);
      canvas.rect(Rect2(rect.left(), rect.bottom() - border_width[side_bottom], rect.size.x, border_width[side_bottom]),
                  bc);
      const float mid_top = rect.top() + border_width[side_top];
      // The side strips run between the top and bottom strips, so no corner is painted twice,
      // which would show with a translucent border. Height 20 with 2-pixel borders leaves 16.
      const float mid_h = rect.size.y - border_width[side_top] - border_width[side_bottom];
      canvas.rect(Rect2(rect.left(), mid_top, border_width[side_left], mid_h), bc);
      canvas.rect(Rect2(rect.right() - border_width[side_right], mid_top, border_width[side_right], mid_h), bc);
    }
    return;
  }
  const auto outer = rounded_rect_outline(rect, corner_radius, detail);
  if (!has_border) {
    if (draw_center) canvas.polygon(outer, bg);
    return;
  }
  // Inner outline: the rectangle inside the borders with radii reduced by the borders.
  const Rect2 inner_rect = rect.grow_sides(-border_width[0], -border_width[1], -border_width[2], -border_width[3]);
  // Each inner radius loses the thicker of its two adjoining borders: radius 8 with left 2 and top
  // 3 leaves 5, and radius 2 there becomes a square inner corner.
  std::array<float, 4> inner_r{
      std::max(0.0f, corner_radius[0] - std::max(border_width[side_left], border_width[side_top])),
      std::max(0.0f, corner_radius[1] - std::max(border_width[side_right], border_width[side_top])),
      std::max(0.0f, corner_radius[2] - std::max(border_width[side_right], border_width[side_bottom])),
      std::max(0.0f, corner_radius[3] - std::max(border_width[side_left], border_width[side_bottom]))};
  // The borders meet or overlap, leaving no interior, so the whole shape takes the border colour.
  if (inner_rect.size.x <= 0 || inner_rect.size.y <= 0) {
    canvas.polygon(outer, bc);
    return;
  }
  // Same point count on both outlines: corners with no radius repeat their point.
  auto outline_with_steps = [&](const Rect2& r, const std::array<float, 4>& radii) {
    std::array<float, 4> forced = radii;
    std::vector<glm::vec2> pts;
    auto base = rounded_rect_outline(r, forced, detail);
    // rounded_rect_outline emits one point for a square corner; expand those to detail+1.
    size_t k = 0;
    // The ring pairs points by index, so both outlines need 4 * (detail + 1) points, 36 for detail
    // 8. An outer corner can be round while its inner one is square; the single point is then
    // repeated. k steps through base by the number of points actually emitted there.
    for (int c = 0; c < 4; ++c) {
      const bool round_here = forced[c] > 0;
      const int n = round_here ? detail + 1 : 1;
      for (int i = 0; i < detail + 1; ++i) pts.push_back(base[k + static_cast<size_t>(std::min(i, n - 1))]);
      k += static_cast<size_t>(n);
    }
    return pts;
  };
  const auto o = outline_with_steps(rect, corner_radius);
  const auto in = outline_with_steps(inner_rect, inner_r);
  if (draw_center) canvas.polygon(in, bg);
  std::vector<CanvasVertex> ring;
  const std::uint32_t rgba = pack_color(bc);
  for (size_t i = 0; i < o.size(); ++i) {
    // Wrapping round to index 0 closes the ring.
    const size_t j = (i + 1) % o.size();
    const CanvasVertex a{o[i].x, o[i].y, 0, 0, rgba, 0}, b{o[j].x, o[j].y, 0, 0, rgba, 0};
    const CanvasVertex c{in[j].x, in[j].y, 0, 0, rgba, 0}, d{in[i].x, in[i].y, 0, 0, rgba, 0};
    // Two triangles fill the quad between an outer edge and its inner partner. Where the inner
    // corner is square, c and d coincide and the second triangle has no area.
    ring.insert(ring.end(), {a, b, c, a, c, d});
  }
  canvas.triangles(ring);
}

}  // namespace yt
