#pragma once
// MenuEntries: the pause menu's entries, top to bottom. They stand in one column while the
// column fits the room the menu has; in a shorter window the spacing tightens first, then
// chosen neighbours share a row, two to a row, so that every entry stays in view at its own
// size (finger-high buttons stay finger-high) instead of sliding below the fold.
//
//   auto* entries = menu->add<MenuEntries>("Box");
//   entries->pair(volume_a, volume_b, MenuArrangement::paired_volumes);
//   entries->set_form(entries->fitting_form(room));   // each layout, with the menu's room
#include <functional>
#include <vector>

#include "engine/ui/container.h"

namespace yt::game {

// How far the entries are folded into pairs: none, the volume rows, or every chosen pair.
enum class MenuArrangement { column = 0, paired_volumes = 1, paired = 2 };

struct MenuForm {
  MenuArrangement arrangement = MenuArrangement::column;
  int separation = 10;
  bool operator==(const MenuForm&) const = default;
};

class MenuEntries : public VBoxContainer {
 public:
  // The gap between the two entries of a shared row.
  static constexpr float kPairGap = 20.0f;

  explicit MenuEntries(std::string name = "Box");

  // Lets `first` and the entry right after it, `second`, share a row in the arrangement
  // `from` and the more folded ones. An entry belongs to one pair at most.
  void pair(Control* first, Control* second, MenuArrangement from);

  const MenuForm& form() const { return form_; }
  // Sets the form from outside (the touch overlay, which knows the menu's room); the entries
  // stop choosing their own.
  void set_form(MenuForm form);
  // Lets the entries choose their own form, the first that fits the room `room` gives, each
  // time they are measured (a menu that no overlay lays out).
  void fit_by_itself(std::function<glm::vec2()> room);
  // The forms in the order they are tried: the column with its own spacing first.
  static const std::vector<MenuForm>& forms();
  // The size the visible entries need in `form`.
  glm::vec2 minimum_size_in(const MenuForm& form) const;
  // The first form whose entries fit `room`; when none does, the form that needs the least
  // height (the menu then scrolls as little as it can).
  MenuForm fitting_form(glm::vec2 room) const;

  glm::vec2 get_minimum_size() const override;
  void arrange_children() override;

 protected:
  void hash_minimum_size_inputs(FrameHash& h) const override;

 private:
  struct Pair {
    Control* first;
    Control* second;
    MenuArrangement from;
  };
  // One row of the layout: one entry across the width, or two side by side.
  struct Row {
    Control* first;
    Control* second;  // null for an entry alone
  };
  std::vector<Row> rows(MenuArrangement arrangement) const;

  void apply_form(MenuForm form) const;

  std::vector<Pair> pairs_;
  mutable MenuForm form_;
  std::function<glm::vec2()> room_;
};

}  // namespace yt::game
