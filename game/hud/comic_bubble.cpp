/*
 * Shapes and paints a speech balloon, working its geometry out afresh at each draw. The tail's tip
 * is stored relative to the bubble by point_to; draw turns it into a triangle and then lays the
 * outlined balloon on top. The geometry functions keep no state and answer in the coordinates of
 * the rectangle or size they are given.
 */
#include "game/hud/comic_bubble.h"

#include <cmath>
#include <numbers>

#include "engine/ui/painter.h"
#include "engine/ui/style_box.h"

namespace yt::game {
namespace {

// Clamps with the lower bound tested first, so an inverted range gives the lower bound for
// values below it and the upper bound for all others.
float clamp_lower_first(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float sign_of(float v) { return v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f); }

bool leaves_side(const Rect2& rect, glm::vec2 tip) {
  // Distances are taken relative to the rectangle's size. On a 200 by 80 bubble, a tip 100 right
  // of and 60 below the centre gives 0.5 against 0.75, so the tail leaves the bottom edge although
  // the tip is further away sideways. The floor of 1 keeps an empty rectangle from dividing by
  // zero.
  const glm::vec2 d = tip - rect.center();
  return std::fabs(d.x) / std::max(1.0f, rect.size.x) > std::fabs(d.y) / std::max(1.0f, rect.size.y);
}

}  // namespace

glm::vec2 bubble_tail_start(const Rect2& rect, glm::vec2 tip, bool* from_side) {
  const glm::vec2 d = tip - rect.center();
  const bool side = leaves_side(rect, tip);
  if (from_side) *from_side = side;
  if (side) {
    const float x = d.x < 0 ? rect.left() + 6.0f : rect.right() - 6.0f;
    return {x, clamp_lower_first(tip.y, rect.top() + 30.0f, rect.bottom() - 30.0f)};
  }
  const float y = d.y < 0 ? rect.top() + 6.0f : rect.bottom() - 6.0f;
  return {clamp_lower_first(tip.x, rect.left() + 34.0f, rect.right() - 34.0f), y};
}

// For a 200 by 80 rectangle at 0, 0 and a tip at 300, 40 the start is 194, 40, which gives the
// corners 194, 30, then the tip, then 194, 50.
std::array<glm::vec2, 3> bubble_tail_triangle(const Rect2& rect, glm::vec2 tip) {
  bool side = false;
  const glm::vec2 base = bubble_tail_start(rect, tip, &side);
  const glm::vec2 spread = side ? glm::vec2(0.0f, 10.0f) : glm::vec2(12.0f, 0.0f);
  return {base - spread, tip, base + spread};
}

std::vector<glm::vec2> bubble_outline(glm::vec2 size, bool narration) {
  const glm::vec2 centre = size * 0.5f;
  std::vector<glm::vec2> points;
  points.reserve(97);
  for (int i = 0; i <= 96; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 96.0f;
    const float c = std::cos(a), s = std::sin(a);
    // The factor swings between 0.946 and 1 ten times around, so scallops only cut inwards and the
    // balloon never outgrows its rectangle.
    const float scallop = narration ? 1.0f : 1.0f - 0.027f * (1.0f + std::cos(10.0f * a));
    // An exponent below 1 pushes points out towards the corners: at 45 degrees 0.71 becomes about
    // 0.88. The power is taken of the absolute value because a negative base with a fractional
    // exponent gives NaN; the sign is put back afterwards.
    const glm::vec2 r(sign_of(c) * std::pow(std::fabs(c), 0.38f) * size.x,
                      sign_of(s) * std::pow(std::fabs(s), 0.38f) * size.y);
    points.push_back(centre + 0.5f * r * scallop);
  }
  points.back() = points.front();  // exactly closed, whatever the rounding of the last angle
  return points;
}

ComicBubble::ComicBubble(std::string name) : PanelContainer(std::move(name)) {
  mouse_filter = MouseFilter::ignore;
  auto style = std::make_shared<StyleBoxEmpty>();
  style->set_content_margin(side_left, 18);
  style->set_content_margin(side_right, 18);
  style->set_content_margin(side_top, 8);
  style->set_content_margin(side_bottom, 8);
  add_theme_stylebox_override("panel", style);
}

void ComicBubble::point_to(glm::vec2 target, bool enabled, bool narration_style) {
  pointer = target - global_position();
  pointer_visible = enabled;
  narration = narration_style;
  queue_redraw();
}

void ComicBubble::draw(Painter& p) {
  const glm::vec2 sz = size();
  if (sz.x <= 0 || sz.y <= 0) return;
  const Color fill = narration ? ComicBubble::NARRATION : ComicBubble::PAPER;
  if (pointer_visible) {
    const auto tail = bubble_tail_triangle(Rect2(0, 0, sz.x, sz.y), pointer);
    p.polygon(tail, fill);
    p.polyline(tail, ComicBubble::EDGE, 1.5f, true);
  }
  // The balloon goes over the tail's base, so the two read as one shape.
  const std::vector<glm::vec2> outline = bubble_outline(sz, narration);
  // The fill leaves out the repeated closing point, which the outline stroke below needs to come
  // back to its start.
  p.polygon(std::span(outline.data(), outline.size() - 1), fill);
  p.polyline(outline, ComicBubble::EDGE, 1.5f, true);
}

}  // namespace yt::game
