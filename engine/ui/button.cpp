/*
 * Maps mouse, keyboard and toggle state to one state name, which selects the style box and font
 * colour when drawing. Left clicks and accept keys both end in activate(), which flips a toggle
 * and emits the signals. Measuring and drawing lay out the same text block and reserve room at the
 * right through extra_size(), which CheckButton overrides for its switch.
 */
#include "engine/ui/button.h"

#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/painter.h"

namespace yt {

namespace {
// Static storage matters here: theme_class_types() returns a span into these arrays. The most
// derived type comes first.
constexpr const char* kButton[] = {"Button", "Control"};
constexpr const char* kCheckButton[] = {"CheckButton", "Button", "Control"};
}  // namespace

Button::Button(std::string name, std::string_view text) : Control(std::move(name)) {
  focus_mode = FocusMode::all;
  block_.set_text(text);
}

std::span<const char* const> Button::theme_class_types() const { return kButton; }

void Button::set_pressed(bool on) {
  // An unchanged value emits nothing, so a handler that sets the same state again does not loop.
  if (!toggle_mode || on == toggled_on_) return;
  toggled_on_ = on;
  toggled.emit(on);
}

std::string_view Button::draw_state() const {
  if (disabled) return "disabled";
  // For a toggle is_pressed() is the latched state, so the held test adds the pressed look during
  // a click. A plain button stays "pressed" when the pointer is dragged off while held.
  const bool down = is_pressed() || (held_ && is_hovered());
  if (down && is_hovered()) return "hover_pressed";
  if (down) return "pressed";
  if (is_hovered()) return "hover";
  return "normal";
}

std::shared_ptr<StyleBox> Button::state_style(std::string_view state) const {
  auto s = get_theme_stylebox(state);
  if (!s && state == "hover_pressed") s = get_theme_stylebox("pressed");
  if (!s) s = get_theme_stylebox("normal");
  return s;
}

Color Button::state_font_color(std::string_view state) const {
  if (state == "disabled") return get_theme_color("font_disabled_color");
  if (state == "hover_pressed") {
    return has_theme_color("font_hover_pressed_color") ? get_theme_color("font_hover_pressed_color")
                                                        : get_theme_color("font_pressed_color");
  }
  if (state == "pressed") return get_theme_color("font_pressed_color");
  if (state == "hover") return get_theme_color("font_hover_color");
  // Reached only in the normal state; disabled, pressed and hover colours win over focus.
  if (has_focus() && has_theme_color("font_focus_color")) return get_theme_color("font_focus_color");
  return get_theme_color("font_color");
}

TextLayoutOptions Button::options(float width) const {
  TextLayoutOptions o;
  o.size = get_theme_font_size("font_size");
  o.autowrap = autowrap_mode;
  o.wrap_width = std::max(1.0f, width);
  o.line_spacing = get_theme_constant("line_spacing");
  return o;
}

glm::vec2 Button::get_minimum_size() const {
  glm::vec2 m(0.0f);
  auto style = state_style("normal");
  remember_minimum_style(style);
  const glm::vec2 margins = style ? style->minimum_size() : glm::vec2(0.0f);
  const glm::vec2 extra = extra_size();
  auto font = get_theme_font("font");
  if (font && !block_.codepoints().empty()) {
    const float width = size().x - margins.x - extra.x;
    const TextLayout& l = block_.layout(*font, options(width));
    // Wrapped text asks for no width of its own, only for the height it takes at the current
    // width.
    m = {autowrap_mode != Autowrap::off ? 0.0f : static_cast<float>(l.width), static_cast<float>(l.height())};
  }
  m.x += extra.x;
  // The gap counts only when text width stands beside the extra area: text 40, extra 30 and
  // separation 4 give 74.
  if (extra.x > 0 && m.x > extra.x) m.x += static_cast<float>(get_theme_constant("h_separation"));
  m.y = std::max(m.y, extra.y);
  return m + margins;
}

void Button::draw(Painter& p) {
  const std::string_view state = draw_state();
  const Rect2 box(0, 0, size().x, size().y);
  auto style = state_style(state);
  const bool show_box = !flat || state == "hover" || state == "pressed" || state == "hover_pressed";
  if (style && show_box) p.style_box(*style, box);
  if (has_focus() && !disabled) {
    if (auto focus = get_theme_stylebox("focus")) p.style_box(*focus, box);
  }
  // Uses the style even when a flat button hides its box, so the text keeps that style's margins.
  Rect2 content = style ? style->content_rect(box) : box;
  const glm::vec2 extra = extra_size();
  if (extra.x > 0) {
    draw_extra(p, Rect2(content.right() - extra.x, content.top(), extra.x, content.size.y));
    content.size.x -= extra.x + static_cast<float>(get_theme_constant("h_separation"));
  }
  auto font = get_theme_font("font");
  if (!font || block_.codepoints().empty()) return;
  const TextLayout& l = block_.layout(*font, options(content.size.x));
  TextStyle ts;
  ts.size = get_theme_font_size("font_size");
  ts.color = state_font_color(state);
  const HAlign h = extra.x > 0 ? HAlign::left : alignment;
  p.text(*font, block_.codepoints(), l, content, h, VAlign::center, ts);
}

void Button::activate() {
  if (disabled) return;
  if (toggle_mode) {
    // Flipped before either signal, so handlers of toggled and pressed both read the new state.
    toggled_on_ = !toggled_on_;
    toggled.emit(toggled_on_);
  }
  pressed.emit();
}

bool Button::handle_gui_input(const InputEvent& ev) {
  if (ev.kind == InputKind::mouse_button && ev.button == mouse_left) {
    if (disabled) return true;
    if (ev.pressed) {
      held_ = true;
      button_down.emit();
      if (action_mode == ButtonAction::press) activate();
      return true;
    }
    if (held_) {
      // Cleared before button_up, so a plain button already reads as not pressed in its handlers.
      // A release without an earlier press here emits nothing, and a canceled one emits button_up
      // but does not activate.
      held_ = false;
      button_up.emit();
      if (action_mode == ButtonAction::release && has_point(ev.position) && !ev.canceled) activate();
    }
    return true;
  }
  if (ev.kind == InputKind::key && has_focus() && !disabled) {
    const bool accept = ev.scancode == SDL_SCANCODE_RETURN || ev.scancode == SDL_SCANCODE_KP_ENTER ||
                        ev.scancode == SDL_SCANCODE_SPACE;
    if (accept) {
      // Keys act on the way down whatever action_mode says, and leave held_ alone. Repeats and
      // releases are consumed without activating.
      if (ev.pressed && !ev.repeat) activate();
      return true;
    }
  }
  return false;
}

CheckButton::CheckButton(std::string name, std::string_view text) : Button(std::move(name), text) {
  toggle_mode = true;
  alignment = HAlign::left;
}

std::span<const char* const> CheckButton::theme_class_types() const { return kCheckButton; }

glm::vec2 CheckButton::extra_size() const {
  // At least 8 each way, which keeps the knob at 4 pixels or more.
  return {static_cast<float>(std::max(8, get_theme_constant("switch_width"))),
          static_cast<float>(std::max(8, get_theme_constant("switch_height")))};
}

void CheckButton::draw_extra(Painter& p, const Rect2& area) {
  const glm::vec2 s = extra_size();
  const Rect2 track(area.left(), area.top() + std::floor((area.size.y - s.y) * 0.5f), s.x, s.y);
  const bool on = is_pressed();
  p.rect(track, get_theme_color(on ? "switch_on_color" : "switch_off_color"));
  // Leaves 2 pixels around the knob: a 30 by 16 track gives a knob of 12, at x 2 when off and 16
  // when on, from the track's left edge.
  const float knob = s.y - 4;
  const float x = on ? track.right() - 2 - knob : track.left() + 2;
  p.rect(Rect2(x, track.top() + 2, knob, knob), get_theme_color(disabled ? "font_disabled_color" : "switch_knob_color"));
}

}  // namespace yt
