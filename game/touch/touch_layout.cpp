/*
 * Works out where the touch interface goes and what its buttons say, as functions that keep
 * nothing between calls. layout_area gives the area and button_height the height `h` that the
 * placing functions share, so pass the same pair to each or the gaps no longer match. The action
 * button takes the bottom right corner, the back button the top left, and the footer, reader and
 * menu are measured from those rows.
 */
#include "game/touch/touch_layout.h"

#include <algorithm>
#include <cstdio>

#include "game/guidance/guidance_rules.h"

namespace yt::game::touch {

std::optional<StandInDisplay> parse_stand_in_display(const std::string& text) {
  StandInDisplay d;
  const int n = std::sscanf(text.c_str(), "%f,%f,%f,%f,%f", &d.dpi, &d.left, &d.top, &d.right, &d.bottom);
  // The ranges are tested positively and then negated so that a NaN, which sscanf can read, is
  // rejected. A lone "320" passes with the four insets left at zero.
  if (n < 1 || !(d.dpi > 0 && d.dpi < 2000) || !(d.left >= 0 && d.top >= 0 && d.right >= 0 && d.bottom >= 0))
    return std::nullopt;
  return d;
}

DisplayMetrics stand_in_metrics(const StandInDisplay& display, glm::vec2 window) {
  DisplayMetrics m;
  m.android = true;
  m.dpi = display.dpi;
  m.density = display.dpi / 160.0f;
  m.safe_position = {display.left, display.top};
  // Insets wider than the window give a size of zero, not a negative one, and layout_area answers
  // that with the whole root.
  m.safe_size = {std::max(0.0f, window.x - display.left - display.right),
                 std::max(0.0f, window.y - display.top - display.bottom)};
  return m;
}

Rect2 layout_area(const Rect2& root, const DisplayMetrics& display) {
  if (!display.android || display.safe_size.x <= 0.0f || display.safe_size.y <= 0.0f) return root;
  const Rect2 cut = Rect2(display.safe_position, display.safe_size).intersection(root);
  return cut.has_area() ? cut : root;
}

float button_height(const DisplayMetrics& display, float screen_scale) {
  if (!display.android) return kDesktopButtonHeight;
  const float scale = screen_scale > 0.0f ? screen_scale : 1.0f;
  // At 400 dpi and a scale of 1.5 this is 48 * 2.5 / 1.5 = 80, inside the clamp.
  return std::clamp(48.0f * (display.dpi / 160.0f) / scale, 64.0f, 96.0f);
}

ActionState action_state(const TouchView& v) {
  ActionState s;
  s.visible = !v.cinematic() && !v.paused && !v.memory_entry && !v.transition_image;
  const bool waiting = v.busy || v.stage_pending || v.memory_intro;
  // A shown bubble can be confirmed even over the reader; without one an open reader blocks
  // confirming, even with an object selected.
  const bool nothing_to_confirm = !v.bubble_shown && (v.reader_open || (!v.object_selected && !v.response_shown));
  s.enabled = !waiting && !nothing_to_confirm;
  s.text = v.bubble_shown ? "继续" : (v.response_shown ? "回应" : "确认");
  // Between two lines a silent stage direction or a blink plays for a moment: the button stays
  // "继续" as it was rather than flash up a greyed "确认" (its press is ignored meanwhile).
  if (v.lines_running && !v.bubble_shown && !v.memory_intro) {
    s.text = "继续";
    s.enabled = true;
  }
  return s;
}

bool back_visible(const TouchView& v) { return (v.menu_open || v.reader_open || v.in_memory) && !v.cinematic(); }

std::string reader_close_text(const TouchView& v) {
  return v.bubble_shown && !v.photo_intro_lines ? "继续" : "放回";
}

Rect2 action_rect(const Rect2& area, float h) {
  return Rect2(area.right() - 16.0f - 160.0f, area.bottom() - 16.0f - h, 160.0f, h);
}

Rect2 back_rect(const Rect2& area, float h) { return Rect2(area.left() + 16.0f, area.top() + 16.0f, 128.0f, h); }

Rect2 header_rect(const Rect2& area, float height) {
  return Rect2(area.left() + 16.0f, area.top() + 16.0f, std::max(0.0f, area.size.x - 32.0f), height);
}

Rect2 footer_rect(const Rect2& area, float h, float natural_height) {
  const float bottom = area.bottom() - h - 32.0f;
  return Rect2(area.left() + 16.0f, bottom - natural_height, std::max(0.0f, area.size.x - 32.0f), natural_height);
}

Rect2 reader_rect(const Rect2& area, float h, bool phone, float line_top) {
  const float width = std::max(0.0f, std::min(phone ? 480.0f : 1050.0f, area.size.x - 32.0f));
  const float left = area.center().x - width * 0.5f;
  const float bottom = std::min(area.bottom() - h - 32.0f, line_top - 8.0f);
  // In an area 1280 wide from x 0 the phone's left is 400, past the back button's 144 + 16, so it
  // starts at the top margin. In one 760 wide its left is 140 and it starts below the button.
  const bool beside_back = phone && left >= back_rect(area, h).right() + 16.0f;
  const float top = beside_back ? area.top() + 16.0f : area.top() + h + 32.0f;
  return Rect2(left, top, width, std::max(0.0f, bottom - top));
}

float line_top(const Rect2& area, float root_height, const Rect2* caption) {
  if (caption && caption->has_area()) return caption->top();
  return std::min(root_height - 12.0f, area.bottom() - 128.0f) - kOneLineCaption;
}

bool short_reader(const Rect2& reader) { return reader.size.y < kShortReaderHeight; }

Rect2 menu_rect(const Rect2& area, float h) {
  const float width = std::max(0.0f, std::min(700.0f, area.size.x - 32.0f));
  const float height = std::max(0.0f, area.size.y - h - 48.0f);
  return Rect2(area.center().x - width * 0.5f, area.top() + h + 32.0f, width, height);
}

namespace {
void replace_all(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text, so a replacement containing `from` is not replaced
  // again. `from` must not be empty, since that matches at every position.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}
}  // namespace

std::string touch_wording(std::string text) {
  replace_all(text, "对白结束后按空格确认", "对白结束后点确认");
  replace_all(text, "空格确认查看", "点确认查看");
  return text;
}

std::uint64_t layout_stamp(const Rect2& safe, bool reader_open, const std::string& document, bool menu_open) {
  // to_string writes six decimals, so smaller shifts of the area leave the stamp unchanged.
  const std::string key = std::to_string(safe.position.x) + "," + std::to_string(safe.position.y) + "," +
                          std::to_string(safe.size.x) + "," + std::to_string(safe.size.y) + "|" +
                          (reader_open ? "1" : "0") + document + "|" + (menu_open ? "1" : "0");
  return guidance::stable_hash(key);
}

}  // namespace yt::game::touch
