// The bubble search over plain rectangles: beside the face, never over a body, an object or
// a control, and hidden when no free place is left.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/hud/placement/bubble_search.h"
#include "game/hud/placement/layout_rects.h"

namespace yt::game {
namespace {

constexpr glm::vec2 kWindow{1280, 800};

// The height of n full-width characters at size 24 wrapped in a bubble of width w.
std::function<float(float)> height_for_chars(int n) {
  return [n](float w) {
    const float per_line = std::max(1.0f, std::floor((w - 36.0f) / 24.0f));
    return std::ceil(static_cast<float>(n) / per_line) * 24.0f + 24.0f;
  };
}

// A painted figure seen from the front: a head and a torso in 20-pixel bands.
std::vector<Rect2> figure(float centre_x, float top) {
  std::vector<Rect2> bands;
  for (int i = 0; i < 4; ++i) bands.emplace_back(centre_x - 30, top + 20 * i, 60, 20);    // head
  for (int i = 0; i < 10; ++i) bands.emplace_back(centre_x - 90, top + 80 + 20 * i, 180, 20);  // torso
  return bands;
}

struct Scene {
  const char* name;
  float speaker_x;
  std::vector<float> others_x;      // other figures at the same height
  std::vector<Rect2> props;         // interactive rectangles (already grown)
  std::vector<Rect2> controls;      // window rectangles of controls (grown here by 8)
};

BubbleSearchInput on_screen_input(const Scene& s, std::vector<Rect2>* all_obstacles) {
  BubbleSearchInput in;
  in.kind = BubbleSpeakerKind::on_screen;
  in.window = kWindow;
  in.safe = Rect2(16, 16, kWindow.x - 32, kWindow.y - 66);
  in.speaker_body = figure(s.speaker_x, 180);
  in.face = Rect2(s.speaker_x - 30 + 0.28f * 60, 180, 60 * 0.44f, 48);
  in.focus = in.face.center();
  in.preferred_width = 132;  // eight characters: two lines of four
  in.maximum_width = 224;
  in.height_for = height_for_chars(8);
  for (const Rect2& p : s.props) in.obstacles.push_back(p);
  for (const Rect2& c : s.controls) in.obstacles.push_back(c.grow(8));
  for (const Rect2& r : body_obstacles(in.speaker_body, 8)) in.obstacles.push_back(r);
  for (float x : s.others_x)
    for (const Rect2& r : body_obstacles(figure(x, 180), 8)) in.obstacles.push_back(r);
  *all_obstacles = in.obstacles;
  return in;
}

class BubbleSceneTest : public ::testing::TestWithParam<Scene> {};

TEST_P(BubbleSceneTest, SitsBesideTheFaceClearOfEverything) {
  std::vector<Rect2> obstacles;
  const BubbleSearchInput in = on_screen_input(GetParam(), &obstacles);
  const BubbleSearchResult r = search_bubble(in);
  ASSERT_TRUE(r.fit);
  EXPECT_TRUE(in.safe.encloses(r.rect));
  for (const Rect2& o : obstacles) EXPECT_FALSE(r.rect.intersects(o)) << "covers an obstacle";
  // Near the face, not below it.
  EXPECT_LE(distance_between(r.rect, in.face), kFaceReach);
  EXPECT_LE(r.rect.center().y, in.face.center().y);
  // The tail reaches the speaker's body and crosses nothing.
  bool on_body = false;
  for (const Rect2& b : in.speaker_body) on_body = on_body || distance_to_rect(b.grow(12), r.tip) < 1e-3f;
  EXPECT_TRUE(on_body);
  EXPECT_FALSE(r.rect.has_point(r.tip));
  for (const Rect2& o : obstacles) EXPECT_FALSE(triangle_overlaps_rect(tail_triangle(r.rect, r.tip), o));
  EXPECT_GT(r.candidates, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, BubbleSceneTest,
    ::testing::Values(
        Scene{"alone_in_the_middle", 640, {}, {}, {}},
        Scene{"between_two_friends", 640, {400, 880}, {}, {}},
        Scene{"friend_close_on_the_left", 640, {470}, {}, {}},
        Scene{"at_the_left_edge", 120, {}, {}, {}},
        Scene{"at_the_right_edge", 1170, {}, {}, {}},
        Scene{"props_beside_the_head", 640, {}, {{420, 100, 150, 120}, {710, 60, 160, 160}}, {}},
        Scene{"under_the_menu_button", 1150, {}, {}, {{1150, 24, 90, 44}}},
        Scene{"crowded_table", 640, {380, 900}, {{200, 500, 900, 200}}, {{32, 24, 120, 60}, {1150, 24, 90, 44}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BubbleSearch, AtTheLeftEdgeItStaysBesideOrAboveTheFace) {
  std::vector<Rect2> obstacles;
  const BubbleSearchInput in = on_screen_input(Scene{"", 100, {}, {}, {}}, &obstacles);
  const BubbleSearchResult r = search_bubble(in);
  ASSERT_TRUE(r.fit);
  EXPECT_TRUE(r.rect.bottom() <= in.face.top() || r.rect.left() >= in.face.right());
  EXPECT_GE(r.rect.left(), in.safe.left());
}

TEST(BubbleSearch, ALargeFaceCloseToTheCameraStillHasRoomBesideIt) {
  // A friend filling the window's height: the face alone is 220 pixels wide.
  BubbleSearchInput in;
  in.kind = BubbleSpeakerKind::on_screen;
  in.window = {1920, 1080};
  in.safe = Rect2(16, 16, 1888, 1018);
  for (int i = 0; i < 6; ++i) in.speaker_body.emplace_back(850, 100 + 40 * i, 220, 40);    // head
  for (int i = 0; i < 14; ++i) in.speaker_body.emplace_back(700, 340 + 40 * i, 520, 40);  // torso
  in.face = Rect2(850, 100, 220, 220);
  in.focus = in.face.center();
  for (const Rect2& r : body_obstacles(in.speaker_body, 8)) in.obstacles.push_back(r);
  in.preferred_width = 132;
  in.maximum_width = 224;
  in.height_for = height_for_chars(8);
  const BubbleSearchResult r = search_bubble(in);
  ASSERT_TRUE(r.fit);
  EXPECT_LE(distance_between(r.rect, in.face), kFaceReach);
  EXPECT_TRUE(r.rect.right() <= in.face.left() || r.rect.left() >= in.face.right());
  EXPECT_LE(r.rect.center().y, in.face.center().y);
}

TEST(BubbleSearch, NoFreePlaceMeansNoFit) {
  std::vector<Rect2> obstacles;
  BubbleSearchInput in = on_screen_input(Scene{"", 640, {}, {}, {}}, &obstacles);
  // Everything is taken but a ring 50 pixels wide around the speaker: too narrow, too low.
  in.obstacles.emplace_back(0, 0, 1280, 122);
  in.obstacles.emplace_back(0, 518, 1280, 282);
  in.obstacles.emplace_back(0, 122, 492, 396);
  in.obstacles.emplace_back(788, 122, 492, 396);
  EXPECT_FALSE(search_bubble(in).fit);
  // Opening the top band again gives the bubble its place above the head.
  in.obstacles.erase(in.obstacles.end() - 4);
  EXPECT_TRUE(search_bubble(in).fit);
}

TEST(BubbleSearch, ATipBelowTheFaceLosesToOneAtTheHead) {
  std::vector<Rect2> obstacles;
  const BubbleSearchInput in = on_screen_input(Scene{"", 640, {}, {}, {}}, &obstacles);
  const BubbleSearchResult r = search_bubble(in);
  ASSERT_TRUE(r.fit);
  EXPECT_LE(r.tip.y, in.face.bottom());
}

TEST(BubbleSearch, WithoutAReachableBodyThereIsNoTailAndNoPlace) {
  std::vector<Rect2> obstacles;
  BubbleSearchInput in = on_screen_input(Scene{"", 640, {}, {}, {}}, &obstacles);
  // The body lies outside the window: no tip qualifies, so no candidate may win.
  for (Rect2& b : in.speaker_body) b.position.y += 2000;
  EXPECT_FALSE(search_bubble(in).fit);
}

TEST(BubbleSearch, UpperVoiceSitsCentredInTheTopBand) {
  BubbleSearchInput in;
  in.kind = BubbleSpeakerKind::upper_voice;
  in.window = kWindow;
  in.safe = Rect2(16, 16, 1248, 734);
  in.focus = {640, 16};
  in.preferred_width = 132;
  in.maximum_width = 224;
  in.height_for = height_for_chars(8);
  BubbleSearchResult r = search_bubble(in);
  ASSERT_TRUE(r.fit);
  EXPECT_FLOAT_EQ(r.rect.top(), 17.0f);  // the space shrunk by one pixel
  EXPECT_FLOAT_EQ(r.rect.center().x, 640.0f);

  // The top band taken: the bubble may go at most 15 % of the window lower, else no place.
  in.obstacles = {{0, 0, 1280, 100}};
  r = search_bubble(in);
  ASSERT_TRUE(r.fit);
  EXPECT_LE(r.rect.top(), 16 + 0.15f * 800);
  in.obstacles = {{0, 0, 1280, 200}};
  EXPECT_FALSE(search_bubble(in).fit);
}

TEST(BubbleSearch, NarrationSitsCentredAtTheBottom) {
  BubbleSearchInput in;
  in.kind = BubbleSpeakerKind::narration;
  in.window = kWindow;
  in.safe = Rect2(16, 16, 1248, 734);
  in.focus = {640, 750};
  in.preferred_width = 132;
  in.maximum_width = 224;
  in.height_for = height_for_chars(8);
  const BubbleSearchResult r = search_bubble(in);
  ASSERT_TRUE(r.fit);
  EXPECT_FLOAT_EQ(r.rect.bottom(), 749.0f);
  EXPECT_FLOAT_EQ(r.rect.center().x, 640.0f);
}

TEST(BubbleSearch, TooWideForItsHeightOrTooNarrowIsNeverChosen) {
  std::vector<Rect2> obstacles;
  BubbleSearchInput in = on_screen_input(Scene{"", 640, {}, {}, {}}, &obstacles);
  in.height_for = [](float) { return 60.0f; };  // 224 / 60 > 2.2: only widths up to 132 fit
  in.preferred_width = 224;
  const BubbleSearchResult r = search_bubble(in);
  if (r.fit) {
    EXPECT_LE(r.rect.size.x / r.rect.size.y, kMaximumAspect);
    EXPECT_GE(r.rect.size.x, kMinimumBubbleWidth);
  }
  in.height_for = [](float) { return 40.0f; };  // 96 / 40 > 2.2: nothing can fit
  EXPECT_FALSE(search_bubble(in).fit);
}

}  // namespace
}  // namespace yt::game
