/*
 * Checks easing curves and the timing of tweens by stepping a TweenRunner by hand, so no real
 * clock is involved. A test creates a tween, queues properties, intervals and callbacks on it,
 * then calls step with a length in seconds and compares the values its setters wrote. The
 * TweenTest fixture shares one runner and a text log between the callbacks of a test, which makes
 * order checkable. Later cases cover pausing, killing from inside a callback, zero-length steps,
 * and tweens bound to the lifetime of a node that is destroyed while they run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/easing.h"
#include "engine/anim/tween_runner.h"

namespace yt {
namespace {

struct EaseCase {
  Trans trans;
  Ease ease;
  double t;
  double expected;
};

class EaseValue : public ::testing::TestWithParam<EaseCase> {};

// EaseCase times are fractions of a step, and results are compared in double precision, hence the
// tight 1e-9.
TEST_P(EaseValue, MatchesTheCurve) {
  const EaseCase c = GetParam();
  EXPECT_NEAR(ease_value(c.trans, c.ease, c.t), c.expected, 1e-9);
}

// This is both sin and cos of a quarter of pi, so sine ease-in at 0.5 is 1 - 0.7071 = 0.2929 and
// ease-out is 0.7071. In-out squeezes the ease-in into the first half: at 0.25 it gives 0.2929 / 2
// = 0.1464.
const double kSqrtHalf = std::sqrt(0.5);
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValue,
    ::testing::Values(EaseCase{Trans::linear, Ease::in, 0.25, 0.25}, EaseCase{Trans::linear, Ease::out, 0.25, 0.25},
                      EaseCase{Trans::linear, Ease::in_out, 0.7, 0.7},
                      // sine in starts slowly, sine out quickly; both meet the linear curve only at the ends
                      EaseCase{Trans::sine, Ease::in, 0.5, 1.0 - kSqrtHalf}, EaseCase{Trans::sine, Ease::out, 0.5, kSqrtHalf},
                      EaseCase{Trans::sine, Ease::in_out, 0.5, 0.5},
                      EaseCase{Trans::sine, Ease::in_out, 0.25, (1.0 - kSqrtHalf) / 2.0},
                      EaseCase{Trans::sine, Ease::in_out, 0.75, (1.0 + kSqrtHalf) / 2.0},
                      // the ends are exact and times outside the step are held
                      EaseCase{Trans::sine, Ease::in, 1.0, 1.0}, EaseCase{Trans::sine, Ease::out, 0.0, 0.0},
                      EaseCase{Trans::sine, Ease::in_out, -0.5, 0.0}, EaseCase{Trans::linear, Ease::in, 3.0, 1.0}));

// A float property tween from 0 to 10 over 1 s, sampled after steps of 0.25 s.
struct SampleCase {
  const char* name;
  Trans trans;
  Ease ease;
  // Needs four entries, since 4 x 0.25 s is the full second and the test ends by expecting a
  // finished tween.
  std::vector<float> after_each_quarter;
};

class TweenSamples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(TweenSamples, ValueAtEachStep) {
  const SampleCase& c = GetParam();
  TweenRunner runner;
  // Starts outside the 0 to 10 range, so even a premature write of the start value 0 would be
  // noticed.
  float value = -1.0f;
  auto t = runner.create();
  t->property([&](float v) { value = v; }, 0.0f, 10.0f, 1.0).trans(c.trans).ease(c.ease);
  EXPECT_FLOAT_EQ(value, -1.0f) << "nothing moves before the first step";
  for (size_t i = 0; i < c.after_each_quarter.size(); ++i) {
    runner.step(0.25);
    EXPECT_NEAR(value, c.after_each_quarter[i], 1e-4) << c.name << " after step " << i + 1;
  }
  // A completed tween is no longer valid but does report finished; a killed one reports neither,
  // as KillStopsAtOnceWithoutFinishing shows.
  EXPECT_FALSE(t->is_valid());
  EXPECT_TRUE(t->is_finished());
}

// Ease-in at a quarter: 10 x (1 - cos(pi/8)) = 0.761. Ease-out there is 10 x sin(pi/8) = 3.827.
const float kIn25 = static_cast<float>(10.0 * (1.0 - std::cos(0.25 * M_PI / 2.0)));
const float kOut25 = static_cast<float>(10.0 * std::sin(0.25 * M_PI / 2.0));
// The three-quarter samples mirror the quarter ones, because cos(3pi/8) equals sin(pi/8): sine in
// gives 10 - 3.827 = 6.173 and sine out gives 10 - 0.761 = 9.239.
INSTANTIATE_TEST_SUITE_P(
    Transitions, TweenSamples,
    ::testing::Values(SampleCase{"linear", Trans::linear, Ease::in_out, {2.5f, 5.0f, 7.5f, 10.0f}},
                      SampleCase{"sine in", Trans::sine, Ease::in, {kIn25, 10.0f * (1.0f - 0.70710678f), 10.0f - kOut25, 10.0f}},
                      SampleCase{"sine out", Trans::sine, Ease::out, {kOut25, 7.0710678f, 10.0f - kIn25, 10.0f}},
                      SampleCase{"sine in-out", Trans::sine, Ease::in_out, {1.4644661f, 5.0f, 8.5355339f, 10.0f}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "sine
      // in-out" becomes "sine_in_out".
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ' || ch == '-') ch = '_';
      return n;
    });

class TweenTest : public ::testing::Test {
 protected:
  TweenRunner runner;
  std::vector<std::string> log;
  // The text is captured by value because the returned callback runs long after this call has
  // ended. It also holds the fixture pointer, so it must not be run once the test is over.
  auto note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
};

TEST_F(TweenTest, TheDefaultIsLinearAndTheTweenDefaultsApplyToStepsWithoutTheirOwn) {
  float a = 0, b = 0;
  auto t = runner.create();
  // Halfway through, the tween's default of sine out gives a = 0.7071, while b's own linear()
  // overrides it and gives 0.5.
  t->set_trans(Trans::sine).set_ease(Ease::out);
  t->property([&](float v) { a = v; }, 0.0f, 1.0f, 1.0);
  t->parallel();
  t->property([&](float v) { b = v; }, 0.0f, 1.0f, 1.0).linear();
  runner.step(0.5);
  EXPECT_NEAR(a, std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(b, 0.5, 1e-6);
}

TEST_F(TweenTest, SequentialStepsRunOneAfterAnotherAndCarryLeftoverTime) {
  float a = 0, b = 0;
  auto t = runner.create();
  t->property([&](float v) { a = v; }, 0.0f, 1.0f, 0.3);
  t->property([&](float v) { b = v; }, 0.0f, 1.0f, 0.3);
  runner.step(0.25);
  EXPECT_NEAR(a, 0.25 / 0.3, 1e-5);
  EXPECT_EQ(b, 0.0f) << "the second step has not begun";
  runner.step(0.25);
  // Exact equality is intended: a step that runs past its end must land on its target, not near
  // it.
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.2 / 0.3, 1e-5) << "the 0.2 s beyond the first step count for the second";
  runner.step(0.25);
  EXPECT_EQ(b, 1.0f);
  EXPECT_TRUE(t->is_finished());
}

TEST_F(TweenTest, ParallelStepsMoveTogetherAndTheNextStepWaitsForTheSlowest) {
  float a = 0, b = 0, c = 0;
  auto t = runner.create();
  t->property([&](float v) { a = v; }, 0.0f, 1.0f, 0.2);
  // Joins just the next step to the previous one. The property for c is queued without it and so
  // starts after the group, at 0.4 s: by 0.5 s it has had 0.1 of its 0.2 s.
  t->parallel();
  t->property([&](float v) { b = v; }, 0.0f, 1.0f, 0.4);
  t->property([&](float v) { c = v; }, 0.0f, 1.0f, 0.2);
  runner.step(0.1);
  EXPECT_NEAR(a, 0.5, 1e-6);
  EXPECT_NEAR(b, 0.25, 1e-6);
  EXPECT_EQ(c, 0.0f);
  runner.step(0.2);
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.75, 1e-6);
  EXPECT_EQ(c, 0.0f) << "c follows the whole group, not the faster step";
  runner.step(0.2);
  EXPECT_EQ(b, 1.0f);
  EXPECT_NEAR(c, 0.5, 1e-6);
}

TEST_F(TweenTest, SetParallelJoinsEveryStepUntilChain) {
  float a = 0, b = 0, c = 0;
  auto t = runner.create();
  t->set_parallel();
  t->property([&](float v) { a = v; }, 0.0f, 1.0f, 0.2);
  // The delay adds to the step's length, so b runs from 0.1 to 0.3 s. At 0.15 s it has had 0.05 of
  // 0.2 s, which is 0.25.
  t->property([&](float v) { b = v; }, 0.0f, 1.0f, 0.2).delay(0.1);
  // Without this the set_parallel mode would pull c into the group as well, and c would already
  // have moved at 0.15 s.
  t->chain();
  t->property([&](float v) { c = v; }, 0.0f, 1.0f, 0.1);
  runner.step(0.15);
  EXPECT_NEAR(a, 0.75, 1e-6);
  EXPECT_NEAR(b, 0.25, 1e-6) << "a delayed step inside a group starts late";
  EXPECT_EQ(c, 0.0f);
  runner.step(0.2);  // the group ends at 0.3; c has had 0.05
  EXPECT_EQ(b, 1.0f);
  EXPECT_NEAR(c, 0.5, 1e-6);
}

TEST_F(TweenTest, FromCurrentReadsTheValueWhenItsStepBegins) {
  float value = 3.0f;
  auto t = runner.create();
  t->interval(0.5);
  // The getter is read when the interval ends, by which time the value is 1: halfway from 1 to 5
  // is 3. Reading it here would start from 3 and give 4.
  t->property_from_current([&] { return value; }, [&](float v) { value = v; }, 5.0f, 1.0);
  value = 1.0f;  // changed by someone else before the step begins
  runner.step(0.5);
  runner.step(0.5);
  EXPECT_NEAR(value, 3.0f, 1e-6) << "halfway from 1, not from 3";
}

TEST_F(TweenTest, VectorsAndColoursInterpolatePerComponent) {
  glm::vec2 p{};
  glm::vec3 q{};
  Color col;
  auto t = runner.create();
  t->set_parallel();
  t->property([&](glm::vec2 v) { p = v; }, glm::vec2(0, 10), glm::vec2(4, 20), 1.0);
  t->property([&](glm::vec3 v) { q = v; }, glm::vec3(1, 1, 1), glm::vec3(3, 5, -1), 1.0);
  t->property([&](Color c) { col = c; }, Color(0, 0, 0, 1), Color(1, 0.5f, 0, 0), 1.0);
  runner.step(0.5);
  // Halves of these numbers are exact in binary floating point, so the vectors and the colour can
  // be compared without a tolerance. Alpha is blended like the other components.
  EXPECT_EQ(p, glm::vec2(2, 15));
  EXPECT_EQ(q, glm::vec3(2, 3, 0));
  EXPECT_EQ(col, Color(0.5f, 0.25f, 0, 0.5f));
}

TEST_F(TweenTest, CallbacksAndIntervalsRunInOrderAndFinishedComesLast) {
  auto t = runner.create();
  t->callback(note("start"));
  t->interval(0.12);
  t->callback(note("after wait"));
  t->callback(note("same moment"));
  t->property([&](float) {}, 0.0f, 1.0f, 0.1);
  t->callback(note("end"));
  int finished = 0;
  Connection c = t->finished.connect([&] {
    ++finished;
    log.push_back("finished");
  });
  // At 0.1 s the 0.12 s wait is still open. The next step reaches 0.2 s, passing both callbacks
  // and 0.08 s of the property; the third passes its end at 0.22 s.
  runner.step(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  runner.step(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "after wait", "same moment"}));
  runner.step(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "after wait", "same moment", "end", "finished"}));
  // One more step after the end shows that the finished signal is not raised again.
  runner.step(0.1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(runner.count(), 0u);
}

TEST_F(TweenTest, OneLongFrameRunsEveryDueStepInOrder) {
  float v = 0;
  auto t = runner.create();
  t->property([&](float x) { v = x; }, 0.0f, 1.0f, 0.1);
  // Reads v inside the callback to prove the property had already been written with its final 1
  // before the next step ran, although both fall in the same long frame.
  t->callback([&] { log.push_back("at " + std::to_string(v)); });
  t->interval(0.1);
  t->callback(note("second"));
  runner.step(5.0);
  EXPECT_EQ(log, (std::vector<std::string>{"at 1.000000", "second"}));
  EXPECT_TRUE(t->is_finished());
}

TEST_F(TweenTest, PauseHoldsTheValueAndPlayContinuesFromThere) {
  float v = 0;
  auto t = runner.create();
  t->property([&](float x) { v = x; }, 0.0f, 1.0f, 1.0);
  runner.step(0.25);
  t->pause();
  EXPECT_FALSE(t->is_running());
  EXPECT_TRUE(t->is_valid());
  // Time stepped while paused is dropped rather than saved up, so elapsed() ends at 0.5 s although
  // the runner was stepped for 1 s.
  runner.step(0.5);
  EXPECT_NEAR(v, 0.25, 1e-6);
  t->play();
  runner.step(0.25);
  EXPECT_NEAR(v, 0.5, 1e-6);
  EXPECT_NEAR(t->elapsed(), 0.5, 1e-9);
}

TEST_F(TweenTest, KillStopsAtOnceWithoutFinishing) {
  float v = 0;
  int finished = 0;
  auto t = runner.create();
  t->property([&](float x) { v = x; }, 0.0f, 1.0f, 1.0);
  t->callback(note("never"));
  Connection c = t->finished.connect([&] { ++finished; });
  runner.step(0.5);
  t->kill();
  runner.step(1.0);
  EXPECT_NEAR(v, 0.5, 1e-6);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(t->is_valid());
  EXPECT_FALSE(t->is_finished());
  EXPECT_EQ(runner.count(), 0u);
}

TEST_F(TweenTest, ACallbackMayKillItsOwnTweenAndStartAnother) {
  TweenHandle transition = runner.create();
  TweenHandle next;
  float v = 0;
  transition->callback([&] {
    // Empties the handle and ends the tween while its own callback is still executing. The lines
    // below still use the captures, so the closure has to stay alive until it returns.
    TweenRunner::kill(transition);  // the owner drops "the running transition" from inside it
    next = runner.create();
    next->property([&](float x) { v = x; }, 0.0f, 1.0f, 0.5);
  });
  transition->callback(note("after the kill"));
  runner.step(0.25);
  EXPECT_FALSE(transition);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(v, 0.0f) << "a tween made during a step is first stepped on the next one";
  runner.step(0.25);
  EXPECT_NEAR(v, 0.5, 1e-6);
}

TEST_F(TweenTest, ACallbackThatPausesItsTweenHoldsTheFollowingSteps) {
  TweenHandle t = runner.create();
  // A pause must take effect between two callbacks due at the same moment; otherwise the note
  // would be logged in the first step.
  t->callback([&] { t->pause(); });
  t->callback(note("after resume"));
  runner.step(0.1);
  runner.step(0.1);
  EXPECT_TRUE(log.empty());
  t->play();
  runner.step(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"after resume"}));
}

TEST_F(TweenTest, AnEmptyTweenFinishesAtItsFirstStep) {
  auto t = runner.create();
  int finished = 0;
  Connection c = t->finished.connect([&] { ++finished; });
  // A step of no length is enough, as there is nothing to wait for.
  runner.step(0.0);
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, TweensCreatedWhilePausedHoldUntilTheRunnerResumes) {
  float running = 0, held = 0, menu = 0, kept_paused = 0;
  auto before = runner.create();
  before->property([&](float x) { running = x; }, 0.0f, 1.0f, 1.0);
  // From here on, create() hands out tweens that are already held, unless WhilePaused::run is
  // passed. The tween made earlier keeps running.
  runner.set_paused(true);
  auto during = runner.create();
  during->property([&](float x) { held = x; }, 0.0f, 1.0f, 1.0);
  auto fade = runner.create(TweenRunner::WhilePaused::run);
  fade->property([&](float x) { menu = x; }, 0.0f, 1.0f, 1.0);
  auto explicit_pause = runner.create();
  explicit_pause->property([&](float x) { kept_paused = x; }, 0.0f, 1.0f, 1.0);
  // The runner has to tell its own hold from the owner's pause, since set_paused(false) releases
  // just the former.
  explicit_pause->pause();  // its owner decided: it stays paused when the menu closes
  EXPECT_TRUE(during->is_paused());
  runner.step(0.5);
  EXPECT_NEAR(running, 0.5, 1e-6) << "running tweens are paused by their owners, not by the runner";
  EXPECT_EQ(held, 0.0f);
  EXPECT_NEAR(menu, 0.5, 1e-6);
  runner.set_paused(false);
  runner.step(0.25);
  EXPECT_NEAR(held, 0.25, 1e-6);
  EXPECT_EQ(kept_paused, 0.0f);
  EXPECT_TRUE(explicit_pause->is_paused());
}

TEST_F(TweenTest, NullSafeHelpersAcceptEmptyHandles) {
  TweenHandle none;
  TweenRunner::pause(none);
  TweenRunner::resume(none);
  TweenRunner::kill(none);
  EXPECT_FALSE(TweenRunner::is_running(none));
}

TEST_F(TweenTest, KillAllDuringAStepStopsEveryTween) {
  int later = 0;
  auto a = runner.create();
  // Tween a was created first, and its kill_all comes while b is still due in the same step, so
  // b's callback must be skipped.
  a->callback([&] { runner.kill_all(); });
  auto b = runner.create();
  b->callback([&] { ++later; });
  runner.step(0.1);
  runner.step(0.1);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(runner.count(), 0u);
}

}  // namespace
}  // namespace yt

namespace yt {
namespace {

TEST(TweenZeroLength, AZeroLengthStepLandsOnItsTargetAtOnce) {
  TweenRunner runner;
  float v = 0;
  std::vector<float> seen_by_next;
  auto t = runner.create();
  // The sine curve has no say here: with no length there is no fraction to ease, and the value
  // goes straight to 4 before the callback reads it.
  t->property([&](float x) { v = x; }, 0.0f, 4.0f, 0.0).sine();
  t->callback([&] { seen_by_next.push_back(v); });
  t->property([&](float x) { v = x; }, 4.0f, 8.0f, -1.0);  // a negative length counts as none
  runner.step(0.0);
  EXPECT_EQ(seen_by_next, (std::vector<float>{4.0f}));
  EXPECT_EQ(v, 8.0f);
  EXPECT_TRUE(t->is_finished());
}

}  // namespace
}  // namespace yt

#include "engine/anim/task_scheduler.h"
#include "engine/core/node.h"

namespace yt {
namespace {

// A prop whose tween outlives the room it was in: the study is rebuilt from scratch.
struct Prop : Node {
  using Node::Node;
  float height = 0;
};

TEST(TweenBinding, ARebuiltRoomEndsTheTweensOfItsNodesBeforeTheyTouchThem) {
  TweenRunner runner;
  TaskScheduler sched;
  auto room = std::make_unique<Node>("Room");
  Prop* cup = room->add<Prop>("Cup");
  TweenHandle lift = runner.create();
  // Ties the tween to the node's lifetime. The setter holds a raw pointer to the cup, so it must
  // not be called after the cup is destroyed.
  lift->bind(cup->lifetime());
  lift->property([cup](float h) { cup->height = h; }, 0.0f, 1.0f, 1.0);
  bool waiter_resumed = false;
  // The coroutine reaches its captures through this lambda object, so the lambda is kept in a
  // named variable that outlives the wait. A temporary would leave the references dangling at the
  // resume.
  auto waiter = [&]() -> Task {
    co_await sched.finished(lift);
    waiter_resumed = true;
  };
  sched.start(waiter());
  runner.step(0.5);
  EXPECT_NEAR(cup->height, 0.5, 1e-6);
  room = std::make_unique<Node>("Room");  // the old cup is gone; ASan sees any later write
  // The tween is invalid as soon as the node is destroyed, before another step has run.
  EXPECT_FALSE(lift->is_valid());
  runner.step(0.5);
  // The waiter resumes when the scheduler steps, not at the moment the tween ends, and it must
  // wake for an ended tween too or it would wait for good.
  sched.step(0.5);
  EXPECT_TRUE(waiter_resumed);
  EXPECT_FALSE(lift->is_finished()) << "it ended, it did not finish";
  EXPECT_EQ(runner.count(), 0u);
}

TEST(TweenBinding, ACallbackThatRebuildsTheRoomStopsTheRestOfItsStep) {
  TweenRunner runner;
  auto room = std::make_unique<Node>("Room");
  Prop* cup = room->add<Prop>("Cup");
  TweenHandle t = runner.create();
  t->bind(cup->lifetime());
  // Destroys the cup in the middle of a step. The parallel property has no length and is due at
  // once, so the lifetime has to be checked again between members of a group, not just at the
  // start of a step.
  t->callback([&] { room.reset(); });
  t->parallel();
  t->property([cup](float h) { cup->height = h; }, 0.0f, 1.0f, 0.0);  // same moment, after the rebuild
  runner.step(0.1);
  EXPECT_FALSE(t->is_valid());
}

}  // namespace
}  // namespace yt
