// Free-space search, obstacle merging and the tail geometry of the bubble layout.
#include <gtest/gtest.h>

#include <random>

#include <polyclipping/clipper.hpp>

#include "game/hud/placement/layout_rects.h"

namespace yt::game {
namespace {

// One row of the table below. `bands` go in as they are and `expected` is compared as a whole
// vector, so the order of the groups counts as well as their sizes.
struct ObstacleCase {
  const char* name;
  std::vector<Rect2> bands;
  float margin;
  std::vector<Rect2> expected;
};

class BodyObstaclesTest : public ::testing::TestWithParam<ObstacleCase> {};

// The limit of forty applies to the merged bands before the margin is added. Heights 20 and 20
// from y = 100 make exactly 40 and still merge; a further 5 would make 45 and opens a new group.
// With margin 8 the first group then comes out 40 + 2 * 8 = 56 high. A single band of 60 is kept
// whole, not split.
TEST_P(BodyObstaclesTest, MergesBandsIntoGroupsNoTallerThanForty) {
  const ObstacleCase& c = GetParam();
  EXPECT_EQ(body_obstacles(c.bands, c.margin), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, BodyObstaclesTest,
    ::testing::Values(
        ObstacleCase{"none", {}, 8, {}},
        ObstacleCase{"one band grows by the margin", {{100, 100, 50, 10}}, 8, {{92, 92, 66, 26}}},
        ObstacleCase{"bands within forty pixels merge",
                     {{100, 100, 50, 20}, {90, 120, 70, 20}},
                     0,
                     {{90, 100, 70, 40}}},
        ObstacleCase{"the band that would pass forty starts a new group",
                     {{100, 100, 50, 20}, {90, 120, 70, 20}, {95, 140, 60, 5}},
                     8,
                     {{82, 92, 86, 56}, {87, 132, 76, 21}}},
        ObstacleCase{"a tall band stands alone",
                     {{100, 0, 10, 10}, {100, 10, 10, 60}, {100, 70, 10, 10}},
                     0,
                     {{100, 0, 10, 10}, {100, 10, 10, 60}, {100, 70, 10, 10}}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so the
      // spaces of the readable case names have to go.
      std::string n = info.param.name;
      // The cast matters: `std::isalnum` is undefined for a negative `char`.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(BubbleSpaces, WithoutObstaclesTheSafeAreaIsTheOnlySpace) {
  const Rect2 safe(16, 16, 1248, 734);
  EXPECT_EQ(bubble_spaces(safe, {}), std::vector<Rect2>{safe});
}

// Each piece runs the full height or width of the safe area, so neighbours share the corners. The
// order is left, right, above, below: the obstacle spans x 400 to 600 and y 200 to 300, which
// leaves 400 on either side, 200 above and 300 below.
TEST(BubbleSpaces, AnObstacleInTheMiddleLeavesFourMaximalPieces) {
  const Rect2 safe(0, 0, 1000, 600);
  const std::vector<Rect2> obstacles{{400, 200, 200, 100}};
  const std::vector<Rect2> expected{{0, 0, 400, 600}, {600, 0, 400, 600}, {0, 0, 1000, 200}, {0, 300, 1000, 300}};
  EXPECT_EQ(bubble_spaces(safe, obstacles), expected);
}

TEST(BubbleSpaces, PiecesTooNarrowOrTooLowAreDropped) {
  const Rect2 safe(0, 0, 1000, 600);
  // Left 100 wide (< 136), top 50 high (< 60): only the right and bottom pieces remain.
  const std::vector<Rect2> obstacles{{100, 50, 700, 480}};
  const std::vector<Rect2> expected{{800, 0, 200, 600}, {0, 530, 1000, 70}};
  EXPECT_EQ(bubble_spaces(safe, obstacles), expected);
  // The minimum height is the caller's: at 80 the bottom piece goes too.
  EXPECT_EQ(bubble_spaces(safe, obstacles, 80.0f), std::vector<Rect2>{expected[0]});
}

// The first obstacle touches the top, so it leaves left, right and {0, 100, 1000, 500}. The second
// shortens that last one to a height of 400, down to y = 500.
TEST(BubbleSpaces, APieceEnclosedByASpaceAlreadyFoundIsDropped) {
  const Rect2 safe(0, 0, 1000, 600);
  // The second obstacle cuts the space below the first; its side pieces lie inside the
  // full-height spaces found for the first.
  const std::vector<Rect2> obstacles{{400, 0, 200, 100}, {400, 500, 200, 100}};
  const std::vector<Rect2> expected{{0, 0, 400, 600}, {600, 0, 400, 600}, {0, 100, 1000, 400}};
  EXPECT_EQ(bubble_spaces(safe, obstacles), expected);
}

// Cutting the left space at y = 250 gives {0, 250, 400, 350}; cutting the wide one gives {0, 250,
// 1000, 350}, which contains it. The 50 wide strip between x = 350 and 400 is too narrow to stay.
TEST(BubbleSpaces, ALargerPieceReplacesTheSpacesItEncloses) {
  const Rect2 safe(0, 0, 1000, 600);
  // The piece below the small second obstacle, cut from the wide space, encloses the one
  // cut from the left space before it: that one goes, the larger one takes the last place.
  const std::vector<Rect2> obstacles{{400, 0, 200, 100}, {300, 200, 50, 50}};
  const std::vector<Rect2> expected{{0, 0, 300, 600},     {0, 0, 400, 200},    {600, 0, 400, 600},
                                    {350, 100, 650, 500}, {0, 100, 1000, 100}, {0, 250, 1000, 350}};
  EXPECT_EQ(bubble_spaces(safe, obstacles), expected);
}

TEST(BubbleSpaces, EveryObstacleCoveringTheAreaLeavesNothing) {
  const Rect2 safe(16, 16, 1248, 734);
  EXPECT_TRUE(bubble_spaces(safe, std::vector<Rect2>{{0, 0, 1280, 800}}).empty());
}

// Random obstacles overlap one another and may reach past the safe area (x + w up to 1500, y + h
// up to 960), so the test checks properties that hold for every layout, not fixed rectangles.
TEST(BubbleSpaces, NoSpaceOverlapsAnObstacleOrLeavesTheSafeArea) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(0, 1200), y(0, 760), w(10, 300), h(10, 200);
  for (int round = 0; round < 40; ++round) {
    const Rect2 safe(16, 16, 1248, 734);
    std::vector<Rect2> obstacles;
    for (int i = 0; i < 12; ++i) obstacles.emplace_back(x(rng), y(rng), w(rng), h(rng));
    const std::vector<Rect2> spaces = bubble_spaces(safe, obstacles, 40.0f);
    for (size_t i = 0; i < spaces.size(); ++i) {
      EXPECT_TRUE(safe.encloses(spaces[i]));
      EXPECT_GE(spaces[i].size.y, 40.0f);
      // Edges computed as position plus size may overlap a neighbour by a rounding error.
      for (const Rect2& o : obstacles) EXPECT_LT(spaces[i].intersection(o).area(), 1e-2f) << "round " << round;
    }
  }
}

// The distance is taken from edge to edge: a gap of 3 across and 4 down gives 5. Touching or
// nested rectangles give 0, and the last case has gaps of 20 and 30 on the negative side.
TEST(RectDistance, BetweenNearestPoints) {
  const Rect2 a(0, 0, 10, 10);
  EXPECT_FLOAT_EQ(distance_between(a, Rect2(20, 0, 5, 5)), 10.0f);
  EXPECT_FLOAT_EQ(distance_between(a, Rect2(13, 14, 5, 5)), 5.0f);
  EXPECT_FLOAT_EQ(distance_between(a, Rect2(10, 0, 5, 5)), 0.0f);
  EXPECT_FLOAT_EQ(distance_between(a, Rect2(2, 2, 2, 2)), 0.0f);
  EXPECT_FLOAT_EQ(distance_between(Rect2(-30, -40, 10, 10), a), std::sqrt(20.0f * 20.0f + 30.0f * 30.0f));
}

struct TailCase {
  const char* name;
  Rect2 rect;
  glm::vec2 tip;
  glm::vec2 start;
};

class TailStartTest : public ::testing::TestWithParam<TailCase> {};

// The start lies 6 inside the edge and follows the tip along it, held 30 from the corners on the
// sides and 34 at the bottom. For the rectangle from y = 100 to 200, a tip at y = 0 is held at 130
// and one at 400 at 170.
TEST_P(TailStartTest, LeavesTheEdgeFacingTheTip) { EXPECT_EQ(tail_start(GetParam().rect, GetParam().tip), GetParam().start); }

INSTANTIATE_TEST_SUITE_P(
    Edges, TailStartTest,
    ::testing::Values(TailCase{"left", {100, 100, 200, 100}, {0, 150}, {106, 150}},
                      TailCase{"right", {100, 100, 200, 100}, {500, 160}, {294, 160}},
                      TailCase{"left_clamped_low", {100, 100, 200, 100}, {-400, 0}, {106, 130}},
                      TailCase{"right_clamped_high", {100, 100, 200, 100}, {900, 400}, {294, 170}},
                      TailCase{"top", {100, 100, 200, 100}, {180, -300}, {180, 106}},
                      TailCase{"bottom_clamped", {100, 100, 200, 100}, {110, 600}, {134, 194}},
                      // 40 high: 30 from the top is below 30 from the bottom; the lower bound wins
                      // for points below it, the upper for all others.
                      TailCase{"small_rect_tip_above", {0, 0, 200, 40}, {900, -10}, {194, 30}},
                      TailCase{"small_rect_tip_below", {0, 0, 200, 40}, {900, 60}, {194, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// The tip is the middle point; the base reaches 10 either way from the start on a side edge and 12
// on the top edge.
TEST(TailTriangle, SpreadsAlongTheEdgeItLeaves) {
  const Rect2 r(100, 100, 200, 100);
  const auto side = tail_triangle(r, {0, 150});
  EXPECT_EQ(side[0], glm::vec2(106, 140));
  EXPECT_EQ(side[1], glm::vec2(0, 150));
  EXPECT_EQ(side[2], glm::vec2(106, 160));
  const auto top = tail_triangle(r, {200, 0});
  EXPECT_EQ(top[0], glm::vec2(188, 106));
  EXPECT_EQ(top[2], glm::vec2(212, 106));
}

// The separating-axis test against an exact polygon intersection.
double clipped_area(const std::array<glm::vec2, 3>& t, const Rect2& r) {
  using namespace ClipperLib;
  // Clipper works on integers, so coordinates are scaled by 1024 first; the area grows by the
  // square of that and is divided back at the end.
  auto pt = [](float x, float y) { return IntPoint(static_cast<cInt>(std::llround(x * 1024)), static_cast<cInt>(std::llround(y * 1024))); };
  Path tri{pt(t[0].x, t[0].y), pt(t[1].x, t[1].y), pt(t[2].x, t[2].y)};
  Path box{pt(r.left(), r.top()), pt(r.right(), r.top()), pt(r.right(), r.bottom()), pt(r.left(), r.bottom())};
  Clipper c;
  c.AddPath(tri, ptSubject, true);
  c.AddPath(box, ptClip, true);
  Paths out;
  c.Execute(ctIntersection, out, pftNonZero, pftNonZero);
  double area = 0;
  // `Area` is signed by winding direction, hence the absolute value.
  for (const Path& p : out) area += std::fabs(Area(p));
  return area / (1024.0 * 1024.0);
}

TEST(TriangleOverlap, AgreesWithAnExactPolygonIntersection) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> c(0, 100), s(1, 60);
  int overlapping = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::array<glm::vec2, 3> t{glm::vec2(c(rng), c(rng)), glm::vec2(c(rng), c(rng)), glm::vec2(c(rng), c(rng))};
    const Rect2 r(c(rng), c(rng), s(rng), s(rng));
    const double area = clipped_area(t, r);
    // Areas above 0 and up to 0.5 are left unjudged, since rounding to the grid can tip such
    // slight contacts either way.
    if (area > 0.5) {
      EXPECT_TRUE(triangle_overlaps_rect(t, r)) << i;
      ++overlapping;
    } else if (area == 0.0) {
      EXPECT_FALSE(triangle_overlaps_rect(t, r)) << i;
    }
  }
  // Guards against a run in which hardly any pair overlaps and the positive check proves little.
  EXPECT_GT(overlapping, 300);
}

// In the last case the bounding boxes do overlap, at x 8 to 10 and y 0 to 2. Only the slanted edge
// separates the shapes: x - y is at most 10 in the box and at least 28 in the triangle.
TEST(TriangleOverlap, TouchingEdgesAndFlatTrianglesDoNotCount) {
  const Rect2 r(0, 0, 10, 10);
  EXPECT_FALSE(triangle_overlaps_rect({glm::vec2(10, 0), glm::vec2(20, 5), glm::vec2(10, 10)}, r));
  EXPECT_FALSE(triangle_overlaps_rect({glm::vec2(-5, 5), glm::vec2(5, 5), glm::vec2(15, 5)}, r));
  EXPECT_TRUE(triangle_overlaps_rect({glm::vec2(9, 5), glm::vec2(20, 0), glm::vec2(20, 10)}, r));
  // A corner of the box near the triangle's long edge, outside it.
  EXPECT_FALSE(triangle_overlaps_rect({glm::vec2(8, -20), glm::vec2(30, 2), glm::vec2(30, -20)}, r));
}

}  // namespace
}  // namespace yt::game
