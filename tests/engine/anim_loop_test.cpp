// The waiting machinery wired into the real main loop, as the game controller wires it.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/task_scheduler.h"
#include "engine/anim/tween_runner.h"
#include "tests/support/harness.h"

namespace yt {
namespace {

class AnimLoop : public ::testing::Test {
 protected:
  test::Harness h{160, 100};
  TweenRunner tweens;
  TaskScheduler sched;  // last: its tasks use the members above
  Connection drawn;
  float closure = 0;  // the eyelids: 1 is black
  std::vector<std::string> log;
  int transition_version = 0;
  TweenHandle transition_tween;

  void SetUp() override {
    ASSERT_TRUE(h.ok());
    // Tweens advance before the scheduler, so tasks that wake in its step see the closure of this
    // frame and not of the one before.
    h.update = [this](double dt) {
      tweens.step(dt);
      sched.step(dt);
    };
    h.draw = [this] {
      const float open = 1.0f - closure;
      glClearColor(open, open, open, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    };
    // The scheduler cannot know by itself when a picture is out. This link passes the signal on to
    // the tasks that wait in frame_drawn, such as lid_step.
    drawn = h.app().frame_drawn.connect([this] { sched.notify_frame_drawn(); });
  }

  TaskOf<bool> lid_step(float target, double duration, int version) {
    transition_tween = tweens.create();
    // The tween starts from whatever the closure is at that moment, so a transition that begins
    // while the lids are half shut carries on from there without a jump.
    transition_tween
        ->property_from_current([this] { return closure; }, [this](float v) { closure = v; }, target, duration)
        .sine();
    co_await sched.finished(transition_tween);
    // The tween ends before its last value has been drawn. Waiting for the drawn frame makes sure
    // that the fully closed or open lids were on screen before the caller goes on.
    co_await sched.frame_drawn();
    co_return version == transition_version;
  }

  Task change_scene(int version) {
    const bool closed = co_await lid_step(1.0f, 0.18, version);
    if (!closed) co_return;
    log.push_back("rebuild at frame " + std::to_string(h.app().frame_count()));
    co_await sched.seconds(0.12);
    // The version may have changed during the pause as well, so it is checked after this wait just
    // as lid_step checks it after its own.
    if (version != transition_version) co_return;
    const bool opened = co_await lid_step(0.0f, 0.28, version);
    if (!opened) co_return;
    log.push_back("open");
  }
};

TEST_F(AnimLoop, ABlinkClosesRebuildsBehindBlackAndOpens) {
  sched.start(change_scene(transition_version));
  // 0.18 s at 1/60 s is 11 frames; the rebuild follows the drawn frame of the closed lids.
  ASSERT_TRUE(h.run_until([&] { return !log.empty(); }, 60));
  EXPECT_EQ(log[0], "rebuild at frame 11");
  // The capture draws one more frame. It falls within the 0.12 s hold, about 7 frames, so the
  // closure is still 1 and the clear colour black.
  EXPECT_EQ(test::pixel_at(h.capture(), 80, 50)[0], 0) << "the lids are shut while the room is rebuilt";
  ASSERT_TRUE(h.run_until([&] { return log.size() == 2; }, 60));
  EXPECT_EQ(test::pixel_at(h.capture(), 80, 50)[0], 255);
}

TEST_F(AnimLoop, ALaterTransitionEndsTheEarlierOneAtItsNextWait) {
  sched.start(change_scene(transition_version));
  h.run_frames(5);
  ++transition_version;
  sched.start(change_scene(transition_version));
  ASSERT_TRUE(h.run_until([&] { return log.size() == 2; }, 120));
  // The extra second gives a leftover earlier task time to write to the log, which would raise the
  // count above 2.
  h.run_frames(60);
  EXPECT_EQ(log.size(), 2u) << "only the later transition rebuilt and opened";
  EXPECT_EQ(sched.task_count(), 0u);
}

TEST_F(AnimLoop, ThePauseMenuHoldsTheBlinkWhereItIs) {
  sched.start(change_scene(transition_version));
  h.run_frames(5);
  // What the menu does: hold every wait, and pause the running transition animation.
  sched.set_paused(true);
  tweens.set_paused(true);
  TweenRunner::pause(transition_tween);
  const float held = closure;
  h.run_frames(120);
  // Without this check the equality below would also pass for a blink that had never begun.
  EXPECT_GT(held, 0.0f);
  EXPECT_EQ(closure, held);
  EXPECT_TRUE(log.empty());
  sched.set_paused(false);
  tweens.set_paused(false);
  TweenRunner::resume(transition_tween);
  ASSERT_TRUE(h.run_until([&] { return !log.empty(); }, 60));
  // 5 frames before the pause, 120 during it and the remaining 6 of the 11 make 131.
  EXPECT_EQ(log[0], "rebuild at frame 131") << "the 120 paused frames did not count";
  ASSERT_TRUE(h.run_until([&] { return log.size() == 2; }, 120));
}

}  // namespace
}  // namespace yt
