#pragma once
// Where the short texts besides the bubble go: a click hint in the lowest, most central free
// spot; the footer's one context line; the notice panel between the top band and the caption.
#include <span>
#include <string>

#include <glm/vec2.hpp>

#include "engine/math/rect.h"
#include "game/hud/placement/text_measure.h"

namespace yt::game {

inline constexpr float kHintMaximumWidth = 600.0f;

// The window rectangle for a hint of `text`: the free space (of the window less 16 pixels
// left and right and 12 top and bottom) that lets it sit lowest and nearest the centre;
// an empty rectangle when no free space is tall enough.
Rect2 hint_bounds(glm::vec2 screen, std::span<const Rect2> blocked, const TextMeasure& measure,
                  const std::string& text, int font_size = 24);

// What the footer's context line may say, most pressing first.
struct FooterContextInput {
  bool selection_pending = false;  // an object is selected and waits for confirmation
  std::string selected_name;       // its display name
  bool bubble_visible = false;
  bool guidance_tip_visible = false;
  std::string guidance_tip;
  std::string save_status;
  std::string hover;
  bool topic_visible = false;
  std::string topic;
};
std::string footer_context_text(const FooterContextInput& input);

// Where a tooltip of `size` goes for the pointer resting at `pointer` on a control at `under`:
// beside the pointer (below right, else turned to the other side), else below or above the
// control (with rectangles to keep clear, the faces on the group photo: below or above the
// control first); the first of these inside the window that covers neither the pointer nor
// any of `keep_clear`. With none, beside the pointer, turned where the window ends and kept
// inside it.
glm::vec2 tooltip_position(glm::vec2 pointer, glm::vec2 size, glm::vec2 window, const Rect2& under,
                           std::span<const Rect2> keep_clear);

// The hint after a photo zoom button: the photo's scale (0: fitted to the window) in words.
std::string photo_zoom_hint(float scale);

// The notice panel's rectangle.
struct NoticeLayoutInput {
  glm::vec2 window{0.0f};
  float content_height = 0.0f;
  bool caption_visible = false;  // the inner caption strip
  float caption_top = 0.0f;
  float footer_top = 0.0f;
  float offset = 0.0f;  // slides from 0 to 26 as the hand fades in
};
inline constexpr float kNoticeMaximumWidth = 680.0f;
Rect2 notice_rect(const NoticeLayoutInput& input);

}  // namespace yt::game
