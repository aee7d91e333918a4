/*
 * Computes positions and wording for short interface texts from plain values passed in. The
 * functions share no state and may be called in any order. Rectangle placement follows one
 * pattern: propose a preferred spot, test or score it against the free space, then fall back or
 * clamp to the window. The wording functions test their cases in order, and the first match wins.
 */
#include "game/hud/placement/auxiliary_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/common.hpp>

#include "game/hud/placement/layout_rects.h"

namespace yt::game {

Rect2 hint_bounds(glm::vec2 screen, std::span<const Rect2> blocked, const TextMeasure& measure,
                  const std::string& text, int font_size) {
  const Rect2 area(16.0f, 12.0f, screen.x - 32.0f, screen.y - 24.0f);
  if (!area.has_area()) return {};
  const float line = measure.line_width(text, font_size) + 8.0f;
  const float centre = screen.x * 0.5f;
  Rect2 best;
  float best_score = std::numeric_limits<float>::infinity();
  for (const Rect2& space : bubble_spaces(area, blocked, static_cast<float>(font_size))) {
    // A space narrower than the line still qualifies: the text wraps there and the height grows
    // instead.
    const float width = std::min({space.size.x, kHintMaximumWidth, line});
    const float height = std::ceil(measure.wrapped_height(text, width, font_size)) + 8.0f;
    if (space.size.y < height) continue;
    // The width never exceeds the space's, so the clamp's bounds stay in order.
    const float x = std::clamp(centre - width * 0.5f, space.left(), space.right() - width);
    const Rect2 candidate(x, space.bottom() - height, width, height);
    // Ten pixels off centre cost as much as one pixel of height. On a 400-pixel-high screen, a top
    // of 350 lying 100 off centre scores 60 and beats a centred top of 330, which scores 70.
    const float score = (screen.y - candidate.top()) + 0.1f * std::fabs(candidate.center().x - centre);
    if (score < best_score) {
      best_score = score;
      best = candidate;
    }
  }
  return best;
}

std::string footer_context_text(const FooterContextInput& in) {
  if (in.selection_pending) {
    const char* how = in.bubble_visible ? "对白结束后按空格确认" : "空格确认查看";
    const std::string name = in.selected_name.empty() ? "自己的旧表" : in.selected_name;
    return "已选：" + name + "　·　" + how;
  }
  // A visible tip wins even when its text is empty, leaving the line blank.
  if (in.guidance_tip_visible) return in.guidance_tip;
  if (!in.bubble_visible) {
    if (!in.save_status.empty()) return in.save_status;
    if (!in.hover.empty()) return in.hover;
    if (in.topic_visible && in.topic.rfind("联想：", 0) == 0) return in.topic;
  }
  return {};
}

glm::vec2 tooltip_position(glm::vec2 pointer, glm::vec2 size, glm::vec2 window, const Rect2& under,
                           std::span<const Rect2> keep_clear) {
  constexpr glm::vec2 off{16.0f, 20.0f};  // below and right of the pointer's tip
  // Each holds one useful coordinate, x or y; the zero is a filler.
  const glm::vec2 left_of(pointer.x - off.x - size.x, 0.0f), above(0.0f, pointer.y - off.y - size.y);
  const glm::vec2 beside[] = {pointer + off, {left_of.x, pointer.y + off.y}, {pointer.x + off.x, above.y}, {left_of.x, above.y}};
  const glm::vec2 by_control[] = {{under.center().x - size.x * 0.5f, under.bottom() + 6.0f},
                                  {under.center().x - size.x * 0.5f, under.top() - 6.0f - size.y}};
  // Among faces a name reads as whose it is right under that face; elsewhere by the pointer.
  std::vector<glm::vec2> candidates;
  for (const auto& group : keep_clear.empty() ? std::span<const glm::vec2>(beside) : std::span<const glm::vec2>(by_control))
    candidates.push_back(group);
  for (const auto& group : keep_clear.empty() ? std::span<const glm::vec2>(by_control) : std::span<const glm::vec2>(beside))
    candidates.push_back(group);
  const Rect2 screen(glm::vec2(0.0f), window);
  for (const glm::vec2 at : candidates) {
    const Rect2 tip(at, size);
    if (!screen.encloses(tip) || tip.has_point(pointer)) continue;
    if (std::none_of(keep_clear.begin(), keep_clear.end(), [&](const Rect2& r) { return r.intersects(tip); })) return at;
  }
  // Nowhere clear: beside the pointer, turned to its other side where the window ends.
  glm::vec2 at = pointer + off;
  if (at.x + size.x > window.x) at.x = left_of.x;
  if (at.y + size.y > window.y) at.y = above.y;
  // The inner max keeps the upper bound from going negative when the tooltip is larger than the
  // window; it then starts at 0.
  return glm::clamp(at, glm::vec2(0.0f), glm::max(window - size, glm::vec2(0.0f)));
}

std::string photo_zoom_hint(float scale) {
  // Zero must be caught first, or it would print as 0%.
  if (scale == 0.0f) return "已适应窗口";
  if (scale >= 4.0f) return "已到最大比例（400%）";
  if (scale > 0.0f && scale <= 0.05f) return "已到最小比例（5%）";
  return "照片比例：" + std::to_string(static_cast<int>(std::lround(scale * 100.0f))) + "%";
}

Rect2 notice_rect(const NoticeLayoutInput& in) {
  const float width = std::min(kNoticeMaximumWidth, in.window.x - 48.0f);
  const float height = in.content_height;
  const float bottom_limit = (in.caption_visible ? in.caption_top : in.footer_top) - 16.0f;
  float top = in.window.y * 0.15f + in.offset;
  top = std::min(top, bottom_limit - height);
  // Applied last, so the top margin wins over the bottom limit. With window height 400, offset 0
  // and limit 300, a height of 260 moves top from 60 to 40; a height of 300 gives 0, raised to 16.
  top = std::max(top, 16.0f);
  return Rect2((in.window.x - width) * 0.5f, top, width, height);
}

}  // namespace yt::game
