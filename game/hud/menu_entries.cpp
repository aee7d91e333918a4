/*
 * Stacks entries in rows and folds chosen neighbours together when height is short. Measuring and
 * arranging both go through `rows`, so the size asked for and the placement agree. The form is
 * either set from outside or, while `room_` is set, chosen again at each measurement.
 * `arrange_children` uses the form applied last.
 */
#include "game/hud/menu_entries.h"

#include <algorithm>
#include <cmath>

#include "engine/render/frame_hash.h"

namespace yt::game {

MenuEntries::MenuEntries(std::string name) : VBoxContainer(std::move(name)) { separation = form_.separation; }

// The pointers are only compared with the current children, not followed. Null or identical
// controls are ignored.
void MenuEntries::pair(Control* first, Control* second, MenuArrangement from) {
  if (!first || !second || first == second) return;
  pairs_.push_back({first, second, from});
  update_minimum_size();
}

void MenuEntries::set_form(MenuForm form) {
  // Dropped before the comparison, so even setting the current form ends the self-chosen fitting.
  room_ = nullptr;
  if (form == form_) return;
  apply_form(form);
  update_minimum_size();
}

// Const because measuring applies a form too; it asks for no new measurement, since
// `get_minimum_size` is itself a caller.
void MenuEntries::apply_form(MenuForm form) const {
  form_ = form;
  const_cast<MenuEntries*>(this)->separation = form.separation;
}

void MenuEntries::fit_by_itself(std::function<glm::vec2()> room) {
  room_ = std::move(room);
  update_minimum_size();
}

const std::vector<MenuForm>& MenuEntries::forms() {
  static const std::vector<MenuForm> kForms = {
      {MenuArrangement::column, 10},         {MenuArrangement::column, 6},
      {MenuArrangement::paired_volumes, 10}, {MenuArrangement::paired_volumes, 6},
      {MenuArrangement::paired, 10},         {MenuArrangement::paired, 6},
  };
  return kForms;
}

// A pair shares a row only while its two entries are direct neighbours in the layout; otherwise
// each takes its own row. A pair from `paired_volumes` (1) is folded at 1 and 2 but not in the
// column (0).
std::vector<MenuEntries::Row> MenuEntries::rows(MenuArrangement arrangement) const {
  const std::vector<Control*> kids = layout_children();
  std::vector<Row> out;
  for (size_t i = 0; i < kids.size(); ++i) {
    Control* next = i + 1 < kids.size() ? kids[i + 1] : nullptr;
    const auto shared = std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) {
      return p.first == kids[i] && p.second == next && static_cast<int>(arrangement) >= static_cast<int>(p.from);
    });
    if (shared != pairs_.end()) {
      out.push_back({kids[i], next});
      // Skips the partner, which already has its place in this row.
      ++i;
    } else {
      out.push_back({kids[i], nullptr});
    }
  }
  return out;
}

glm::vec2 MenuEntries::minimum_size_in(const MenuForm& form) const {
  const std::vector<Row> layout = rows(form.arrangement);
  glm::vec2 total(0.0f);
  for (const Row& row : layout) {
    const glm::vec2 a = row.first->get_combined_minimum_size();
    if (row.second) {
      const glm::vec2 b = row.second->get_combined_minimum_size();
      // Both halves are as wide as the wider of the two needs.
      total.x = std::max(total.x, 2.0f * std::max(a.x, b.x) + kPairGap);
      total.y += std::max(a.y, b.y);
    } else {
      total.x = std::max(total.x, a.x);
      total.y += a.y;
    }
  }
  // Three rows at separation 10 add 20. The guard matters because the unsigned size minus one
  // would wrap around with no rows.
  if (!layout.empty()) total.y += static_cast<float>(form.separation) * static_cast<float>(layout.size() - 1);
  return total;
}

// Forms too wide for the room are passed over whatever their height. On equal heights the earlier
// form wins, and if every form is too wide the first one is returned.
MenuForm MenuEntries::fitting_form(glm::vec2 room) const {
  const MenuForm* lowest = nullptr;
  float lowest_height = 0.0f;
  for (const MenuForm& form : forms()) {
    const glm::vec2 need = minimum_size_in(form);
    if (need.x > room.x) continue;
    if (need.y <= room.y) return form;
    if (!lowest || need.y < lowest_height) {
      lowest = &form;
      lowest_height = need.y;
    }
  }
  return lowest ? *lowest : forms().front();
}

glm::vec2 MenuEntries::get_minimum_size() const {
  if (room_) apply_form(fitting_form(room_()));
  return minimum_size_in(form_);
}

void MenuEntries::arrange_children() {
  const float width = size().x;
  // At width 301 each half is 140 and the second starts at 161: the odd pixel goes into the gap
  // and the right edge stays flush.
  const float half = std::floor((width - kPairGap) * 0.5f);
  float y = 0.0f;
  for (const Row& row : rows(form_.arrangement)) {
    const glm::vec2 a = row.first->get_combined_minimum_size();
    if (row.second) {
      const glm::vec2 b = row.second->get_combined_minimum_size();
      const float h = std::max(a.y, b.y);
      fit_child_in_rect(*row.first, Rect2(0.0f, y, half, h));
      fit_child_in_rect(*row.second, Rect2(width - half, y, half, h));
      y += h;
    } else {
      fit_child_in_rect(*row.first, Rect2(0.0f, y, width, a.y));
      y += a.y;
    }
    y += static_cast<float>(form_.separation);
  }
}

void MenuEntries::hash_minimum_size_inputs(FrameHash& h) const {
  VBoxContainer::hash_minimum_size_inputs(h);
  h.add(static_cast<int>(form_.arrangement));
  h.add(form_.separation);
  // Pairs are only ever appended, so their count is enough to show a change.
  h.add(static_cast<unsigned>(pairs_.size()));
  if (room_) {
    // The room is asked for again here, so a resized room changes the hash although no member did.
    const glm::vec2 room = room_();
    h.add(room.x);
    h.add(room.y);
  }
}

}  // namespace yt::game
