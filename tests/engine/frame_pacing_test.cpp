// The loop rests after a frame only where the display would not have made it wait.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/platform/app.h"
#include "engine/platform/frame_pacing.h"

namespace {

constexpr double kPeriod = 1.0 / 60.0;

TEST(FramePacing, RestsWhatIsLeftOfThePeriodUnlessTheSwapWaited) {
  struct Case {
    const char* name;
    bool swap_waits;
    double frame;
    double rest;
  } const cases[] = {
      {"no vertical sync, quick frame", false, 0.004, kPeriod - 0.004},
      {"no vertical sync, frame of a whole period", false, kPeriod, 0.0},
      {"no vertical sync, slow frame", false, 0.030, 0.0},
      {"vertical sync waited", true, kPeriod, 0.0},
      {"vertical sync, slow frame", true, 0.030, 0.0},
      // A minimised window swaps at once although the driver accepted vertical sync.
      {"vertical sync that did not wait", true, 0.001, kPeriod - 0.001},
      {"clock went back", false, -0.5, kPeriod},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(yt::pacing_rest({kPeriod, c.swap_waits}, c.frame), c.rest, 1e-12) << c.name;
  }
}

TEST(FramePacing, TheDisplaysRefreshRateSetsThePeriod) {
  EXPECT_DOUBLE_EQ(yt::display_period(60), 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(yt::display_period(144), 1.0 / 144.0);
  EXPECT_DOUBLE_EQ(yt::display_period(0), 1.0 / 60.0);  // unknown
  EXPECT_DOUBLE_EQ(yt::display_period(1), 1.0 / 60.0);  // not a real display's rate
}

// The offscreen driver offers no vertical sync: a real-time loop must still not draw faster
// than the display, while a fixed-step loop (tests, screenshots) runs flat out.
TEST(FramePacing, ARealTimeLoopDrawsNoFasterThanTheDisplay) {
  auto frames_take = [](double fixed_dt) {
    yt::AppOptions options;
    options.width = 160;
    options.height = 100;
    options.fixed_dt = fixed_dt;
    std::string error;
    auto app = yt::App::open(options, &error);
    if (!app) return -1.0;
    app->step({}, {});  // the first frame pays for starting up
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 6; ++i) app->step({}, {});
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const double real_time = frames_take(0.0);
  if (real_time < 0) GTEST_SKIP() << "no GL 3.3 context";
  // Six periods of the display, which reports no rate here (a lower bound only: a busy machine
  // can only make it longer).
  EXPECT_GE(real_time, 5.9 * kPeriod);
  EXPECT_LT(frames_take(1.0 / 60.0), real_time);
}

}  // namespace
