/*
 * Tests coroutine tasks that wait for frames, drawn frames, game time, conditions, signals and
 * tweens. A started task runs at once to its first wait; after that the scheduler resumes it from
 * step() or, for drawn frames, from notify_frame_drawn(). The fixture drives tweens and scheduler
 * together in the order of a game frame. Other tests cover pausing, cancelling, tasks that belong
 * to a scope, and nested tasks that return a value. Guards inside the coroutines show when a
 * waiting frame is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/task_scheduler.h"
#include "engine/anim/tween_runner.h"

namespace yt {
namespace {

// Counts its own destruction, so a test sees a frame being destroyed where it waits.
struct Guard {
  // As a local of a coroutine, a guard counts both a body that ran to its end and a frame
  // destroyed while it waits.
  int* destroyed;
  explicit Guard(int* d) : destroyed(d) {}
  ~Guard() { ++*destroyed; }
};

class TaskTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;
  // Members are destroyed in reverse order, so the scheduler and its waiting frames go before the
  // tweens they may wait for.
  TweenRunner tweens;
  TaskScheduler sched;
  std::vector<std::string> log;
  int transition_version = 0;

  void frame(double dt = kDt) {
    // Tweens step first, so a tween that ends in this frame wakes its waiter in the scheduler step
    // that follows. The draw comes last, so a task that starts waiting for a draw in that step
    // gets it in the same frame.
    tweens.step(dt);
    sched.step(dt);
    sched.notify_frame_drawn();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // The game's shape: a sequence that captures a version and ends when it changes.
  Task memory_entry(int version) {
    log.push_back("closing");
    co_await sched.frame_drawn();
    // Other code runs while the task is suspended, so the version is compared again after a wait,
    // before anything else is done.
    if (version != transition_version) co_return;
    log.push_back("rebuilt");
    co_await sched.seconds(0.3);
    if (version != transition_version) co_return;
    log.push_back("opened");
  }
};

TEST_F(TaskTest, RunsAtOnceUpToItsFirstWait) {
  auto h = sched.start(memory_entry(transition_version));
  EXPECT_EQ(log, (std::vector<std::string>{"closing"}));
  EXPECT_FALSE(h.done());
  EXPECT_EQ(sched.task_count(), 1u);
}

TEST_F(TaskTest, NextFrameResumesOnceAStep) {
  int steps = 0;
  // The coroutine reaches its captures through the lambda object, so the lambda needs a name and
  // must live until the last resume. One called in place as a temporary would leave the captures
  // dangling.
  auto counter = [&]() -> Task {
    for (;;) {
      co_await sched.next_frame();
      ++steps;
    }
  };
  // The returned handle is dropped and the task still runs, because the scheduler keeps it.
  sched.start(counter());
  EXPECT_EQ(steps, 0);
  sched.step(kDt);
  EXPECT_EQ(steps, 1);
  sched.notify_frame_drawn();
  EXPECT_EQ(steps, 1) << "a drawn frame is not a new frame";
  sched.step(kDt);
  sched.step(kDt);
  EXPECT_EQ(steps, 3);
}

TEST_F(TaskTest, FrameDrawnWaitsForTheNextDrawNotTheNextStep) {
  int drawn = 0;
  auto waiter = [&]() -> Task {
    co_await sched.frame_drawn();
    ++drawn;
    co_await sched.frame_drawn();  // awaited inside the notification: needs a later draw
    ++drawn;
  };
  sched.start(waiter());
  sched.step(kDt);
  EXPECT_EQ(drawn, 0);
  sched.notify_frame_drawn();
  EXPECT_EQ(drawn, 1);
  sched.step(kDt);
  EXPECT_EQ(drawn, 1);
  sched.notify_frame_drawn();
  EXPECT_EQ(drawn, 2);
}

struct SecondsCase {
  double wait;
  double dt;
  int frames_needed;
};
class TaskSeconds : public TaskTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(TaskSeconds, ResumesOnTheFrameThatReachesTheTime) {
  const SecondsCase c = GetParam();
  int resumed_at = -1;
  int frame_no = 0;
  auto waiter = [&]() -> Task {
    co_await sched.seconds(c.wait);
    resumed_at = frame_no;
  };
  sched.start(waiter());
  // The limit turns a wait that does not end into a failed check instead of a hanging test.
  while (resumed_at < 0 && frame_no < 1000) {
    ++frame_no;
    sched.step(c.dt);
  }
  EXPECT_EQ(resumed_at, c.frames_needed);
}

// With 0.12 s and steps of 0.05 s, two steps reach 0.10 and the third 0.15, so three are needed.
// Eighteen steps of 1/60 need not add up to exactly 0.3, yet the result must be 18. A wait of zero
// resumes inside start(), while frame_no is still 0.
INSTANTIATE_TEST_SUITE_P(Waits, TaskSeconds,
                         ::testing::Values(SecondsCase{0.3, 1.0 / 60.0, 18}, SecondsCase{0.3, 0.1, 3},
                                           SecondsCase{0.12, 0.05, 3}, SecondsCase{3.0, 0.5, 6},
                                           SecondsCase{0.0, 0.1, 0}));

TEST_F(TaskTest, ASequenceEndsSilentlyWhenItsVersionChanges) {
  sched.start(memory_entry(transition_version));
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"closing", "rebuilt"}));
  ++transition_version;  // a later transition started
  // Thirty frames are more than the 0.3 s wait, so the task wakes, sees the new version and
  // returns before logging "opened".
  frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"closing", "rebuilt"}));
  EXPECT_EQ(sched.task_count(), 0u);
}

TEST_F(TaskTest, AnUnchangedVersionRunsToTheEnd) {
  auto h = sched.start(memory_entry(transition_version));
  // The draw of frame 1 starts the 0.3 s wait, which takes 18 more steps, so "opened" comes in
  // frame 19.
  frames(19);
  EXPECT_EQ(log.back(), "opened");
  EXPECT_TRUE(h.done());
}

TEST_F(TaskTest, FinishedWaitsForTheTweenAndAlsoEndsWhenItIsKilled) {
  TweenHandle lid = tweens.create();
  float closure = 0;
  lid->property([&](float v) { closure = v; }, 0.0f, 1.0f, 0.18).sine();
  TweenHandle other = tweens.create();
  // Ten seconds are far more than the 12 frames run here, so this wait can end through the kill
  // alone.
  other->interval(10.0);
  std::vector<float> seen;
  auto waiter = [&]() -> Task {
    co_await sched.finished(lid);
    seen.push_back(closure);
    co_await sched.finished(other);
    seen.push_back(-1);
    // An empty handle does not suspend the task, so -2 is logged in the same frame as -1.
    co_await sched.finished(TweenHandle{});  // nothing to wait for
    seen.push_back(-2);
  };
  sched.start(waiter());
  frames(10);
  EXPECT_TRUE(seen.empty());
  frame();  // 11 frames of 1/60 pass 0.18 s
  EXPECT_EQ(seen, (std::vector<float>{1.0f}));
  other->kill();  // "stop any running transition animation": its waiters must not hang
  frame();
  EXPECT_EQ(seen, (std::vector<float>{1.0f, -1, -2}));
}

TEST_F(TaskTest, SignalWaitGivesTheEmittedValuesAndIgnoresEarlierEmissions) {
  Signal<std::string> voice_finished;
  Signal<int, float> pair;
  Signal<> bell;
  std::vector<std::string> got;
  voice_finished.emit("too early");
  auto waiter = [&]() -> Task {
    // The task connects when it reaches the wait, so the emission before start() is lost. One
    // argument comes back as the plain value, several as a group that can be unpacked.
    got.push_back(co_await sched.signal(voice_finished));
    auto [a, b] = co_await sched.signal(pair);
    got.push_back(std::to_string(a) + "/" + std::to_string(static_cast<int>(b)));
    co_await sched.signal(bell);
    got.push_back("bell");
  };
  sched.start(waiter());
  EXPECT_EQ(voice_finished.connection_count(), 1u);
  voice_finished.emit("intro");
  voice_finished.emit("second");  // only the first emission counts
  EXPECT_TRUE(got.empty()) << "resumes from step(), not inside emit()";
  frame();
  EXPECT_EQ(got, (std::vector<std::string>{"intro"}));
  // The wait gives up its connection once it is over, so later emissions cost nothing.
  EXPECT_EQ(voice_finished.connection_count(), 0u);
  pair.emit(3, 4.0f);
  frame();
  bell.emit();
  frame();
  EXPECT_EQ(got, (std::vector<std::string>{"intro", "3/4", "bell"}));
  EXPECT_EQ(bell.connection_count(), 0u);
}

// How long the game may sleep as far as its waiting sequences go: not at all while one waits
// for a frame or a condition, until the shortest timed wait ends, for ever while every one
// waits for an event.
TEST_F(TaskTest, QuietSecondsLastUntilTheFirstTaskThatResumesByItself) {
  Signal<> rung;
  TweenHandle fade = tweens.create();
  // The tween would end after 5 s, but the scheduler counts a wait for it as an event and adds no
  // time limit.
  fade->property([](float) {}, 0.0f, 1.0f, 5.0);
  auto timed = [&](double s) -> Task { co_await sched.seconds(s); };
  auto on_signal = [&]() -> Task { co_await sched.signal(rung); };
  auto on_tween = [&]() -> Task { co_await sched.finished(fade); };
  const std::function<Task()> by_itself[] = {
      [&]() -> Task { co_await sched.next_frame(); },
      [&]() -> Task { co_await sched.frame_drawn(); },
      [&]() -> Task { co_await sched.until([] { return false; }); },
  };
  EXPECT_EQ(sched.quiet_seconds(), std::numeric_limits<double>::infinity()) << "no tasks";
  sched.start(on_signal());
  sched.start(on_tween());
  EXPECT_EQ(sched.quiet_seconds(), std::numeric_limits<double>::infinity()) << "events only";
  sched.start(timed(2.0));
  sched.start(timed(0.5));
  EXPECT_NEAR(sched.quiet_seconds(), 0.5, 1e-9);
  frames(6);
  // Six frames of 1/60 s take 0.1 s off the shortest wait of 0.5 s.
  EXPECT_NEAR(sched.quiet_seconds(), 0.4, 1e-9) << "game time counts down the shortest wait";
  sched.set_paused(true);
  EXPECT_EQ(sched.quiet_seconds(), std::numeric_limits<double>::infinity()) << "paused, nothing resumes";
  sched.set_paused(false);
  // In the first round the timed and event tasks are still there, so zero must win over 0.4 s.
  // cancel_all() then clears the scheduler, so that later rounds test their own wait alone.
  for (const auto& start : by_itself) {
    sched.start(start());
    EXPECT_EQ(sched.quiet_seconds(), 0.0) << "a task waiting for a frame or a condition";
    sched.cancel_all();
  }
}

TEST_F(TaskTest, TweensAnimateWhileOneRunsUnpaused) {
  EXPECT_FALSE(tweens.animating());
  TweenHandle t = tweens.create();
  t->property([](float) {}, 0.0f, 1.0f, 0.2);
  EXPECT_TRUE(tweens.animating());
  t->pause();
  EXPECT_FALSE(tweens.animating()) << "a paused tween holds still";
  t->play();
  // The tween needs 12 frames for 0.2 s, so 20 leave a margin.
  frames(20);
  EXPECT_FALSE(tweens.animating()) << "a finished one too";
}

TEST_F(TaskTest, UntilResumesOnTheFirstStepWhereItHolds) {
  bool sound_stopped = false;
  bool done = false;
  auto waiter = [&]() -> Task {
    co_await sched.until([&] { return sound_stopped; });
    done = true;
  };
  sched.start(waiter());
  frames(3);
  EXPECT_FALSE(done);
  // Setting the flag does not wake the task; the condition is looked at again in the next step.
  sound_stopped = true;
  frame();
  EXPECT_TRUE(done);
}

TEST_F(TaskTest, PauseHoldsEveryWaitAndStopsGameTime) {
  Signal<> bell;
  std::vector<std::string> got;
  auto seconds = [&]() -> Task {
    co_await sched.seconds(0.1);
    got.push_back("seconds");
  };
  auto drawn = [&]() -> Task {
    co_await sched.frame_drawn();
    got.push_back("drawn");
  };
  auto next = [&]() -> Task {
    co_await sched.next_frame();
    got.push_back("frame");
  };
  auto rung = [&]() -> Task {
    co_await sched.signal(bell);
    got.push_back("bell");
  };
  sched.start(seconds());
  sched.start(drawn());
  sched.start(next());
  sched.start(rung());
  sched.set_paused(true);
  // An emission during the pause is remembered, as are the draws of the paused frames.
  bell.emit();
  frames(30);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(sched.time(), 0.0) << "no game time passes while paused";
  sched.set_paused(false);
  // Calling step() alone gives no new draw, so "drawn" can come only from a draw seen during the
  // pause. The tasks resume in the order they were started.
  sched.step(kDt);
  EXPECT_EQ(got, (std::vector<std::string>{"drawn", "frame", "bell"})) << "what happened while paused resumes now";
  // The 0.1 s wait needs six steps: the one above, these four and one more.
  frames(4);
  EXPECT_EQ(got.size(), 3u) << "only 5 unpaused frames so far";
  frames(1);
  EXPECT_EQ(got.back(), "seconds");
}

TEST_F(TaskTest, AFinishedTweenStillWaitsWhilePaused) {
  TweenHandle done = tweens.create();
  // A tween without any steps finishes even when no time passes.
  tweens.step(0);
  ASSERT_TRUE(done->is_finished());
  bool resumed = false;
  sched.set_paused(true);
  auto waiter = [&]() -> Task {
    // The tween has ended before the wait begins, and the task is held all the same until the
    // pause is lifted.
    co_await sched.finished(done);
    resumed = true;
  };
  sched.start(waiter());
  frame();
  EXPECT_FALSE(resumed);
  sched.set_paused(false);
  frame();
  EXPECT_TRUE(resumed);
}

TEST_F(TaskTest, CancelDestroysTheFrameWhereItWaits) {
  int destroyed = 0;
  Signal<> never;
  bool resumed = false;
  auto waiter = [&]() -> Task {
    Guard g(&destroyed);
    co_await sched.signal(never);
    resumed = true;
  };
  TaskHandle h = sched.start(waiter());
  EXPECT_EQ(never.connection_count(), 1u);
  // Cancelling a waiting task destroys its frame at once, and with it the guard and the signal
  // connection.
  h.cancel();
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(never.connection_count(), 0u) << "the wait's connection goes with the frame";
  never.emit();
  frames(2);
  EXPECT_FALSE(resumed);
  h.cancel();  // harmless twice
  EXPECT_EQ(sched.task_count(), 0u);
}

TEST_F(TaskTest, ATaskMayCancelItselfAndEndsAtItsNextWait) {
  TaskHandle self;
  int destroyed = 0;
  std::vector<int> reached;
  auto waiter = [&]() -> Task {
    Guard g(&destroyed);
    co_await sched.next_frame();
    reached.push_back(1);
    // The handle is already filled in here, because the task waits for a frame before it uses it
    // and start() has returned by then.
    self.cancel();
    reached.push_back(2);  // still running: the frame cannot go under its own feet
    co_await sched.next_frame();
    reached.push_back(3);
  };
  self = sched.start(waiter());
  frame();
  EXPECT_EQ(reached, (std::vector<int>{1, 2}));
  // The cancel takes effect when the task next suspends, within the same frame, so the guard is
  // gone before another step runs.
  EXPECT_EQ(destroyed, 1);
  frame();
  EXPECT_EQ(reached, (std::vector<int>{1, 2}));
}

TEST_F(TaskTest, TasksMayStartAndCancelOtherTasksWhileResumed) {
  TaskHandle victim;
  std::vector<std::string> got;
  auto child = [&]() -> Task {
    got.push_back("child starts");
    co_await sched.next_frame();
    got.push_back("child resumes");
  };
  auto victim_task = [&]() -> Task {
    co_await sched.next_frame();
    got.push_back("victim");
  };
  auto boss = [&]() -> Task {
    co_await sched.next_frame();
    victim.cancel();
    sched.start(child());
  };
  // The boss is started first and so resumes first, which lets it cancel the victim within the
  // same step.
  sched.start(boss());
  victim = sched.start(victim_task());
  frame();
  // The child runs to its first wait inside start(), but the step in progress does not count as
  // its next frame.
  EXPECT_EQ(got, (std::vector<std::string>{"child starts"})) << "the victim was cancelled before its turn";
  frame();
  EXPECT_EQ(got, (std::vector<std::string>{"child starts", "child resumes"}));
}

TEST_F(TaskTest, DestroyingTheSchedulerMidWaitDestroysEveryFrame) {
  int destroyed = 0;
  Signal<> voice;
  bool resumed = false;
  TaskHandle h;
  {
    // The scheduler is declared before the lambdas and so is destroyed after them. That works
    // because its waiting frames are destroyed, not resumed, and do not read their captures again.
    TaskScheduler local;
    auto waiter = [&](TaskScheduler& s) -> Task {
      Guard g(&destroyed);
      co_await s.signal(voice);
      resumed = true;
    };
    auto sleeper = [&](TaskScheduler& s) -> Task {
      Guard g(&destroyed);
      co_await s.seconds(100);
    };
    h = local.start(waiter(local));
    local.start(sleeper(local));
    local.step(kDt);
  }
  EXPECT_EQ(destroyed, 2);
  // The handle outlives the scheduler and then reports its task as done.
  EXPECT_TRUE(h.done());
  h.cancel();  // its scheduler is gone: nothing to do
  EXPECT_EQ(voice.connection_count(), 0u);
  voice.emit();
  EXPECT_FALSE(resumed);
}

TEST_F(TaskTest, AScopeCancelsItsTasksWhenItGoesAndMayOutliveTheScheduler) {
  int destroyed = 0;
  auto sleeper = [&]() -> Task {
    Guard g(&destroyed);
    co_await sched.seconds(100);
  };
  {
    TaskScope scope(sched);
    scope.start(sleeper());
    scope.start(sleeper());
    sched.start(sleeper());  // not the scope's
    EXPECT_EQ(scope.active(), 2u);
  }
  // Leaving the block cancels the two tasks of the scope; the third was started on the scheduler
  // directly and keeps waiting.
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(sched.task_count(), 1u);

  auto outer = std::make_unique<TaskScheduler>();
  TaskScope late(*outer);
  auto waiter = [&](TaskScheduler& s) -> Task {
    Guard g(&destroyed);
    co_await s.next_frame();
  };
  late.start(waiter(*outer));
  // The scheduler goes first here and destroys the waiting frame, so the scope is left with no
  // active task to cancel later.
  outer.reset();
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(late.active(), 0u);
}

// A lid step as the game writes it: animate, wait for the end and a drawn frame, report
// whether the sequence may go on.
class LidSteps : public TaskTest {
 protected:
  float closure = 0;
  TweenHandle action_tween;
  int child_destroyed = 0;

  TaskOf<bool> lid_step(float target, double duration, int version) {
    Guard g(&child_destroyed);
    action_tween = tweens.create();
    // The start value is read from closure, so a step goes on from where the last one left the
    // lid: the first runs from 0 to 1, the second from 1 back to 0.
    action_tween->property_from_current([this] { return closure; }, [this](float v) { closure = v; }, target, duration)
        .sine();
    co_await sched.finished(action_tween);
    co_await sched.frame_drawn();
    // The result is false when a newer transition has begun during the waits, which tells the
    // caller to stop.
    co_return version == transition_version;
  }
  Task blink(int version) {
    // Not `if (!co_await ...)`: g++ 12 miscompiles an await inside a condition.
    if (bool ok = co_await lid_step(1.0f, 0.1, version); !ok) co_return;
    log.push_back("closed");
    const bool opened = co_await lid_step(0.0f, 0.2, version);
    if (!opened) co_return;
    log.push_back("opened");
  }
};

TEST_F(LidSteps, NestedTasksReturnTheirResultToTheCaller) {
  sched.start(blink(transition_version));
  // In frame 6 the tween ends, the scheduler step resumes the child, and the draw of that same
  // frame lets it return. The caller logs "closed" and starts the second step at once.
  frames(6);  // 0.1 s and a drawn frame
  EXPECT_EQ(log, (std::vector<std::string>{"closed"}));
  EXPECT_FLOAT_EQ(closure, 1.0f);
  // The second step lasts 0.2 s, which is 12 frames, and ends with the draw of frame 18.
  frames(12);
  EXPECT_EQ(log, (std::vector<std::string>{"closed", "opened"}));
  EXPECT_FLOAT_EQ(closure, 0.0f);
  EXPECT_EQ(child_destroyed, 2);
}

TEST_F(LidSteps, AChangedVersionEndsTheCallerThroughTheChildsResult) {
  sched.start(blink(transition_version));
  frames(2);
  // The child is in the middle of its 0.1 s tween. It still runs to its end, then returns false,
  // and the caller leaves before logging "closed".
  ++transition_version;
  frames(20);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(sched.task_count(), 0u);
}

TEST_F(LidSteps, CancellingWhileTheChildWaitsDestroysBothFrames) {
  int parent_destroyed = 0;
  auto sequence = [&]() -> Task {
    Guard g(&parent_destroyed);
    co_await lid_step(1.0f, 0.5, transition_version);
    log.push_back("never");
  };
  TaskHandle h = sched.start(sequence());
  frames(3);
  // Three frames are 0.05 s of a 0.5 s tween, so the child is still waiting. The handle belongs to
  // the parent, and cancelling it takes the child's frame along.
  h.cancel();
  EXPECT_EQ(child_destroyed, 1);
  EXPECT_EQ(parent_destroyed, 1);
  frames(60);
  EXPECT_TRUE(log.empty());
}

TEST_F(LidSteps, PausedTweensHoldTheirWaitersUntilResumed) {
  // Tweens and tasks are paused separately, so both have to be set and lifted together.
  tweens.set_paused(true);
  sched.set_paused(true);
  sched.start(blink(transition_version));  // the lid tween is created paused
  frames(30);
  EXPECT_FLOAT_EQ(closure, 0.0f);
  tweens.set_paused(false);
  sched.set_paused(false);
  // The usual six frames are enough, so the 30 paused frames added nothing to the tween's time.
  frames(6);
  EXPECT_EQ(log, (std::vector<std::string>{"closed"}));
}

}  // namespace
}  // namespace yt
