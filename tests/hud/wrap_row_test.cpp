// The menu's row of comforts: side by side while they fit, the rest on a line below.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/ui_tree.h"
#include "game/hud/wrap_row.h"

namespace yt::game {
namespace {

TEST(WrapRow, EntriesShareOneLineWhileTheyFitAndWrapWhenTheyDoNot) {
  struct Case {
    float width;
    std::vector<Rect2> expected;  // each entry's place in the row
    float height;
  };
  const Case cases[] = {
      // 190 + 20 + 90 + 20 + 210 = 530: one line, the spare width shared out evenly.
      {620, {{0, 0, 220, 42}, {240, 0, 120, 42}, {380, 0, 240, 42}}, 42},
      {530, {{0, 0, 190, 42}, {210, 0, 90, 42}, {320, 0, 210, 42}}, 42},
      // A narrow menu: the third goes below, with the line gap.
      {324, {{0, 0, 202, 42}, {222, 0, 102, 42}, {0, 52, 324, 42}}, 94},
      // Narrower than an entry: one to a line, the row as wide as the widest.
      {200, {{0, 0, 210, 42}, {0, 52, 210, 42}, {0, 104, 210, 42}}, 146},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Control root("Root");
    auto* row = root.add<WrapRow>("Row");
    row->set_anchors(0, 0, 0, 0);
    row->set_offsets(0, 0, c.width, 0);
    std::vector<Control*> entries;
    for (float w : {190.0f, 90.0f, 210.0f}) {
      auto* e = row->add<Control>();
      e->custom_minimum_size = {w, 42};
      entries.push_back(e);
    }
    UiTree tree(&root);
    tree.set_size({1000, 800});
    tree.layout();
    tree.layout();
    EXPECT_FLOAT_EQ(row->size().x, std::max(c.width, 210.0f));
    EXPECT_FLOAT_EQ(row->get_combined_minimum_size().y, c.height);
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->rect(), c.expected[i]) << "entry " << i;
  }
}

}  // namespace
}  // namespace yt::game
