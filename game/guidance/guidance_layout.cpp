/*
 * Finds room on the screen for a remark bubble or an operation tip. The rectangles from blockers
 * can serve as the obstacles; a finder turns obstacles into free spaces, and each placer tries
 * positions in those spaces and keeps the lowest score. Both placers return nullopt when there is
 * no finder or nothing fits.
 */
#include "game/guidance/guidance_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "game/hud/placement/layout_rects.h"

namespace yt::game::guidance {
namespace {

// Keeps a rectangle of `size` with its top-left at `p` inside `area` (top-left wins).
glm::vec2 hold_inside(glm::vec2 p, glm::vec2 size, const Rect2& area) {
  // When the area is too small the outer max decides: a width of 120 in an area from 10 to 100
  // gives min = -20, then x = 10.
  p.x = std::max(area.left(), std::min(p.x, area.right() - size.x));
  p.y = std::max(area.top(), std::min(p.y, area.bottom() - size.y));
  return p;
}

glm::vec2 clamp_into(glm::vec2 p, const Rect2& r) {
  return {std::clamp(p.x, r.left(), std::max(r.left(), r.right())),
          std::clamp(p.y, r.top(), std::max(r.top(), r.bottom()))};
}

}  // namespace

// Has the signature of FreeSpaceFinder, so it can be passed straight to place_remark or place_tip.
std::vector<Rect2> free_spaces(const Rect2& safe, const std::vector<Rect2>& obstacles, float min_height) {
  return bubble_spaces(safe, obstacles, min_height);
}

std::vector<Rect2> blockers(const GuidanceScreen& s) {
  std::vector<Rect2> out;
  for (const Rect2& band : s.figure_bands) out.push_back(band.grow(8.0f));
  out.insert(out.end(), s.interactive.begin(), s.interactive.end());
  for (const Rect2& control : s.controls) out.push_back(control.grow(8.0f));
  if (s.story_bubble) out.push_back(s.story_bubble->grow(8.0f));
  if (s.story_bubble && s.story_tail) {
    const auto [start, tip] = *s.story_tail;
    // The tail may point in any direction, so its ends are sorted into corners first. Growing by
    // 14 gives even a vertical tail some width: from (100, 100) to (100, 140) it blocks a box 28
    // by 68.
    const glm::vec2 lo = glm::min(start, tip), hi = glm::max(start, tip);
    out.push_back(Rect2(lo, hi - lo).grow(14.0f));
  }
  return out;
}

// The square root picks a width about 2.2 times the text's height, counting 32 pixels per line at
// size 24. A 400-pixel line gives sqrt(28160) + 36, about 204; a 50-pixel line gives 86, raised to
// 136. The 36 and 24 added to the text are the bubble's padding.
glm::vec2 remark_bubble_size(float m, const std::function<float(float)>& wrapped_height, int text_size) {
  m = std::max(0.0f, m);
  const float k = static_cast<float>(text_size) / 24.0f;
  const float width =
      std::clamp(std::min(m + 36.0f, std::sqrt(m * 32.0f * k * 2.2f) + 36.0f), 136.0f * k, 240.0f * k);
  const float text_height = wrapped_height ? wrapped_height(width - 36.0f) : static_cast<float>(text_size);
  return {width, std::ceil(text_height) + 24.0f};
}

std::optional<RemarkPlacement> place_remark(glm::vec2 screen, const std::vector<Rect2>& obstacles, glm::vec2 size,
                                            const std::optional<Rect2>& speech, const std::vector<Rect2>& bands,
                                            const FreeSpaceFinder& spaces) {
  if (!spaces) return std::nullopt;
  const Rect2 safe(16.0f, 16.0f, screen.x - 32.0f, screen.y - 16.0f - 50.0f);
  const glm::vec2 focus = speech ? speech->center() : glm::vec2(screen.x * 0.5f, screen.y - 64.0f);
  const float w = size.x, h = size.y;

  std::optional<RemarkPlacement> best;
  float best_score = std::numeric_limits<float>::max();
  for (Rect2 area : spaces(safe, obstacles, h)) {
    // Pulls every side in by a pixel, so the bubble does not touch the edge of the free space.
    area = area.grow(-1.0f);
    if (w > area.size.x || h > area.size.y) continue;
    std::vector<glm::vec2> anchors;
    if (!speech) {
      anchors.push_back({focus.x - w * 0.5f, area.bottom() - h});
    } else {
      // Puts 65% of the bubble's height above the speech's top edge, for the places to its left
      // and right.
      const float y = speech->top() - 0.65f * h;
      anchors.push_back({speech->left() - 16.0f - w, y});
      anchors.push_back({speech->right() + 16.0f, y});
      anchors.push_back({focus.x - w * 0.5f, speech->top() - 16.0f - h});
    }
    for (glm::vec2 anchor : anchors) {
      const Rect2 rect(hold_inside(anchor, size, area), size);
      const glm::vec2 centre = rect.center();
      float score = glm::distance(centre, focus);
      // A spot below the speech's middle wins only if it is over 500 pixels nearer than any usable
      // one above.
      if (speech && centre.y > speech->center().y) score += 500.0f;
      if (score >= best_score) continue;

      RemarkPlacement candidate{rect, false, {}};
      if (speech) {
        bool found = false;
        for (const Rect2& band : bands) {
          // The tip is the point of the grown band nearest the bubble's centre. As blockers grows
          // bands by 8, a tip on this 12-pixel edge stays 4 pixels clear of its own band's
          // obstacle.
          const glm::vec2 tip = clamp_into(centre, band.grow(12.0f));
          const glm::vec2 start = tail_start(rect, tip);
          if (rect.has_point(tip) || glm::distance(tip, start) < 10.0f) continue;
          const auto triangle = tail_triangle(rect, tip);
          if (std::any_of(obstacles.begin(), obstacles.end(),
                          [&](const Rect2& o) { return triangle_overlaps_rect(triangle, o); }))
            continue;
          candidate.tail = true;
          candidate.tip = tip;
          found = true;
          break;
        }
        // With speech, a bubble must have a tail: if every band is too close or its tail would
        // cross an obstacle, the position is dropped.
        if (!found) continue;
      }
      best = candidate;
      best_score = score;
    }
  }
  return best;
}

std::optional<TipPlacement> place_tip(glm::vec2 screen, const std::vector<Rect2>& obstacles, float text_width,
                                      const std::function<float(float)>& wrapped_height,
                                      const FreeSpaceFinder& spaces, int text_size) {
  if (!spaces) return std::nullopt;
  const Rect2 safe(16.0f, 12.0f, screen.x - 32.0f, screen.y - 24.0f);
  // The cap follows the text size: 500 pixels at 24, about 667 at 32.
  const float wanted = std::min({text_width + 8.0f, 500.0f * static_cast<float>(text_size) / 24.0f, safe.size.x});
  std::optional<TipPlacement> best;
  float best_score = std::numeric_limits<float>::max();
  bool best_whole = false;
  for (const Rect2& area : spaces(safe, obstacles, 40.0f)) {
    const float w = std::min(wanted, area.size.x);
    const float h = std::ceil(wrapped_height ? wrapped_height(w) : static_cast<float>(text_size)) + 8.0f;
    if (h > area.size.y) continue;
    const float x = std::max(area.left(), std::min(screen.x * 0.5f - w * 0.5f, area.right() - w));
    const float y = area.bottom() - h;
    // Height counts ten times as much as centring: a tip 100 pixels off centre scores the same as
    // a centred one 10 pixels higher.
    const float score = (screen.y - y) + 0.1f * std::fabs(x + w * 0.5f - screen.x * 0.5f);
    // A tip at its own width beats one squeezed into a narrow gap, however low the gap is:
    // a short sentence broken over four lines in a corner is no help.
    const bool whole = w >= wanted;
    // Scores are compared only between tips of the same kind; a full-width tip replaces a squeezed
    // one whatever its score.
    if (best && (best_whole && !whole)) continue;
    if (best && best_whole == whole && score >= best_score) continue;
    best = TipPlacement{Rect2(x, y, w, h)};
    best_score = score;
    best_whole = whole;
  }
  return best;
}

}  // namespace yt::game::guidance
