// Anchors, offsets, minimum sizes and the container rules, without a window.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tree.h"
#include "tests/ui/ui_fixture.h"

namespace yt {
namespace {

// Checks the rectangles that UiTree::layout() computes from anchors, offsets, minimum sizes and
// container rules. The pattern is the same throughout: build nodes under a root, set their
// properties and the window size, run layout(), then read the rectangles. A table of cases drives
// the plain anchor formula at several window sizes, and single tests cover growth, presets and
// setters. The BoxLayout fixture supplies the root and tree for the containers, where children are
// placed by their parent instead of by their own anchors.
struct AnchorCase {
  glm::vec2 window;
  std::array<float, 4> anchors;
  std::array<float, 4> offsets;
  glm::vec2 min;
  Rect2 expected;
};

// The table's runs are registered under WindowSizes/AnchorLayout, so the plain tests named
// AnchorLayout further down form a separate suite and the two kinds do not clash.
class AnchorLayout : public ::testing::TestWithParam<AnchorCase> {};

// Each edge is anchor times window size plus offset, in the order left, top, right, bottom. For
// the first case left is 0.19 * 1280 = 243.2 and right 0.81 * 1280 = 1036.8, so the width is
// 793.6.
TEST_P(AnchorLayout, PlacesFromAnchorsAndOffsets) {
  const AnchorCase& c = GetParam();
  Node root;
  auto* ctl = root.add<Control>("C");
  ctl->set_anchors(c.anchors[0], c.anchors[1], c.anchors[2], c.anchors[3]);
  ctl->set_offsets(c.offsets[0], c.offsets[1], c.offsets[2], c.offsets[3]);
  ctl->custom_minimum_size = c.min;
  UiTree tree(&root);
  tree.set_size(c.window);
  tree.layout();
  const Rect2 r = ctl->global_rect();
  // Compared with a tolerance because fractions such as 0.19f are not exact in floating point.
  EXPECT_NEAR(r.position.x, c.expected.position.x, 1e-3);
  EXPECT_NEAR(r.position.y, c.expected.position.y, 1e-3);
  EXPECT_NEAR(r.size.x, c.expected.size.x, 1e-3);
  EXPECT_NEAR(r.size.y, c.expected.size.y, 1e-3);
}

// Pairs of cases repeat the same anchors in two windows to separate what scales from what stays.
// With anchors at 1, left is 1280 - 300 = 980 and then 1920 - 300 = 1620, while the size stays 272
// by 40.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, AnchorLayout,
    ::testing::Values(
        // The document panel: 19 %..81 % of the width, 12 %..87 % of the height.
        AnchorCase{{1280, 800}, {0.19f, 0.12f, 0.81f, 0.87f}, {0, 0, 0, 0}, {0, 0}, Rect2(243.2f, 96, 793.6f, 600)},
        AnchorCase{{640, 400}, {0.19f, 0.12f, 0.81f, 0.87f}, {0, 0, 0, 0}, {0, 0}, Rect2(121.6f, 48, 396.8f, 300)},
        // The save status: bottom-right corner, 300..28 left of the right edge, 96..56 above the bottom.
        AnchorCase{{1280, 800}, {1, 1, 1, 1}, {-300, -96, -28, -56}, {0, 0}, Rect2(980, 704, 272, 40)},
        AnchorCase{{1920, 1080}, {1, 1, 1, 1}, {-300, -96, -28, -56}, {0, 0}, Rect2(1620, 984, 272, 40)},
        // The ending label: 320 by 72 around the centre.
        AnchorCase{{1280, 800}, {0.5f, 0.5f, 0.5f, 0.5f}, {-160, -36, 160, 36}, {0, 0}, Rect2(480, 364, 320, 72)},
        AnchorCase{{800, 600}, {0.5f, 0.5f, 0.5f, 0.5f}, {-160, -36, 160, 36}, {0, 0}, Rect2(240, 264, 320, 72)},
        // A minimum size wider than the anchored box grows it toward the end.
        AnchorCase{{1280, 800}, {0, 0, 0, 0}, {10, 10, 20, 20}, {100, 50}, Rect2(10, 10, 100, 50)},
        // Full window.
        AnchorCase{{1024, 768}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0}, Rect2(0, 0, 1024, 768)}));

TEST(AnchorLayout, GrowDirectionsKeepTheChosenEdge) {
  Node root;
  auto* begin = root.add<Control>("B");
  begin->set_offsets(100, 0, 120, 10);
  begin->custom_minimum_size = {60, 0};
  begin->grow_horizontal = GrowDirection::begin;
  auto* both = root.add<Control>("Both");
  both->set_offsets(100, 0, 120, 10);
  both->custom_minimum_size = {60, 0};
  both->grow_horizontal = GrowDirection::both;
  UiTree tree(&root);
  tree.layout();
  // The box is 20 wide and needs 60, so 40 must be added. Growing toward the beginning keeps the
  // right edge at 120 and moves left to 60; growing both ways adds 20 on each side and starts at
  // 80.
  EXPECT_EQ(begin->rect(), Rect2(60, 0, 60, 10));
  EXPECT_EQ(both->rect(), Rect2(80, 0, 60, 10));
}

TEST(AnchorLayout, SetPositionAndSizeHoldThroughLayout) {
  Node root;
  auto* c = root.add<Control>("C");
  c->set_anchors_preset(LayoutPreset::bottom_right);
  UiTree tree(&root);
  tree.set_size({1280, 800});
  tree.layout();
  // The position is kept as an offset from the anchored corner: 1000 - 1280 = -280 and 700 - 800 =
  // -100. In the 1600 by 900 window below this gives 1320 and 800.
  c->set_position({1000, 700});
  c->set_size({100, 50});
  tree.layout();
  EXPECT_EQ(c->rect(), Rect2(1000, 700, 100, 50));
  tree.set_size({1600, 900});  // bottom-right anchors follow the corner
  tree.layout();
  EXPECT_EQ(c->rect(), Rect2(1320, 800, 100, 50));
}

TEST(AnchorLayout, PresetWithMarginPlacesAtMinimumSize) {
  Node root;
  auto* c = root.add<Control>("C");
  c->custom_minimum_size = {200, 40};
  c->set_anchors_and_offsets_preset(LayoutPreset::bottom_right, 16);
  UiTree tree(&root);
  tree.set_size({1280, 800});
  tree.layout();
  // The margin is taken off the corner and then the minimum size: 1280 - 16 - 200 = 1064 and 800 -
  // 16 - 40 = 744.
  EXPECT_EQ(c->rect(), Rect2(1064, 744, 200, 40));
}

class BoxLayout : public ::testing::Test {
 protected:
  // Adds a child with a known minimum size. The default flags fill the space given but do not
  // expand, so a test has to ask for a share of the spare room.
  Control* fixed(BoxContainer* box, glm::vec2 min, int hflags = size_fill, int vflags = size_fill) {
    auto* c = box->add<Control>();
    c->custom_minimum_size = min;
    c->size_flags_horizontal = hflags;
    c->size_flags_vertical = vflags;
    return c;
  }
  Node root;
  UiTree tree{&root};
};

TEST_F(BoxLayout, VBoxStacksWithSeparationAndReportsMinimum) {
  auto* box = root.add<VBoxContainer>();
  box->separation = 6;
  auto* a = fixed(box, {100, 20});
  auto* b = fixed(box, {50, 30}, size_shrink_center);
  auto* hidden = fixed(box, {500, 500});
  hidden->hide();
  // The minimum can be read before any layout. The height is 20 + 6 + 30 = 56: the hidden child
  // adds neither its size nor a second separation. The width is that of the widest visible child.
  EXPECT_EQ(box->get_combined_minimum_size(), glm::vec2(100, 56));
  tree.layout();
  EXPECT_EQ(box->size(), glm::vec2(100, 56));
  EXPECT_EQ(a->rect(), Rect2(0, 0, 100, 20));
  // Shrunk to its own width and centred in the column: (100 - 50) / 2 = 25. Its top is 20 + 6 =
  // 26.
  EXPECT_EQ(b->rect(), Rect2(25, 26, 50, 30));
}

TEST_F(BoxLayout, ExpandingChildrenShareTheRoomByRatio) {
  auto* box = root.add<HBoxContainer>();
  box->separation = 10;
  box->set_offsets(0, 0, 410, 40);
  auto* a = fixed(box, {0, 0}, size_expand_fill);
  auto* b = fixed(box, {50, 0});
  auto* c = fixed(box, {0, 0}, size_expand_fill);
  c->size_flags_stretch_ratio = 2;
  tree.layout();
  // 410 - 2*10 - 50 = 340 shared 1:2.
  EXPECT_NEAR(a->size().x, 113, 1);
  // The shares are 113.3 and 226.7, so widths get a tolerance for rounding. The gaps and the last
  // right edge are compared exactly, so rounding may not open a gap or leave the row short of 410.
  EXPECT_EQ(b->rect().position.x, a->rect().right() + 10);
  EXPECT_NEAR(c->size().x, 227, 1);
  EXPECT_EQ(c->rect().right(), 410);
}

TEST_F(BoxLayout, ExpanderWithLargeMinimumKeepsItAndOthersShareTheRest) {
  auto* box = root.add<HBoxContainer>();
  box->separation = 0;
  box->set_offsets(0, 0, 300, 10);
  auto* big = fixed(box, {250, 0}, size_expand_fill);
  auto* small = fixed(box, {0, 0}, size_expand_fill);
  tree.layout();
  // Equal shares would be 150 each, below the first child's minimum of 250. It keeps 250, and the
  // other gets the remaining 50.
  EXPECT_EQ(big->size().x, 250);
  EXPECT_EQ(small->size().x, 50);
}

TEST_F(BoxLayout, AlignmentMovesChildrenWhenNothingExpands) {
  auto* box = root.add<HBoxContainer>();
  box->separation = 0;
  box->alignment = BoxAlignment::center;
  box->set_offsets(0, 0, 200, 10);
  auto* a = fixed(box, {50, 0});
  tree.layout();
  // The child leaves 150 free: half of it goes before the child when centred, all of it when
  // aligned to the end.
  EXPECT_EQ(a->rect().position.x, 75);
  box->alignment = BoxAlignment::end;
  tree.layout();
  EXPECT_EQ(a->rect().position.x, 150);
}

TEST_F(BoxLayout, MarginAndPanelContainersInsetTheirChild) {
  auto* margin = root.add<MarginContainer>();
  // The order is left, top, right, bottom. The height is then 24 + 40 + 0 = 64 and the inner width
  // 1280 - 32 - 32 = 1216.
  margin->set_margins(32, 24, 32, 0);
  margin->set_anchors_and_offsets_preset(LayoutPreset::top_wide);
  auto* inner = margin->add<Control>();
  inner->custom_minimum_size = {10, 40};
  auto* panel = root.add<PanelContainer>();
  auto style = std::make_shared<StyleBoxFlat>();
  style->set_content_margin(side_left, 14);
  style->set_content_margin(side_right, 14);
  style->set_content_margin(side_top, 10);
  style->set_content_margin(side_bottom, 10);
  panel->add_theme_stylebox_override("panel", style);
  auto* content = panel->add<Control>();
  content->custom_minimum_size = {100, 30};
  tree.set_size({1280, 800});
  tree.layout();
  EXPECT_EQ(margin->rect(), Rect2(0, 0, 1280, 64));
  EXPECT_EQ(inner->rect(), Rect2(32, 24, 1216, 40));
  // The panel has no size of its own, so it takes its child's minimum plus the style's margins:
  // 100 + 28 by 30 + 20.
  EXPECT_EQ(panel->size(), glm::vec2(128, 50));
  EXPECT_EQ(content->rect(), Rect2(14, 10, 100, 30));
}

TEST_F(BoxLayout, CenterContainerCentresAtMinimumSize) {
  auto* center = root.add<CenterContainer>();
  center->set_offsets(0, 0, 300, 100);
  auto* c = center->add<Control>();
  c->custom_minimum_size = {100, 40};
  tree.layout();
  // The spare room is halved on both axes: (300 - 100) / 2 = 100 and (100 - 40) / 2 = 30.
  EXPECT_EQ(c->rect(), Rect2(100, 30, 100, 40));
}

TEST_F(BoxLayout, WrappedLabelHeightFollowsTheWidthItIsGiven) {
  ASSERT_TRUE(test::pixel_font());
  auto* box = root.add<VBoxContainer>();
  box->theme = test::pixel_theme(24);
  // The height is left at zero, so whatever the box ends up with comes from the label's minimum.
  box->set_offsets(0, 0, 120, 0);
  auto* label = box->add<Label>("L", "一二三四五六七八九十");
  label->autowrap_mode = Autowrap::word_smart;
  tree.layout();
  EXPECT_EQ(label->size().x, 120);
  // At size 24 five characters fill 120, so ten need two lines, and 2 * 24 gives the height of 48.
  // The height is known only once the width is, which is what makes this case harder than a fixed
  // minimum.
  EXPECT_EQ(label->line_count(), 2);
  EXPECT_EQ(box->size().y, 48) << "the box settles on the wrapped height in the same frame";
}

TEST_F(BoxLayout, ButtonMinimumIsTextPlusStyleMargins) {
  ASSERT_TRUE(test::pixel_font());
  auto* b = root.add<Button>("B", "继续");
  b->theme = test::pixel_theme(24);
  auto style = std::make_shared<StyleBoxFlat>();
  style->set_content_margin(side_left, 22);
  style->set_content_margin(side_right, 22);
  style->set_content_margin(side_top, 12);
  style->set_content_margin(side_bottom, 12);
  b->add_theme_stylebox_override("normal", style);
  // Two characters at 24 are 48 wide, plus 22 on each side; one line is 24 high, plus 12 above and
  // below. No tree or layout is needed to ask for it.
  EXPECT_EQ(b->get_combined_minimum_size(), glm::vec2(48 + 44, 24 + 24));
}

}  // namespace
}  // namespace yt
