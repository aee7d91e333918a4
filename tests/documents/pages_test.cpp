// The page builder and the paper sheet: what each document's page is made of.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/ui/label.h"
#include "game/documents/document_pages.h"
#include "game/documents/page_widgets.h"
#include "game/documents/paper_sheet.h"
#include "game/story/story_data.h"

namespace yt::game {
namespace {

// Collects the labels at any depth in the order the visit reaches them. Tests that read them by
// index rely on that being the order on the page.
std::vector<Label*> labels_under(Node& node) {
  std::vector<Label*> out;
  node.visit([&](Node& n) {
    if (auto* l = dynamic_cast<Label*>(&n)) out.push_back(l);
  });
  return out;
}

// The text must match exactly, and the first match wins. The null result lets a test assert that a
// label is absent.
Label* label_with(Node& node, const std::string& text) {
  for (auto* l : labels_under(node)) {
    if (l->text() == text) return l;
  }
  return nullptr;
}

// Needs a label that exists: a null result from label_with must not be passed in.
Color colour(const Label* l) { return l->get_theme_color("font_color"); }

TEST(Pages, WhichDocumentsGetAPage) {
  struct Case {
    std::string id, body;
    bool built;
  };
  for (const auto& c : std::vector<Case>{{"newspaper", "一。", true},
                                         {"case", "一", true},
                                         {"medical", "", true},
                                         {"_practice_record", "A B C", true},
                                         {"_practice_record", "没有表格", false},
                                         {"photo", "合照", false},
                                         {"chat", "“一”", false},
                                         {"call", "状态：已接通", false},
                                         {"unknown", "一", false}}) {
    VBoxContainer stack;
    // A leftover child and a stale sheet count show that filling a page clears the stack first,
    // even when no page is built for the document.
    stack.add<Label>("Old");
    stack.set_meta("paper_count", 5);
    EXPECT_EQ(document_pages::populate(stack, c.id, c.body), c.built) << c.id << " " << c.body;
    EXPECT_EQ(stack.find_child("Old"), nullptr);
    // The count is set only for a practice record that was built, here with one sheet. In the
    // other rows it must be gone, so reading it falls back to -1 and not to the stale 5.
    EXPECT_EQ(stack.meta("paper_count").as_int(-1), c.id == "_practice_record" && c.built ? 1 : 0);
    if (!c.built) {
      EXPECT_EQ(stack.child_count(), 0u);
    }
  }
}

TEST(Pages, NewspaperColumnsStackWhenNarrow) {
  VBoxContainer stack;
  document_pages::populate(stack, "newspaper", "第一句。第二句。");
  auto* columns = dynamic_cast<ResponsiveColumns*>(stack.find_child("Columns"));
  ASSERT_NE(columns, nullptr);
  EXPECT_EQ(columns->child_count(), 2u);
  // 619 is the last width that stacks and 620 the first that puts the columns side by side. The
  // children move only in arrange_children, so it is called again after each change of size.
  columns->set_layout_rect(Rect2(0, 0, 619, 300));
  EXPECT_TRUE(columns->stacked());
  columns->arrange_children();
  auto* second = dynamic_cast<Control*>(columns->child(1));
  EXPECT_EQ(second->position().x, 0.0f);
  columns->set_layout_rect(Rect2(0, 0, 620, 300));
  EXPECT_FALSE(columns->stacked());
  columns->arrange_children();
  EXPECT_EQ(second->position().x, 322.0f);  // (620 - 24) / 2 + 24
  EXPECT_EQ(second->position().y, 0.0f);
}

TEST(Pages, CaseFileCardsAndStatuses) {
  VBoxContainer stack;
  document_pages::populate(stack, "case",
                         "引言\n\n通知原截图\n\n消息一\n状态：已送达\n\n消息二\n状态：发送失败（未送达）\n\n普通一段");
  ASSERT_NE(label_with(stack, "引言"), nullptr);
  // The introduction hangs directly on the stack, while the sections below it sit in cards of
  // their own.
  EXPECT_EQ(label_with(stack, "引言")->parent(), &stack);  // outside the cards
  EXPECT_EQ(colour(label_with(stack, "通知原截图")), Color::hex(kPageAccent));
  EXPECT_EQ(colour(label_with(stack, "消息一")), Color::hex(kPageInk));
  EXPECT_EQ(colour(label_with(stack, "状态：已送达")), Color::hex(kPageAccent));
  EXPECT_EQ(colour(label_with(stack, "状态：发送失败（未送达）")), Color::hex(kPageFailed));
  EXPECT_EQ(colour(label_with(stack, "普通一段")), Color::hex(kPageInk));
  // Counts the cards by node name: the two messages with a status get one, the plain paragraph
  // does not.
  int status_cards = 0;
  stack.visit([&](Node& n) { status_cards += n.name() == "StatusCard"; });
  EXPECT_EQ(status_cards, 2);
}

TEST(Pages, CaseFileWithoutHeadingsIsOneLabel) {
  VBoxContainer stack;
  const std::string body = "一段\n\n二段";
  EXPECT_TRUE(document_pages::populate(stack, "case", body));
  const auto labels = labels_under(stack);
  // With no heading to split at, the body stays whole in a single label, blank line included.
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text(), body);
}

TEST(Pages, MedicalInstructionsInTheAccent) {
  VBoxContainer stack;
  // The phrase 医生让我 counts only at the start of a paragraph, so the last one, which has a
  // character before it, keeps the plain ink. The four newlines make the empty third label, which
  // is why the last paragraph is at index 3.
  document_pages::populate(stack, "medical", "病情\n\n医生让我吃药\n\n\n\n说医生让我");
  const auto labels = labels_under(stack);
  ASSERT_EQ(labels.size(), 4u);  // the empty paragraph is kept
  EXPECT_EQ(colour(labels[0]), Color::hex(kPageInk));
  EXPECT_EQ(colour(labels[1]), Color::hex(kPageAccent));
  EXPECT_EQ(colour(labels[3]), Color::hex(kPageInk));
}

TEST(Pages, PracticeSheetsWithTicks) {
  VBoxContainer stack;
  // The second sheet has no heading line in its text, yet its table still gets a heading row.
  ASSERT_TRUE(document_pages::populate(stack, "_practice_record",
                                     "上纸\n猜牌 实际牌 结果\n♠5 ♠5 ✓ 对\n\n下纸\n♠5 ♠5 ✓ 对\n♥7 ♦7 × 错"));
  EXPECT_EQ(stack.meta("paper_count").as_int(), 2);
  EXPECT_EQ(stack.meta("native_tick_count").as_int(), 2);
  int rows = 0, cells = 0;
  // Nodes without these marks read as false and add nothing, so the whole tree can be walked.
  stack.visit([&](Node& n) {
    rows += n.meta("practice_row").as_bool();
    cells += n.meta("fixed_table_cell").as_bool();
  });
  EXPECT_EQ(rows, 5);  // two header rows and three rows
  // Five rows of three cells, the heading rows included.
  EXPECT_EQ(cells, 15);
  // The tick is taken out of the label's text and counted apart in native_tick_count, so only 对 is
  // left to find. The cross stays in its text.
  ASSERT_NE(label_with(stack, "对"), nullptr);
  EXPECT_EQ(label_with(stack, "✓ 对"), nullptr);
  EXPECT_EQ(colour(label_with(stack, "× 错")), Color::hex(kPageFailed));
  EXPECT_EQ(colour(label_with(stack, "实际牌")), Color::hex(kPageAccent));
  EXPECT_NE(label_with(stack, "下纸"), nullptr);
}

// Uses the real bodies, so an edit to the story that a page can no longer build from shows up
// here.
TEST(Pages, StoryBodiesAllBuild) {
  std::string error;
  auto story = load_story_data(ResourceRoots::standard(), &error);
  ASSERT_TRUE(story) << error;
  for (const char* id : {"newspaper", "case", "medical"}) {
    VBoxContainer stack;
    EXPECT_TRUE(document_pages::populate(stack, id, story->documents.at(id).body)) << id;
    EXPECT_GT(stack.child_count(), 0u) << id;
  }
  VBoxContainer stack;
  document_pages::populate(stack, "case", story->documents.at("case").body);
  int sections = 0;
  stack.visit([&](Node& n) { sections += n.name() == "Section"; });
  EXPECT_EQ(sections, 3);
}

TEST(PaperSheet, GutterFromWidth620) {
  auto has_gutter = [](float w) {
    for (const auto& s : paper_shapes("newspaper", w, 300)) {
      // The gutter is recognised as a line of two points that both lie at exactly half the width,
      // 310 for a sheet of 620. The comparison has no tolerance, so the drawing must compute that
      // middle the same way. The limit equals the width at which the newspaper's columns stop
      // stacking, and the two have to change together or the line would run through stacked text.
      if (s.kind == PaperShape::Kind::polyline && s.points.size() == 2 && s.points[0].x == 0.5f * w &&
          s.points[1].x == 0.5f * w)
        return true;
    }
    return false;
  };
  EXPECT_FALSE(has_gutter(619));
  EXPECT_TRUE(has_gutter(620));
}

TEST(PaperSheet, KindsAndInsets) {
  // The folder's body is an eight-point polygon; the record sheet's a five-point one with the
  // corner cut; any other kind is a record sheet.
  EXPECT_EQ(paper_shapes("case", 300, 200).front().points.size(), 8u);
  EXPECT_EQ(paper_shapes("record", 300, 200).front().points.size(), 5u);
  // The whole outline is compared, not just the number of points, so the medical sheet must be cut
  // exactly like the record.
  EXPECT_EQ(paper_shapes("medical", 300, 200).front().points, paper_shapes("record", 300, 200).front().points);
  EXPECT_EQ(paper_shapes("newspaper", 300, 200).front().points.size(), 6u);
  PaperSheet sheet;
  sheet.set_layout_rect(Rect2(0, 0, 300, 200));
  sheet.set_insets({20, 16, 20, 18});
  // The insets push the drawn paper out beyond the layout box: 20 + 300 + 20 = 340 wide and 16 +
  // 200 + 18 = 234 high, starting at -20, -16.
  const Rect2 r = sheet.drawing_rect();
  EXPECT_EQ(r.position, glm::vec2(-20, -16));
  EXPECT_EQ(r.size, glm::vec2(340, 234));
  EXPECT_EQ(sheet.mouse_filter, MouseFilter::ignore);
}

}  // namespace
}  // namespace yt::game
