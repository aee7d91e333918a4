// The comic bubble's tail and outline geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "game/hud/comic_bubble.h"

namespace yt::game {
namespace {

// Checks the geometry behind the comic bubble: where its tail leaves the body, the triangle drawn
// for it and the outline round the text. The free functions take plain rectangles and points, so
// they are tested without a UI tree, and a table gives each tail case its expected start and side.
// The widget test then checks that a tip given in global coordinates is kept relative to the
// bubble. The expected numbers follow from fixed insets and margins, so a change to those has to
// be carried over here.
struct TailCase {
  const char* what;
  Rect2 rect;
  glm::vec2 tip;
  bool side;
  glm::vec2 start;
};

TEST(BubbleTail, LeavesTheEdgeFacingTheTipWithinItsMargins) {
  const Rect2 r(100, 100, 200, 100);  // centre (200, 150)
  // The side is chosen by |dx|/w against |dy|/h, and the start lies 6 inside that edge. For (20,
  // 90) this is 180/200 = 0.9 against 60/100 = 0.6, so the tail leaves at the left, x = 106, and
  // its height of 90 is raised to 130.
  const TailCase cases[] = {
      {"left, at the tip's height", r, {40, 160}, true, {106, 160}},
      {"left, kept 30 below the top", r, {20, 90}, true, {106, 130}},
      {"right, kept 30 above the bottom", r, {380, 215}, true, {294, 170}},
      {"below, at the tip's x", r, {210, 320}, false, {210, 194}},
      {"above, kept 34 from the left", r, {110, 0}, false, {134, 106}},
      {"above, kept 34 from the right", r, {330, -100}, false, {266, 106}},
      // |dx|/w = 100/200 equals |dy|/h = 50/100: not strictly sideways, so the bottom edge.
      {"a tie goes to the top or bottom", r, {300, 200}, false, {266, 194}},
  };
  for (const auto& c : cases) {
    bool side = false;
    const glm::vec2 start = bubble_tail_start(c.rect, c.tip, &side);
    EXPECT_EQ(side, c.side) << c.what;
    EXPECT_FLOAT_EQ(start.x, c.start.x) << c.what;
    EXPECT_FLOAT_EQ(start.y, c.start.y) << c.what;
  }
}

TEST(BubbleTail, OnATinyBubbleTheLowerBoundIsTestedFirst) {
  // The limits cross here, so the order of the two tests decides the result. std::clamp requires
  // the lower limit not to exceed the upper one and cannot stand in for it.
  const Rect2 r(0, 0, 200, 40);  // too low for 30 + 30: the range is 30..10
  EXPECT_FLOAT_EQ(bubble_tail_start(r, {-300, 5}).y, 30.0f);   // below the lower bound
  EXPECT_FLOAT_EQ(bubble_tail_start(r, {-300, 20}).y, 30.0f);
  EXPECT_FLOAT_EQ(bubble_tail_start(r, {-300, 30}).y, 10.0f);  // every other point
  EXPECT_FLOAT_EQ(bubble_tail_start(r, {-300, 35}).y, 10.0f);
}

TEST(BubbleTail, TheTriangleSpreadsAcrossTheEdgeItLeaves) {
  const Rect2 r(0, 0, 200, 100);
  // The middle point is the tip and the outer two are the base, 6 inside the edge. The base
  // reaches 10 to each side of the start on a vertical edge and 12 on a horizontal one.
  const auto side = bubble_tail_triangle(r, {-80, 50});
  EXPECT_EQ(side[0], glm::vec2(6, 40));
  EXPECT_EQ(side[1], glm::vec2(-80, 50));
  EXPECT_EQ(side[2], glm::vec2(6, 60));
  const auto below = bubble_tail_triangle(r, {100, 180});
  EXPECT_EQ(below[0], glm::vec2(88, 94));
  EXPECT_EQ(below[2], glm::vec2(112, 94));
}

TEST(BubbleOutline, NinetySevenPointsScallopedUnlessNarration) {
  const glm::vec2 size(224, 84);
  const auto speech = bubble_outline(size, false);
  // 96 steps round the ellipse and a last point that repeats the first exactly, so the line closes
  // without a gap. A quarter turn is therefore index 24.
  ASSERT_EQ(speech.size(), 97u);
  EXPECT_EQ(speech.front(), speech.back());
  // At angle 0 a scallop dips to 94.6 % of the half width; narration reaches the edge.
  EXPECT_NEAR(speech[0].x, 112 + 112 * 0.946f, 1e-3);
  EXPECT_NEAR(speech[0].y, 42, 1e-3);
  const auto narration = bubble_outline(size, true);
  EXPECT_NEAR(narration[0].x, 224, 1e-3);
  EXPECT_NEAR(narration[24].y, 84, 1e-3);  // a quarter turn: the bottom edge (y grows down)
  for (const auto& p : speech) {
    // Scallops may only dip inwards: a point outside the size would be drawn beyond the widget.
    // The small margin is for rounding.
    EXPECT_GE(p.x, -1e-3);
    EXPECT_LE(p.x, size.x + 1e-3);
    EXPECT_GE(p.y, -1e-3);
    EXPECT_LE(p.y, size.y + 1e-3);
  }
}

TEST(ComicBubbleWidget, PointToStoresTheTipInItsOwnCoordinates) {
  ComicBubble bubble;
  bubble.set_global_position_internal({300, 120});
  bubble.point_to({250, 200}, true, true);
  // 250 - 300 = -50 and 200 - 120 = 80. The stored tip is relative to where the bubble stood at
  // the call, so a bubble moved later needs a new point_to().
  EXPECT_EQ(bubble.pointer, glm::vec2(-50, 80));
  EXPECT_TRUE(bubble.pointer_visible);
  EXPECT_TRUE(bubble.narration);
  EXPECT_EQ(bubble.mouse_filter, MouseFilter::ignore);
  const auto panel = bubble.get_theme_stylebox("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->content_margin(side_left), 18);
  EXPECT_EQ(panel->content_margin(side_top), 8);
}

}  // namespace
}  // namespace yt::game
