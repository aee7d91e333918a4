/*
 * Builds the built-in theme that gives controls usable colours, sizes and boxes when no other
 * theme supplies them. One function fills a Theme with entries keyed by control type and item
 * name, and the accessor at the end builds it on first use and then keeps returning the same
 * object. The keys are plain strings matched exactly, so renaming one here without its reader
 * makes the lookup miss silently.
 */
#include "engine/ui/theme.h"

namespace yt {

namespace {

// The margins are per axis: margin_x goes to left and right, margin_y to top and bottom. Each call
// makes a new box, so a caller can alter the result without touching other entries.
std::shared_ptr<StyleBoxFlat> flat(Color bg, float margin_x = 8, float margin_y = 4) {
  auto s = std::make_shared<StyleBoxFlat>();
  s->bg_color = bg;
  s->set_content_margin(side_left, margin_x);
  s->set_content_margin(side_right, margin_x);
  s->set_content_margin(side_top, margin_y);
  s->set_content_margin(side_bottom, margin_y);
  return s;
}

Theme make_fallback() {
  Theme t;
  t.default_font_size = 24;
  const Color text(0.88f, 0.88f, 0.86f, 1);
  const Color dim(0.55f, 0.55f, 0.53f, 1);

  t.set_color("Label", "font_color", text);
  // Alpha 0 keeps the shadow invisible until another theme gives it a colour.
  t.set_color("Label", "font_shadow_color", Color(0, 0, 0, 0));
  t.set_color("Label", "font_outline_color", Color(0, 0, 0, 1));
  t.set_constant("Label", "line_spacing", 0);
  t.set_color("RichTextLabel", "default_color", text);
  t.set_color("RichTextLabel", "font_bold_color", Color(1, 0.93f, 0.75f, 1));

  for (const char* type : {"Button", "CheckButton"}) {
    t.set_color(type, "font_color", text);
    t.set_color(type, "font_hover_color", Color(1, 1, 1, 1));
    t.set_color(type, "font_pressed_color", Color(1, 1, 1, 1));
    t.set_color(type, "font_disabled_color", dim);
    t.set_constant(type, "h_separation", 8);
  }
  // The four states differ in colour but share the default 8 and 4 margins, so a change of state
  // does not alter the room around the content.
  t.set_stylebox("Button", "normal", flat(Color(0.19f, 0.22f, 0.23f, 1)));
  t.set_stylebox("Button", "hover", flat(Color(0.27f, 0.31f, 0.31f, 1)));
  t.set_stylebox("Button", "pressed", flat(Color(0.13f, 0.15f, 0.16f, 1)));
  t.set_stylebox("Button", "disabled", flat(Color(0.16f, 0.17f, 0.18f, 0.7f)));
  auto focus = flat(Color(0, 0, 0, 0));
  // With the centre left out, just the 2-wide border remains and whatever is beneath stays
  // visible.
  focus->draw_center = false;
  focus->set_border_width_all(2);
  focus->border_color = Color(0.85f, 0.8f, 0.6f, 0.8f);
  t.set_stylebox("Button", "focus", focus);
  // One box serves all five CheckButton states. Changing it for one state would change the others
  // too, so a state that needs its own look needs its own box.
  auto clear = std::make_shared<StyleBoxEmpty>();
  clear->set_content_margin_all(4);
  t.set_stylebox("CheckButton", "normal", clear);
  t.set_stylebox("CheckButton", "hover", clear);
  t.set_stylebox("CheckButton", "pressed", clear);
  t.set_stylebox("CheckButton", "hover_pressed", clear);
  t.set_stylebox("CheckButton", "disabled", clear);
  t.set_constant("CheckButton", "switch_width", 40);
  t.set_constant("CheckButton", "switch_height", 20);
  t.set_color("CheckButton", "switch_on_color", Color(0.55f, 0.65f, 0.5f, 1));
  t.set_color("CheckButton", "switch_off_color", Color(0.3f, 0.32f, 0.32f, 1));
  t.set_color("CheckButton", "switch_knob_color", Color(0.93f, 0.9f, 0.82f, 1));

  t.set_stylebox("Panel", "panel", flat(Color(0.1f, 0.12f, 0.13f, 0.95f)));
  t.set_stylebox("PanelContainer", "panel", flat(Color(0.1f, 0.12f, 0.13f, 0.95f)));
  // The constant is stored under all three names because a table lookup does not know that one
  // type derives from another.
  for (const char* box : {"BoxContainer", "VBoxContainer", "HBoxContainer"}) t.set_constant(box, "separation", 4);
  for (const char* m : {"margin_left", "margin_top", "margin_right", "margin_bottom"}) t.set_constant("MarginContainer", m, 0);

  // No side margins, and 3 above and below, so the margins alone add up to a height of 6.
  auto track = flat(Color(0.2f, 0.22f, 0.22f, 1), 0, 3);
  t.set_stylebox("HSlider", "slider", track);
  t.set_stylebox("HSlider", "grabber_area", flat(Color(0.55f, 0.6f, 0.5f, 1), 0, 3));
  t.set_stylebox("HSlider", "grabber_area_highlight", flat(Color(0.65f, 0.7f, 0.58f, 1), 0, 3));
  t.set_stylebox("HSlider", "grabber", flat(Color(0.9f, 0.87f, 0.78f, 1), 0, 0));
  t.set_stylebox("HSlider", "grabber_highlight", flat(Color(1, 0.97f, 0.88f, 1), 0, 0));
  t.set_constant("HSlider", "grabber_width", 12);
  t.set_constant("HSlider", "grabber_height", 24);

  t.set_stylebox("VScrollBar", "scroll", flat(Color(0, 0, 0, 0.25f), 0, 0));
  t.set_stylebox("VScrollBar", "grabber", flat(Color(0.6f, 0.6f, 0.55f, 0.6f), 0, 0));
  t.set_stylebox("VScrollBar", "grabber_highlight", flat(Color(0.75f, 0.75f, 0.7f, 0.8f), 0, 0));
  t.set_stylebox("HScrollBar", "scroll", flat(Color(0, 0, 0, 0.25f), 0, 0));
  t.set_stylebox("HScrollBar", "grabber", flat(Color(0.6f, 0.6f, 0.55f, 0.6f), 0, 0));
  t.set_stylebox("HScrollBar", "grabber_highlight", flat(Color(0.75f, 0.75f, 0.7f, 0.8f), 0, 0));
  t.set_constant("ScrollContainer", "scroll_bar_width", 8);
  return t;
}

}  // namespace

// The local static is initialised once, even with several threads calling. The const covers the
// tables but not the style boxes they point to, so a box fetched from here must not be modified:
// the change would show wherever the fallback is used.
const Theme& Theme::fallback() {
  static const Theme theme = make_fallback();
  return theme;
}

}  // namespace yt
