/*
 * Shows a child through a clipped window and moves it by the offset scroll_. The content's minimum
 * size drives the geometry: the helpers ending in _for turn it into bar visibility, view size,
 * scroll range and grabber rectangle, and the public measures wrap them. Wheel, drags, setters and
 * ensure_control_visible change scroll_ and then clamp it; arrange_children places the child at
 * the negated, rounded offset. A drag begins with a press or with takes_over_drag, which record
 * its origin and starting scroll, and lasts until release.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/ui/painter.h"

namespace yt {

namespace {
constexpr const char* kScroll[] = {"ScrollContainer", "Container", "Control"};
}

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
  clip_contents = true;
  mouse_filter = MouseFilter::stop;
}

std::span<const char* const> ScrollContainer::theme_class_types() const { return kScroll; }

Control* ScrollContainer::content() const {
  // The first layout child counts as the content and is the one measured; without children the
  // result is null and the content minimum is zero.
  for (Control* c : layout_children()) return c;
  return nullptr;
}

glm::vec2 ScrollContainer::content_minimum() const {
  Control* c = content();
  return c ? c->get_combined_minimum_size() : glm::vec2(0.0f);
}

float ScrollContainer::bar_width() const {
  return static_cast<float>(std::max(2, get_theme_constant("scroll_bar_width")));
}

// Every measure below derives from the content's minimum size, which walks the whole content
// (a long page of text): each public entry measures it once and passes it on.

bool ScrollContainer::vertical_bar_for(glm::vec2 m) const {
  if (vertical_scroll_mode == ScrollMode::always_show) return true;
  if (vertical_scroll_mode != ScrollMode::automatic) return false;
  // Compares with the full height and does not ask about the horizontal bar. horizontal_bar_for
  // calls this method, so asking back would recurse without end.
  return m.y > size().y;
}

bool ScrollContainer::horizontal_bar_for(glm::vec2 m) const {
  if (horizontal_scroll_mode == ScrollMode::always_show) return true;
  if (horizontal_scroll_mode != ScrollMode::automatic) return false;
  // A vertical bar can force a horizontal one: in a 100x100 control with 8-pixel bars, content of
  // 95x150 needs the vertical bar, and 95 no longer fits in the remaining 92.
  const float avail = size().x - (vertical_bar_for(m) ? bar_width() : 0.0f);
  return m.x > avail;
}

glm::vec2 ScrollContainer::view_size_for(glm::vec2 m) const {
  glm::vec2 v = size();
  if (vertical_bar_for(m)) v.x -= bar_width();
  if (horizontal_bar_for(m)) v.y -= bar_width();
  // A control smaller than its bars would otherwise get a negative view.
  return glm::max(v, glm::vec2(0.0f));
}

glm::vec2 ScrollContainer::max_scroll_for(glm::vec2 m) const {
  const glm::vec2 v = view_size_for(m);
  glm::vec2 out(0.0f);
  // A disabled axis has range 0, so clamping pins it there. never_show hides the bar but keeps the
  // range, so wheel and touch still scroll.
  if (horizontal_scroll_mode != ScrollMode::disabled) out.x = std::max(0.0f, m.x - v.x);
  if (vertical_scroll_mode != ScrollMode::disabled) out.y = std::max(0.0f, m.y - v.y);
  return out;
}

Rect2 ScrollContainer::vertical_grabber_for(glm::vec2 m) const {
  const glm::vec2 v = view_size_for(m);
  const float total = std::max(m.y, v.y);
  const float track = v.y;
  // The grabber takes the same share of the track as the view takes of the content, but at least
  // 16 pixels. View 100 and content 400 give length 25 and range 300; at scroll 150 the position
  // is round(75 * 150 / 300) = 38.
  const float len = std::max(16.0f, std::round(track * v.y / std::max(1.0f, total)));
  const float range = max_scroll_for(m).y;
  const float pos = range > 0 ? std::round((track - len) * scroll_.y / range) : 0.0f;
  // The 16-pixel floor can exceed a very short track, hence the limit on the height.
  return Rect2(size().x - bar_width(), pos, bar_width(), std::min(len, track));
}

void ScrollContainer::clamp_scroll_for(glm::vec2 m) { scroll_ = glm::clamp(scroll_, glm::vec2(0.0f), max_scroll_for(m)); }

bool ScrollContainer::vertical_bar_visible() const { return vertical_bar_for(content_minimum()); }
bool ScrollContainer::horizontal_bar_visible() const { return horizontal_bar_for(content_minimum()); }
glm::vec2 ScrollContainer::view_size() const { return view_size_for(content_minimum()); }
glm::vec2 ScrollContainer::max_scroll() const { return max_scroll_for(content_minimum()); }
Rect2 ScrollContainer::vertical_grabber_rect() const { return vertical_grabber_for(content_minimum()); }
void ScrollContainer::clamp_scroll() { clamp_scroll_for(content_minimum()); }

// A disabled axis cannot scroll, so it must ask for the content's full minimum; a scrolling axis
// asks for nothing. Space is reserved for always_show bars but not for automatic ones.
glm::vec2 ScrollContainer::get_minimum_size() const {
  const glm::vec2 m = content_minimum();
  glm::vec2 out(0.0f);
  if (horizontal_scroll_mode == ScrollMode::disabled) out.x = m.x;
  if (vertical_scroll_mode == ScrollMode::disabled) out.y = m.y;
  if (vertical_scroll_mode == ScrollMode::always_show) out.x += bar_width();
  if (horizontal_scroll_mode == ScrollMode::always_show) out.y += bar_width();
  return out;
}

void ScrollContainer::arrange_children() {
  const glm::vec2 m = content_minimum();
  // The content or the control may have changed size since the last scroll, so the offset is
  // brought into range before it is used.
  clamp_scroll_for(m);
  const glm::vec2 v = view_size_for(m);
  // Content smaller than the view is stretched to fill it. On a disabled axis the content gets
  // exactly the view size, even if its minimum is larger.
  const glm::vec2 s(horizontal_scroll_mode == ScrollMode::disabled ? v.x : std::max(v.x, m.x),
                    vertical_scroll_mode == ScrollMode::disabled ? v.y : std::max(v.y, m.y));
  // Rounding here places the child at a whole-pixel offset while scroll_ keeps its fraction.
  const glm::vec2 off = glm::round(scroll_);
  for (Control* c : layout_children()) fit_child_in_rect(*c, Rect2(-off, s));
}

void ScrollContainer::draw(Painter& p) {
  if (auto panel = get_theme_stylebox("panel")) p.style_box(*panel, Rect2(0, 0, size().x, size().y));
  const float w = bar_width();
  const glm::vec2 m = content_minimum();
  if (vertical_bar_for(m)) {
    const glm::vec2 v = view_size_for(m);
    if (auto track = get_theme_stylebox("scroll", "VScrollBar")) p.style_box(*track, Rect2(size().x - w, 0, w, v.y));
    const bool hot = drag_ == Drag::vertical_bar;
    if (auto g = get_theme_stylebox(hot ? "grabber_highlight" : "grabber", "VScrollBar")) {
      p.style_box(*g, vertical_grabber_for(m));
    }
  }
  if (horizontal_bar_for(m)) {
    const glm::vec2 v = view_size_for(m);
    if (auto track = get_theme_stylebox("scroll", "HScrollBar")) p.style_box(*track, Rect2(0, size().y - w, v.x, w));
    const float total = std::max(m.x, v.x);
    // The same proportion as the vertical grabber, worked out on x: a view 200 wide over content
    // 800 wide gives a length of 50.
    const float len = std::max(16.0f, std::round(v.x * v.x / std::max(1.0f, total)));
    const float range = max_scroll_for(m).x;
    const float pos = range > 0 ? std::round((v.x - len) * scroll_.x / range) : 0.0f;
    if (auto g = get_theme_stylebox("grabber", "HScrollBar")) p.style_box(*g, Rect2(pos, size().y - w, len, w));
  }
}

// Claims a touch once it has moved past drag_threshold along an axis that has range, so a sideways
// swipe over content that scrolls only vertically is refused.
bool ScrollContainer::takes_over_drag(const InputEvent& ev) {
  if (!ev.from_touch || drag_ != Drag::none) return false;
  const glm::vec2 moved = ev.global_position - ev.press_position;
  const glm::vec2 range = max_scroll();
  const bool can = (range.y > 0 && std::abs(moved.y) > drag_threshold) || (range.x > 0 && std::abs(moved.x) > drag_threshold);
  if (!can) return false;
  drag_ = Drag::content;
  // Measuring from the press point, not the current one, includes the distance already moved, so
  // the content catches up with the finger.
  drag_origin_ = ev.press_position;
  drag_scroll_start_ = scroll_;
  return true;
}

bool ScrollContainer::handle_gui_input(const InputEvent& ev) {
  if (ev.kind == InputKind::mouse_wheel) {
    const glm::vec2 before = scroll_;
    // A vertical wheel turn scrolls sideways when there is no vertical range to use.
    if (vertical_scroll_mode != ScrollMode::disabled && max_scroll().y > 0) {
      scroll_.y -= ev.wheel.y * scroll_step;
    } else {
      scroll_.x -= ev.wheel.y * scroll_step;
    }
    scroll_.x += ev.wheel.x * scroll_step;
    clamp_scroll();
    // At the end of the range clamping restores the old offset, and the event is reported as not
    // handled.
    return scroll_ != before;
  }
  if (ev.kind == InputKind::mouse_button && ev.button == mouse_left) {
    if (ev.pressed) {
      const Rect2 g = vertical_grabber_rect();
      if (vertical_bar_visible() && ev.position.x >= size().x - bar_width()) {
        if (!g.has_point(ev.position)) {
          // A click on the track pages toward it.
          const float page = view_size().y;
          set_scroll_vertical(scroll_.y + (ev.position.y < g.top() ? -page : page));
        }
        drag_ = Drag::vertical_bar;
      } else {
        // Pressing the content with a mouse starts no drag and is left unhandled; only touch
        // scrolls this way.
        drag_ = ev.from_touch ? Drag::content : Drag::none;
      }
      drag_origin_ = ev.global_position;
      // Has to come after the paging above: a starting scroll taken earlier would make the first
      // motion undo the page.
      drag_scroll_start_ = scroll_;
      return drag_ != Drag::none;
    }
    const bool was = drag_ != Drag::none;
    drag_ = Drag::none;
    return was;
  }
  if (ev.kind == InputKind::mouse_motion && drag_ != Drag::none) {
    const glm::vec2 moved = ev.global_position - drag_origin_;
    if (drag_ == Drag::content) {
      // The offset is worked out from the drag's start rather than accumulated, so a pointer that
      // overshoots the end and returns lines up again.
      scroll_ = drag_scroll_start_ - moved;
    } else if (drag_ == Drag::vertical_bar) {
      // The grabber's free travel. With view 100, grabber 25 and range 300, the travel is 75 and
      // one pixel of pointer movement scrolls 4.
      const float track = view_size().y - vertical_grabber_rect().size.y;
      if (track > 0) scroll_.y = drag_scroll_start_.y + moved.y * max_scroll().y / track;
    }
    clamp_scroll();
    return true;
  }
  return false;
}

// Scrolls by the amount c sticks out: a view of 0..100 and a control at 120..150 add 50. Both
// rectangles are read once and the differences are added to scroll_, so c's position must already
// reflect the current scroll_.
void ScrollContainer::ensure_control_visible(const Control& c) {
  const Rect2 view(global_position(), view_size());
  const Rect2 r = c.global_rect();
  if (r.bottom() > view.bottom()) scroll_.y += r.bottom() - view.bottom();
  if (r.top() < view.top()) scroll_.y -= view.top() - r.top();
  if (r.right() > view.right()) scroll_.x += r.right() - view.right();
  if (r.left() < view.left()) scroll_.x -= view.left() - r.left();
  clamp_scroll();
}

}  // namespace yt
