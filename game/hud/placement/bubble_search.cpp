/*
 * Collects free spaces twice, first around obstacles grown by kRoomyClearance and then around the
 * obstacles as given, and tries each space at the preferred and the maximum width. For each width
 * anchors_for proposes top-left corners, clamp_into forces them and their shifted copies into the
 * space, and a cheap distance score drops those that cannot win before any tail is tested. The
 * best score is shared by all the loops, so on a tie the candidate reached first stays.
 */
#include "game/hud/placement/bubble_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>

#include "game/hud/placement/layout_rects.h"

namespace yt::game {

namespace {

struct RectHash {
  size_t operator()(const Rect2& r) const {
    size_t h = 1469598103934665603ull;
    for (float v : {r.position.x, r.position.y, r.size.x, r.size.y}) h = (h ^ std::hash<float>()(v)) * 1099511628211ull;
    return h;
  }
};

// The lower bound is applied last, so a size larger than the space starts at its left or top edge
// and overhangs the far side. In a space from 100 to 400, a width of 224 keeps x between 100 and
// 176.
Rect2 clamp_into(const Rect2& space, glm::vec2 position, glm::vec2 size) {
  const float x = std::max(space.left(), std::min(position.x, space.right() - size.x));
  const float y = std::max(space.top(), std::min(position.y, space.bottom() - size.y));
  return Rect2({x, y}, size);
}

float length(glm::vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

std::vector<glm::vec2> anchors_for(const BubbleSearchInput& in, float width, float required) {
  switch (in.kind) {
    case BubbleSpeakerKind::on_screen: {
      // About two thirds of the bubble rises above the top of the face: with a face top at 300 and
      // a height of 100 it spans 235 to 335. The anchors may lie outside the space; the caller
      // clamps them.
      const float y = in.face.top() - 0.65f * required;
      return {{in.face.left() - width - 16.0f, y},
              {in.face.right() + 16.0f, y},
              {in.focus.x - width * 0.5f, in.face.top() - required - 16.0f}};
    }
    case BubbleSpeakerKind::upper_voice: return {{in.focus.x - width * 0.5f, in.safe.top()}};
    case BubbleSpeakerKind::narration: return {{in.focus.x - width * 0.5f, in.safe.bottom() - required}};
    case BubbleSpeakerKind::edge:
      switch (in.edge) {
        case WindowEdge::left: return {{in.safe.left(), in.focus.y - required * 0.5f}};
        case WindowEdge::right: return {{in.safe.right() - width, in.focus.y - required * 0.5f}};
        case WindowEdge::top: return {{in.focus.x - width * 0.5f, in.safe.top()}};
        case WindowEdge::bottom: return {{in.focus.x - width * 0.5f, in.safe.bottom() - required}};
      }
  }
  return {};
}

// How far the bubble's outer side lies from the safe area's edge it hugs.
float off_edge(const Rect2& rect, const Rect2& safe, WindowEdge edge) {
  switch (edge) {
    case WindowEdge::left: return rect.left() - safe.left();
    case WindowEdge::right: return safe.right() - rect.right();
    case WindowEdge::top: return rect.top() - safe.top();
    case WindowEdge::bottom: return safe.bottom() - rect.bottom();
  }
  return 0.0f;
}

bool crosses_any(const std::array<glm::vec2, 3>& triangle, const std::vector<Rect2>& obstacles) {
  for (const Rect2& o : obstacles)
    if (triangle_overlaps_rect(triangle, o)) return true;
  return false;
}

// The first tail tip that reaches the speaker without crossing anything; none if none does.
bool find_tip(const BubbleSearchInput& in, const Rect2& rect, glm::vec2* tip) {
  const glm::vec2 centre = rect.center();
  struct Tip {
    glm::vec2 point;
    float order;
  };
  std::vector<Tip> tips;
  tips.reserve(in.speaker_body.size());
  for (const Rect2& body : in.speaker_body) {
    // The tip stops 12 pixels short of the body. If the bubble's centre is already within that
    // grown rectangle, the nearest point is the centre itself, which the has_point test below
    // rejects.
    const glm::vec2 p = nearest_point(body.grow(12.0f), centre);
    const glm::vec2 d = p - centre;
    // The penalty is in squared pixels: a tip below the face at distance 100 scores 110000 and so
    // comes after tips beside or above the chin up to about 331 pixels away. It changes the order
    // only; a low tip is still used when the others fail.
    tips.push_back({p, d.x * d.x + d.y * d.y + (p.y > in.face.bottom() ? 100000.0f : 0.0f)});
  }
  std::stable_sort(tips.begin(), tips.end(), [](const Tip& a, const Tip& b) { return a.order < b.order; });
  const Rect2 window({0.0f, 0.0f}, in.window);
  for (const Tip& t : tips) {
    if (!window.has_point(t.point) || rect.has_point(t.point)) continue;
    // A tail shorter than 10 pixels is refused, even when its path is free.
    if (length(t.point - tail_start(rect, t.point)) < 10.0f) continue;
    if (crosses_any(tail_triangle(rect, t.point), in.obstacles)) continue;
    *tip = t.point;
    return true;
  }
  return false;
}

}  // namespace

glm::vec2 edge_tip(const Rect2& rect, WindowEdge edge, glm::vec2 window, glm::vec2 toward) {
  // The tip follows the point aimed at but stays within the bubble's own extent, so a target at y
  // 50 beside a bubble from 100 to 200 gives y 100.
  const float y = std::clamp(toward.y, rect.top(), rect.bottom());
  const float x = std::clamp(toward.x, rect.left(), rect.right());
  switch (edge) {
    case WindowEdge::left: return {kEdgeTipInset, y};
    case WindowEdge::right: return {window.x - kEdgeTipInset, y};
    case WindowEdge::top: return {x, kEdgeTipInset};
    case WindowEdge::bottom: return {x, window.y - kEdgeTipInset};
  }
  return toward;
}

BubbleSearchResult search_bubble(const BubbleSearchInput& in) {
  // When nothing qualifies, fit stays false and the rectangle stays at its default, so callers
  // must look at fit first.
  BubbleSearchResult result;
  std::vector<Rect2> roomy_obstacles;
  roomy_obstacles.reserve(in.obstacles.size());
  for (const Rect2& o : in.obstacles) roomy_obstacles.push_back(o.grow(kRoomyClearance));
  std::vector<Rect2> spaces = bubble_spaces(in.safe, roomy_obstacles, 60.0f);
  // Spaces from this index on are the tight ones; the scoring below relies on the roomy ones
  // coming first.
  const size_t roomy = spaces.size();
  for (const Rect2& s : bubble_spaces(in.safe, in.obstacles, 60.0f)) spaces.push_back(s);

  std::map<float, float> heights;  // the same width needs the same height
  auto required_at = [&](float width) {
    auto it = heights.find(width);
    if (it == heights.end()) it = heights.emplace(width, in.height_for ? in.height_for(width) : 60.0f).first;
    return it->second;
  };
  const bool on_screen = in.kind == BubbleSpeakerKind::on_screen;
  const bool at_edge = in.kind == BubbleSpeakerKind::edge;
  const float edge_reach =
      kEdgeReach * (in.edge == WindowEdge::left || in.edge == WindowEdge::right ? in.window.x : in.window.y);
  const glm::vec2 shifts[5] = {{0, 0}, {-24, 0}, {24, 0}, {0, -24}, {0, 24}};
  // Clamping often turns different anchors and shifts into the same rectangle. Skipping a repeat
  // loses nothing: its score would be the same, or 24 higher if it first came up in a roomy space.
  std::unordered_set<Rect2, RectHash> seen;
  float best = std::numeric_limits<float>::infinity();

  for (size_t i = 0; i < spaces.size(); ++i) {
    // The inset of one pixel keeps the bubble from touching the obstacles around the space.
    const Rect2 space = spaces[i].grow(-1.0f);
    const bool tight = i >= roomy;
    for (float width : {std::min(in.preferred_width, space.size.x), std::min(in.maximum_width, space.size.x)}) {
      if (width < kMinimumBubbleWidth) continue;
      const float required = required_at(width);
      // A width of 224 needs a height of at least about 102 to pass the aspect limit. The test for
      // zero height must stay ahead of the division.
      if (required > space.size.y || required <= 0.0f || width / required > kMaximumAspect) continue;
      const glm::vec2 size(width, required);
      // Being 50 pixels off the preferred width costs 4 points and a tight space costs 24, so a
      // tight space must bring the bubble clearly closer to win.
      const float width_term = 0.08f * std::fabs(width - in.preferred_width) + (tight ? 24.0f : 0.0f);
      for (glm::vec2 anchor : anchors_for(in, width, required)) {
        const Rect2 held = clamp_into(space, anchor, size);
        for (glm::vec2 shift : shifts) {
          const Rect2 candidate = clamp_into(space, held.position + shift, size);
          if (!seen.insert(candidate).second) continue;
          // With a window 720 pixels high, the bubble's top may lie at most 108 pixels below the
          // top of the safe area.
          if (in.kind == BubbleSpeakerKind::upper_voice && candidate.top() > in.safe.top() + 0.15f * in.window.y)
            continue;
          // Near the face: measured from the face's edge, so that a large face close to the
          // camera still has room beside it (from its centre, nothing beside a face wider
          // than 160 pixels would ever be near enough).
          if (on_screen && distance_between(candidate, in.face) > kFaceReach) continue;
          if (at_edge && off_edge(candidate, in.safe, in.edge) > edge_reach) continue;
          const glm::vec2 c = candidate.center();
          float rough;
          if (on_screen) {
            // Distance counts from the bubble's nearest edge. The two penalties of 500 favour a
            // place beside the face and not below its middle, yet still allow the others when
            // nothing better is free.
            rough = distance_to_rect(candidate, in.focus) + width_term;
            if (c.y > in.face.center().y) rough += 500.0f;
            if (c.x > in.face.left() && c.x < in.face.right()) rough += 500.0f;
          } else {
            rough = length(c - in.focus) + width_term;
          }
          // The tail only ever adds to the score, so a rough score that does not beat the best can
          // be dropped before the costlier crossing tests.
          if (!(rough < best)) continue;
          ++result.candidates;
          float score = rough;
          glm::vec2 tip(0.0f);
          if (on_screen) {
            if (!find_tip(in, candidate, &tip)) continue;
            score += 0.6f * length(tip - tail_start(candidate, tip));
          } else if (at_edge) {
            tip = edge_tip(candidate, in.edge, in.window, in.focus);
            if (crosses_any(tail_triangle(candidate, tip), in.tail_obstacles ? *in.tail_obstacles : in.obstacles)) continue;
            score += 0.6f * length(tip - tail_start(candidate, tip));
          }
          if (!(score < best)) continue;
          best = score;
          result.fit = true;
          result.rect = candidate;
          result.tip = tip;
        }
      }
    }
  }
  return result;
}

}  // namespace yt::game
