/*
 * Builds the labels, style boxes, cards and small drawn controls that document pages are assembled
 * from. The add_ functions attach new nodes to the given parent and return a pointer for further
 * setup; the card functions return the inner box, so callers add content there and not to the
 * panel. ResponsiveColumns measures and places its children from the same stacked() test, so its
 * minimum size and its layout follow one rule.
 */
#include "game/documents/page_widgets.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/painter.h"
#include "game/documents/paper_sheet.h"

namespace yt::game {

Label* add_text_label(Control& parent, std::string_view text, Color color, int font_size) {
  auto* label = parent.add<Label>("Text", text);
  label->autowrap_mode = Autowrap::word_smart;
  label->size_flags_horizontal = size_expand_fill;
  label->mouse_filter = MouseFilter::ignore;
  label->add_theme_color_override("font_color", color);
  label->add_theme_font_size_override("font_size", font_size);
  // The same number goes into the override and the metadata; phone_chrome_label in
  // phone_evidence.cpp removes the metadata to opt a label out of text scaling.
  label->set_meta(kBaseFontSizeMeta, font_size);
  return label;
}

std::shared_ptr<StyleBoxFlat> flat_style(Color fill, Color border_color, float border, float margin, float radius) {
  auto style = std::make_shared<StyleBoxFlat>();
  style->bg_color = fill;
  style->border_color = border_color;
  style->set_border_width_all(border);
  style->set_corner_radius_all(radius);
  style->set_content_margin_all(margin);
  style->anti_aliased = false;
  return style;
}

HorizontalRule::HorizontalRule(std::string name, Color color) : Control(std::move(name)), color(color) {
  mouse_filter = MouseFilter::ignore;
}

void HorizontalRule::draw(Painter& p) {
  // Flooring keeps the one-pixel line on a whole pixel row: a height of 5 gives y = 2, not 2.5.
  const float y = std::floor(size().y * 0.5f);
  p.rect(Rect2(0, y, size().x, 1), color);
}

TickMark::TickMark(std::string name) : Control(std::move(name)) {
  mouse_filter = MouseFilter::ignore;
  custom_minimum_size = {24, 24};
}

void TickMark::draw(Painter& p) {
  const std::array<glm::vec2, 3> points{glm::vec2(3, 12), glm::vec2(9, 18), glm::vec2(21, 4)};
  p.polyline(points, Color::hex(kPageAccent), 3, false);
}

// The answer depends on the current width through stacked(), which is why
// minimum_height_depends_on_width() returns true. With children of 200x100 and 300x150 and a
// separation of 24, it is 300x274 stacked and 524x150 side by side.
glm::vec2 ResponsiveColumns::get_minimum_size() const {
  glm::vec2 total(0.0f);
  const auto children = layout_children();
  const bool stack = stacked();
  for (size_t i = 0; i < children.size(); ++i) {
    const glm::vec2 m = children[i]->get_combined_minimum_size();
    const float gap = i == 0 ? 0.0f : separation;
    if (stack) {
      total.x = std::max(total.x, m.x);
      total.y += m.y + gap;
    } else {
      total.x += m.x + gap;
      total.y = std::max(total.y, m.y);
    }
  }
  return total;
}

void ResponsiveColumns::arrange_children() {
  const auto children = layout_children();
  if (children.empty()) return;
  const glm::vec2 s = size();
  if (stacked()) {
    float y = 0;
    for (auto* c : children) {
      const float h = c->get_combined_minimum_size().y;
      fit_child_in_rect(*c, Rect2(0, y, s.x, h));
      y += h + separation;
    }
    return;
  }
  const float n = static_cast<float>(children.size());
  // Equal shares after the gaps: two children in 824 pixels get (824 - 24) / 2 = 400 each, the
  // second at x = 424. The clamp stops a width smaller than the gaps from turning negative.
  const float w = std::max(0.0f, (s.x - separation * (n - 1)) / n);
  float x = 0;
  for (auto* c : children) {
    // Only the placed values are rounded; `x` itself stays exact, so rounding errors do not add up
    // from column to column.
    fit_child_in_rect(*c, Rect2(std::round(x), 0, std::round(w), s.y));
    x += w + separation;
  }
}

VBoxContainer* add_card(Control& parent, Color fill, std::string name) {
  auto* card = parent.add<PanelContainer>(std::move(name));
  auto style = flat_style(fill, Color::hex("a3ab91"), 1, 0);
  style->set_content_margin(side_left, 14);
  style->set_content_margin(side_right, 14);
  style->set_content_margin(side_top, 12);
  style->set_content_margin(side_bottom, 14);
  card->add_theme_stylebox_override("panel", style);
  card->size_flags_horizontal = size_expand_fill;
  auto* box = card->add<VBoxContainer>("Box");
  box->separation = 14;
  return box;
}

VBoxContainer* add_paper_card(Control& parent, std::string name) {
  auto* card = parent.add<PanelContainer>(std::move(name));
  auto style = std::make_shared<StyleBoxEmpty>();
  style->set_content_margin(side_left, 20);
  style->set_content_margin(side_right, 20);
  style->set_content_margin(side_top, 16);
  style->set_content_margin(side_bottom, 18);
  card->add_theme_stylebox_override("panel", style);
  card->size_flags_horizontal = size_expand_fill;
  auto* sheet = card->add<PaperSheet>("Sheet");
  sheet->set_kind("record");
  // The insets repeat the four content margins above, in the order left, top, right, bottom, so
  // the sheet reaches back out over the panel's margins. Change both sets together.
  sheet->set_insets({20, 16, 20, 18});
  auto* box = card->add<VBoxContainer>("Box");
  box->separation = 14;
  return box;
}

}  // namespace yt::game
