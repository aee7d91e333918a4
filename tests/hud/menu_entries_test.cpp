// The pause menu's entries: a column while it fits, tighter spacing next, then the chosen
// neighbours side by side, the order of reading kept and a hidden partner never leaving a gap.
#include <gtest/gtest.h>

#include "engine/ui/ui_tree.h"
#include "game/hud/menu_entries.h"

namespace yt::game {
namespace {

class Entries : public ::testing::Test {
 protected:
  void SetUp() override {
    root.set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    box = root.add<MenuEntries>("Box");
    box->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    for (int i = 0; i < 5; ++i) {
      auto* c = box->add<Control>("Entry" + std::to_string(i));
      c->custom_minimum_size = {200, 60};
      c->size_flags_horizontal = size_fill;
      entry.push_back(c);
    }
    box->pair(entry[0], entry[1], MenuArrangement::paired);
    box->pair(entry[2], entry[3], MenuArrangement::paired_volumes);
  }
  void layout() {
    UiTree tree(&root);
    tree.set_size({600, 800});
    tree.layout();
  }
  Control root{"Root"};
  MenuEntries* box = nullptr;
  std::vector<Control*> entry;
};

TEST_F(Entries, TheFirstFormThatFitsWinsTheColumnFirst) {
  // Column: 5 × 60 + 4 gaps.
  EXPECT_EQ(box->fitting_form({600, 340}), (MenuForm{MenuArrangement::column, 10}));
  EXPECT_EQ(box->fitting_form({600, 324}), (MenuForm{MenuArrangement::column, 6}));
  EXPECT_EQ(box->fitting_form({600, 280}), (MenuForm{MenuArrangement::paired_volumes, 10}));
  EXPECT_EQ(box->fitting_form({600, 200}), (MenuForm{MenuArrangement::paired, 10}));
  // Too narrow for two side by side: the lowest column, which then scrolls.
  EXPECT_EQ(box->fitting_form({300, 200}), (MenuForm{MenuArrangement::column, 6}));
}

TEST_F(Entries, PairsStandSideBySideInReadingOrder) {
  box->set_form({MenuArrangement::paired, 10});
  layout();
  EXPECT_EQ(entry[0]->global_rect().top(), entry[1]->global_rect().top());
  EXPECT_LT(entry[0]->global_rect().right(), entry[1]->global_rect().left());
  EXPECT_EQ(entry[0]->size().x, entry[1]->size().x);
  EXPECT_GT(entry[2]->global_rect().top(), entry[1]->global_rect().bottom());
  EXPECT_EQ(entry[4]->size().x, 600.0f);
  EXPECT_EQ(box->get_combined_minimum_size(), glm::vec2(2 * 200 + MenuEntries::kPairGap, 3 * 60 + 2 * 10));
}

TEST_F(Entries, AnEntryWhosePartnerIsHiddenTakesTheWholeRow) {
  box->set_form({MenuArrangement::paired, 10});
  entry[1]->hide();
  layout();
  EXPECT_EQ(entry[0]->size().x, 600.0f);
  EXPECT_GT(entry[2]->global_rect().top(), entry[0]->global_rect().bottom());
  // Volumes only: the buttons' pair stays a column.
  entry[1]->show();
  box->set_form({MenuArrangement::paired_volumes, 10});
  layout();
  EXPECT_GT(entry[1]->global_rect().top(), entry[0]->global_rect().bottom());
  EXPECT_EQ(entry[2]->global_rect().top(), entry[3]->global_rect().top());
}

}  // namespace
}  // namespace yt::game
