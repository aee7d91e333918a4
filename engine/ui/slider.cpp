/*
 * Keeps a number within a range and maps it to and from a grabber's position. Pointer, wheel and
 * key input all end in set_value, which snaps, clamps and emits value_changed if the result
 * differs. A press emits drag_started before the value moves, motion follows the pointer, and
 * release emits drag_ended. set_from_x and draw use the same grabber travel, so the grabber
 * appears where the pointer put it.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/painter.h"

namespace yt {

namespace {
constexpr const char* kSlider[] = {"HSlider", "Control"};
}

HSlider::HSlider(std::string name) : Control(std::move(name)) { focus_mode = FocusMode::all; }

std::span<const char* const> HSlider::theme_class_types() const { return kSlider; }

double HSlider::snapped(double v) const {
  const double lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  // Steps count from min_value, not zero: minimum 1 and step 2 turn 4.2 into 1 + round(1.6) * 2 =
  // 5. Clamping comes last because rounding can pass the end: 0..10 with step 4 takes 10 to 12,
  // then back to 10. lo and hi are sorted because std::clamp needs them in order.
  if (step > 0) v = min_value + std::round((v - min_value) / step) * step;
  return std::clamp(v, lo, hi);
}

void HSlider::set_value(double v) {
  const double s = snapped(v);
  // Also ends the loop when a value_changed handler sets the same value again.
  if (s == value_) return;
  value_ = s;
  value_changed.emit(value_);
}

void HSlider::set_value_no_signal(double v) { value_ = snapped(v); }

double HSlider::ratio() const {
  const double span = max_value - min_value;
  // The limits are public and may change after value_ was set, hence the clamp. A reversed range
  // works too: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
  return span == 0 ? 0.0 : std::clamp((value_ - min_value) / span, 0.0, 1.0);
}

float HSlider::grabber_width() const { return static_cast<float>(std::max(1, get_theme_constant("grabber_width"))); }

glm::vec2 HSlider::get_minimum_size() const {
  float h = static_cast<float>(get_theme_constant("grabber_height"));
  auto s = get_theme_stylebox("slider");
  remember_minimum_style(s);
  if (s) h = std::max(h, s->minimum_size().y);
  return {grabber_width(), h};
}

void HSlider::set_from_x(float x) {
  const float gw = grabber_width();
  // The grabber's centre travels from half its width to the same distance from the right edge.
  // Width 110 and grabber 10 give a travel of 100, so x=55 maps to 0.5. The floor of 1 avoids
  // dividing by zero.
  const float travel = std::max(1.0f, size().x - gw);
  const double r = std::clamp(static_cast<double>((x - gw * 0.5f) / travel), 0.0, 1.0);
  set_value(min_value + r * (max_value - min_value));
}

void HSlider::draw(Painter& p) {
  const glm::vec2 s = size();
  const float gw = grabber_width();
  auto track = get_theme_stylebox("slider");
  const float th = track ? std::max(track->minimum_size().y, 4.0f) : 6.0f;
  const Rect2 bar(0, std::floor((s.y - th) * 0.5f), s.x, th);
  if (track) p.style_box(*track, bar);
  const float gx = std::round(static_cast<float>(ratio()) * (s.x - gw));
  const bool hot = (is_hovered() || dragging_ || has_focus()) && editable;
  if (auto area = get_theme_stylebox(hot ? "grabber_area_highlight" : "grabber_area")) {
    // The filled part ends under the grabber's centre.
    p.style_box(*area, Rect2(bar.left(), bar.top(), gx + gw * 0.5f, bar.size.y));
  }
  const float gh = std::min(s.y, static_cast<float>(std::max(4, get_theme_constant("grabber_height"))));
  if (auto g = get_theme_stylebox(hot ? "grabber_highlight" : "grabber")) {
    p.style_box(*g, Rect2(gx, std::floor((s.y - gh) * 0.5f), gw, gh));
  }
}

bool HSlider::handle_gui_input(const InputEvent& ev) {
  // A read-only slider still consumes mouse buttons but leaves other input unhandled.
  if (!editable) return ev.kind == InputKind::mouse_button;
  if (ev.kind == InputKind::mouse_button && ev.button == mouse_left) {
    if (ev.pressed) {
      dragging_ = true;
      // Recorded before set_from_x, so a click that moves the value counts as a change when
      // drag_ended fires.
      drag_start_value_ = value_;
      drag_started.emit();
      set_from_x(ev.position.x);
    } else if (dragging_) {
      dragging_ = false;
      // Compares start and end values, so dragging away and back again reports false.
      drag_ended.emit(value_ != drag_start_value_);
    }
    return true;
  }
  if (ev.kind == InputKind::mouse_motion && dragging_) {
    set_from_x(ev.position.x);
    return true;
  }
  if (ev.kind == InputKind::mouse_wheel && has_focus()) {
    // A continuous slider has no step to use, so it moves by a twentieth of the range: 0.05 for
    // 0..1.
    const double s = step > 0 ? step : (max_value - min_value) / 20.0;
    set_value(value_ + (ev.wheel.y > 0 ? s : -s));
    return true;
  }
  if (ev.kind == InputKind::key && ev.pressed && has_focus()) {
    const double s = step > 0 ? step : (max_value - min_value) / 20.0;
    if (ev.scancode == SDL_SCANCODE_LEFT) {
      set_value(value_ - s);
      // The key counts as handled even when the value is already at its limit.
      return true;
    }
    if (ev.scancode == SDL_SCANCODE_RIGHT) {
      set_value(value_ + s);
      return true;
    }
  }
  return false;
}

}  // namespace yt
