// The eyelids, the eye aperture and the click feedback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/anim/tween_runner.h"
#include "game/hud/click_feedback.h"
#include "game/hud/eye_view.h"
#include "game/hud/eyelids.h"

namespace yt::game {
namespace {

// The table ends on 0, so the 1 read after locking can only come from the lock. Unlocking just
// lets set_closure take effect again; the lids stay shut until a new value is set.
TEST(EyelidsClosure, IsClampedAndHeldShutWhileLocked) {
  Eyelids lids;
  const std::pair<float, float> table[] = {{-0.2f, 0.0f}, {1.4f, 1.0f}, {0.3f, 0.3f}, {0.0f, 0.0f}};
  for (const auto& [set, expected] : table) {
    lids.set_closure(set);
    EXPECT_FLOAT_EQ(lids.closure(), expected) << set;
  }
  lids.set_locked(true);
  lids.set_closure(0.3f);
  EXPECT_FLOAT_EQ(lids.closure(), 1.0f);
  lids.unlock();
  EXPECT_FLOAT_EQ(lids.closure(), 1.0f);  // unlocking alone does not open them
  lids.set_closure(0.0f);
  EXPECT_FLOAT_EQ(lids.closure(), 0.0f);
}

// Starts from 0, so an empty list, as for fully open eyes, gives 0.
float max_lid(const std::vector<LidColumn>& columns) {
  float m = 0;
  for (const auto& c : columns) m = std::max(m, c.lid_height);
  return m;
}

// Closure acts on the columns at different times: the outermost begins between 0.07 and 0.1, the
// middle one between 0.2 and 0.24. At 1 each lid covers half the window height, 400 of 800.
TEST(EyelidColumns, OpenAtZeroSidesFirstMiddleLastMeetingAtOne) {
  const glm::vec2 window(1280, 800);
  EXPECT_TRUE(eyelid_columns(window, 0.0f).empty());
  const auto early = eyelid_columns(window, 0.1f);
  ASSERT_EQ(early.size(), 128u);
  EXPECT_GT(early.front().lid_height, 0.0f);   // the sides show first
  EXPECT_EQ(early[64].lid_height, 0.0f);       // the middle is still open
  EXPECT_EQ(eyelid_columns(window, 0.07f).front().lid_height, 0.0f);
  EXPECT_EQ(eyelid_columns(window, 0.2f)[64].lid_height, 0.0f);
  EXPECT_GT(eyelid_columns(window, 0.24f)[64].lid_height, 0.0f);
  const auto shut = eyelid_columns(window, 1.0f);
  for (const auto& c : shut) EXPECT_FLOAT_EQ(c.lid_height, 400.0f);  // the two lids meet
  // The whole part of each height must be even, which keeps the lid edge moving in two-pixel
  // steps.
  for (const auto& c : eyelid_columns(window, 0.5f)) EXPECT_EQ(static_cast<int>(c.lid_height) % 2, 0);
  // Columns tile the width: 1280 / 128 = 10 pixels each.
  EXPECT_FLOAT_EQ(shut[3].x, 30.0f);
  EXPECT_FLOAT_EQ(shut[3].width, 10.0f);
  // Rounding up matters for covering the window: 128 columns of 7 pixels would reach only 896 of
  // 1000, while 8 gives 1024.
  EXPECT_FLOAT_EQ(eyelid_columns({1000, 800}, 1.0f)[0].width, 8.0f);  // ceil(1000 / 128)
  EXPECT_LE(max_lid(eyelid_columns(window, 0.5f)), 400.0f);
}

TEST(EyelidsBlink, ShutsHoldsAndOpensAgainAndCanBeCancelled) {
  TweenRunner runner;
  Eyelids lids;
  lids.blink(runner);
  double t = 0;
  float peak = 0;
  while (t < 0.5) {
    runner.step(0.005);
    t += 0.005;
    peak = std::max(peak, lids.closure());
    // Both limits lie inside the time the lids are held shut, so the check does not depend on the
    // exact step at which they meet.
    if (t > 0.112 && t < 0.14) {
      EXPECT_NEAR(lids.closure(), 1.0f, 1e-3) << t;
    }
  }
  EXPECT_NEAR(peak, 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(lids.closure(), 0.0f);
  EXPECT_FALSE(TweenRunner::is_running(lids.idle_tween()));

  lids.blink(runner);
  // Ten steps make 0.05 s, before the lids have met, so a cancelled blink has a part-closed value
  // to keep.
  for (int i = 0; i < 10; ++i) runner.step(0.005);  // half way down
  const float held = lids.closure();
  EXPECT_GT(held, 0.1f);
  EXPECT_LT(held, 0.9f);
  lids.cancel_idle();
  // A tween still running would have moved the closure during these 0.4 s; cancelling leaves it as
  // it was, neither opened nor shut.
  for (int i = 0; i < 40; ++i) runner.step(0.01);
  EXPECT_FLOAT_EQ(lids.closure(), held);
}

// At the middle of an edge only one axis is far from the centre, but in a corner both are, and
// together they pass the ellipse. Points off the view and sizes that are zero or negative count as
// outside.
TEST(EyeAperture, HitTestOnTheFixedGrid) {
  const glm::vec2 view(1280, 800);
  struct Case {
    glm::vec2 point;
    glm::vec2 size;
    bool inside;
  };
  const Case cases[] = {
      {{640, 400}, view, true},
      {{2, 2}, view, false},           // a corner lies outside the ellipse
      {{1278, 798}, view, false},
      {{640, 2}, view, true},          // the ellipse reaches past the top edge's middle
      {{2, 400}, view, true},
      {{-1, 400}, view, false},        // off the view
      {{640, 801}, view, false},
      {{10, 10}, {0, 800}, false},     // no size, nothing inside
      {{10, 10}, {1280, -4}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(eye_aperture_contains(c.point, c.size), c.inside) << c.point.x << "," << c.point.y;
}

TEST(EyeAperture, TheGridIsTheSameWhateverTheViewResolution) {
  // The same fraction of the view gives the same answer at either off-screen size.
  for (float fx = 0.0f; fx <= 1.0f; fx += 0.0625f) {
    // 0.0625 is exact in binary, so each axis gets 17 samples that include both 0 and 1, and the
    // scaled points are whole numbers.
    for (float fy = 0.0f; fy <= 1.0f; fy += 0.0625f) {
      EXPECT_EQ(eye_aperture_contains({fx * 640, fy * 400}, {640, 400}),
                eye_aperture_contains({fx * 1280, fy * 800}, {1280, 800}))
          << fx << "," << fy;
    }
  }
}

// The grid's cells are square on every window, as the world's pixels are: 400 rows, and the
// columns the window's shape gives.
TEST(EyeAperture, TheGridFollowsTheWindowsShape) {
  struct Case {
    glm::vec2 size;
    glm::vec2 grid;
  };
  // The column count is 400 x width / height made whole: 1920 x 1080 gives 711.1, so 711, and 1024
  // x 680 gives 602.4, so 602.
  const Case cases[] = {
      {{1280, 800}, {640, 400}}, {{640, 400}, {640, 400}}, {{1920, 1080}, {711, 400}},
      {{1024, 680}, {602, 400}}, {{1280, 1024}, {500, 400}},
  };
  for (const Case& c : cases) EXPECT_EQ(aperture_grid(c.size), c.grid) << c.size.x << "x" << c.size.y;
}

// Every cell the shader darkens lies in a rim part; the middle parts hold only cells inside
// the rim's ellipse (where the shader's output is flat); together they tile the view.
TEST(EyeViewParts, TheRimHoldsEveryDarkenedCellTheMiddleNone) {
  for (const glm::vec2 size : {glm::vec2(1280, 800), glm::vec2(1920, 1080), glm::vec2(640, 400)}) {
    for (const float rim : {kStudyRimStart, kMemoryRimStart}) {
      const EyeViewParts parts = eye_view_parts(size, rim);
      auto in = [](const std::vector<Rect2>& rects, glm::vec2 p) {
        return std::any_of(rects.begin(), rects.end(), [&](const Rect2& r) { return r.has_point(p); });
      };
      // Samples sit on pixel centres. The odd stride of 7 makes them fall in both halves of the
      // two-pixel cells of a 1280 x 800 view.
      for (float y = 0.5f; y < size.y; y += 7.0f) {
        for (float x = 0.5f; x < size.x; x += 7.0f) {
          const glm::vec2 uv = glm::vec2(x, y) / size;
          const glm::vec2 grid = aperture_grid(size);
          // The point is moved to its cell's centre before measuring, so a whole cell is dark or
          // not. At width 1280, x = 7.5 is 3.75 in grid units and becomes 3.5.
          const glm::vec2 cell = (glm::floor(uv * grid) + 0.5f) / grid;
          const glm::vec2 q = (cell - 0.5f) / APERTURE_RADIUS;
          const bool darkened = std::sqrt(q.x * q.x + q.y * q.y) >= rim;
          const bool in_rim = in(parts.rim, {x, y}), in_middle = in(parts.middle, {x, y});
          ASSERT_NE(in_rim, in_middle) << size.x << " " << x << "," << y;  // exactly one
          // This holds one way only: a rim rectangle may also contain cells that are not darkened,
          // but a middle one must hold none that are.
          if (darkened) {
            ASSERT_TRUE(in_rim) << size.x << " " << x << "," << y;
          }
        }
      }
      // Without this, a split that put the whole view in the rim would pass the checks above.
      EXPECT_TRUE(in(parts.middle, size * 0.5f));
    }
  }
  EXPECT_TRUE(eye_view_parts({0, 800}, kStudyRimStart).rim.empty());
}

// The provider answers each request with room and notes the text in asked, so a test can change
// the place offered and count the requests. Time passes only through run.
class Feedback : public ::testing::Test {
 protected:
  void SetUp() override {
    feedback.layout_provider = [this](const std::string& text) {
      asked.push_back(text);
      return room;
    };
  }
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.01) feedback.process(0.01);
  }
  ClickFeedback feedback;
  Rect2 room{100, 600, 300, 32};
  std::vector<std::string> asked;
};

TEST_F(Feedback, TheSameHintWithinTheRepeatWindowIsNotRestarted) {
  feedback.hint("请稍等，正在过场。", {10, 10});
  run(0.3);
  // The repeat leaves the first hint's clock alone. Had it restarted at 0.3 s, the tip would be
  // only 1.15 s old at 1.45 s and still on show.
  feedback.hint("请稍等，正在过场。", {12, 10});
  EXPECT_EQ(feedback.tip_count(), 1);
  EXPECT_EQ(asked.size(), 1u);
  run(1.05);  // 1.35 s since the first: still on show
  EXPECT_TRUE(feedback.tip_showing());
  run(0.1);   // 1.45 s: the first hint's life is over
  EXPECT_FALSE(feedback.tip_showing());
  feedback.hint("请稍等，正在过场。", {10, 10});  // long after the first: shown afresh
  EXPECT_EQ(feedback.tip_count(), 2);
  EXPECT_NEAR(feedback.tip_life(), kTipLife, 1e-9);
}

TEST_F(Feedback, ADifferentHintReplacesAtOnceAndTakesTheProvidersPlace) {
  feedback.hint("请稍等，正在过场。");
  run(0.1);
  feedback.hint("先关闭菜单继续。");
  EXPECT_EQ(feedback.tip_count(), 2);
  EXPECT_EQ(feedback.tip()->text(), "先关闭菜单继续。");
  EXPECT_FLOAT_EQ(feedback.tip()->offset(side_left), 100.0f);
  EXPECT_FLOAT_EQ(feedback.tip()->offset(side_top), 600.0f);
  EXPECT_FLOAT_EQ(feedback.tip()->custom_minimum_size.x, 300.0f);
  EXPECT_TRUE(feedback.tip_showing());
}

TEST_F(Feedback, AHintWithoutRoomIsNotShown) {
  // A rectangle without area means there is no place for the tip; the hint is dropped, not kept
  // for later, and is not counted.
  room = Rect2();
  feedback.hint("正在阅读，可按 Esc 或点击放回。");
  EXPECT_FALSE(feedback.tip_showing());
  EXPECT_EQ(feedback.tip_count(), 0);
  run(0.1);
  EXPECT_FALSE(feedback.tip_showing());
}

TEST_F(Feedback, TheClickMarkGrowsAndFadesInAFifthOfASecond) {
  feedback.pulse({50, 60});
  EXPECT_EQ(feedback.pulse_count(), 1);
  EXPECT_EQ(ClickFeedback::mark_half_side(feedback.pulse_life()), 4);
  run(0.11);
  // mark_half_side takes the life that remains, not the time gone by: the half side goes 4, 8, 12
  // as life runs down to 0.
  EXPECT_EQ(ClickFeedback::mark_half_side(feedback.pulse_life()), 8);
  run(0.1);
  // 0.21 s have passed by now, yet life stops at exactly 0 and does not go negative.
  EXPECT_EQ(feedback.pulse_life(), 0.0);
  EXPECT_EQ(ClickFeedback::mark_half_side(0.0), 12);
}

TEST_F(Feedback, LockedTakesNothingAndClearsWhatShows) {
  feedback.pulse({50, 60});
  feedback.hint("请稍等，正在过场。");
  feedback.lock();
  EXPECT_FALSE(feedback.tip_showing());
  EXPECT_EQ(feedback.pulse_life(), 0.0);
  feedback.pulse({1, 1});
  feedback.hint("先关闭菜单继续。");
  EXPECT_EQ(feedback.pulse_count(), 1);
  EXPECT_EQ(feedback.tip_count(), 1);
  feedback.unlock();
  // This text was refused while locked and shows at once here, so a refused hint does not count as
  // a recent repeat.
  feedback.hint("先关闭菜单继续。");
  EXPECT_TRUE(feedback.tip_showing());
}

}  // namespace
}  // namespace yt::game
