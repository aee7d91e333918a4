/*
 * Lays children out in lines that fold when the width runs out. Both the minimum size and the
 * arrangement get their lines from the same greedy split at the current width, so the reserved
 * height matches the lines placed.
 */
#include "game/hud/wrap_row.h"

#include <algorithm>

namespace yt::game {

WrapRow::WrapRow(std::string name) : Container(std::move(name)) { mouse_filter = MouseFilter::pass; }

std::vector<std::vector<Control*>> WrapRow::lines(float width) const {
  std::vector<std::vector<Control*>> out;
  float used = 0.0f;
  const float gap = static_cast<float>(separation);
  for (Control* c : layout_children()) {
    const float w = c->get_combined_minimum_size().x;
    // An entry wider than the row still gets a line of its own. At width 300 with gap 20, three
    // entries of 100 split after the second, since 220 + 20 + 100 exceeds 300.
    if (out.empty() || (width > 0.0f && used + gap + w > width)) {
      out.push_back({c});
      used = w;
    } else {
      out.back().push_back(c);
      used += gap + w;
    }
  }
  return out;
}

glm::vec2 WrapRow::get_minimum_size() const {
  glm::vec2 m(0.0f);
  const auto rows = lines(size().x);
  for (const auto& line : rows) {
    float height = 0.0f;
    for (const Control* c : line) {
      const glm::vec2 k = c->get_combined_minimum_size();
      // The minimum width is the widest single entry, not the line's sum, so the row can still be
      // narrowed and fold further.
      m.x = std::max(m.x, k.x);
      height = std::max(height, k.y);
    }
    m.y += height;
  }
  if (rows.size() > 1) m.y += static_cast<float>(line_separation) * static_cast<float>(rows.size() - 1);
  if (size().x <= 0.0f && !rows.empty()) {
    // Not laid out yet: one line, as wide as its entries side by side.
    m.x = 0.0f;
    for (const Control* c : rows.front()) m.x += c->get_combined_minimum_size().x;
    m.x += static_cast<float>(separation) * static_cast<float>(rows.front().size() - 1);
  }
  return m;
}

void WrapRow::arrange_children() {
  const float gap = static_cast<float>(separation);
  float y = 0.0f;
  for (const auto& line : lines(size().x)) {
    // Each line holds at least one entry, so the division below is defined. Two entries of 100
    // with gap 20 in a width of 300 use 220, and each grows by 40.
    float used = gap * static_cast<float>(line.size() - 1), height = 0.0f;
    for (const Control* c : line) {
      used += c->get_combined_minimum_size().x;
      height = std::max(height, c->get_combined_minimum_size().y);
    }
    // The line's spare width goes to its entries in equal shares.
    const float extra = std::max(0.0f, size().x - used) / static_cast<float>(line.size());
    float x = 0.0f;
    for (Control* c : line) {
      const float w = c->get_combined_minimum_size().x + extra;
      fit_child_in_rect(*c, Rect2(x, y, w, height));
      x += w + gap;
    }
    y += height + static_cast<float>(line_separation);
  }
}

}  // namespace yt::game
