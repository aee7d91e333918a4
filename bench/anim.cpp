// Per-frame cost of the waiting machinery at the scale of a busy scene: 500 running tweens
// and 200 tasks waiting on frames, drawn frames, game time, tweens and signals.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/task_scheduler.h"
#include "engine/anim/tween_runner.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

// Tweens that never end within the measurement: long property steps, some parallel, some
// sine, with an interval and a callback at the end.
void fill_tweens(yt::TweenRunner& runner, std::vector<float>& values) {
  values.assign(500, 0.0f);
  for (int i = 0; i < 500; ++i) {
    auto t = runner.create();
    float* v = &values[static_cast<size_t>(i)];
    t->property([v](float x) { *v = x; }, 0.0f, 1.0f, 1e6).trans(i % 2 ? yt::Trans::sine : yt::Trans::linear);
    if (i % 3 == 0) {
      t->parallel();
      t->property([v](glm::vec2 p) { *v += p.x; }, glm::vec2(0), glm::vec2(1), 1e6);
    }
    t->interval(1.0);
    t->callback([v] { *v = -1.0f; });
  }
}

yt::Task waiter(yt::TaskScheduler& sched, int kind, const yt::TweenHandle& tween, yt::Signal<>& sig, int& version) {
  const int mine = version;
  for (;;) {
    switch (kind % 5) {
      case 0: co_await sched.next_frame(); break;
      case 1: co_await sched.frame_drawn(); break;
      case 2: co_await sched.seconds(0.05); break;
      case 3: co_await sched.finished(tween); break;
      default: co_await sched.signal(sig); break;
    }
    if (mine != version) co_return;
  }
}

void BM_AnimFrame(benchmark::State& state) {
  yt::TweenRunner runner;
  std::vector<float> values;
  fill_tweens(runner, values);
  yt::TaskScheduler sched;
  yt::Signal<> sig;
  int version = 0;
  auto long_tween = runner.create();
  long_tween->interval(1e6);
  for (int i = 0; i < 200; ++i) sched.start(waiter(sched, i, long_tween, sig, version));
  for (auto _ : state) {
    runner.step(kDt);
    sched.step(kDt);
    sched.notify_frame_drawn();
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["tweens"] = static_cast<double>(runner.count());
  state.counters["tasks"] = static_cast<double>(sched.task_count());
}
BENCHMARK(BM_AnimFrame)->Unit(benchmark::kMicrosecond);

// Starting and cancelling sequences, as every transition does to the one before it.
void BM_TaskStartCancel(benchmark::State& state) {
  yt::TaskScheduler sched;
  yt::Signal<> sig;
  int version = 0;
  yt::TweenHandle none;
  for (auto _ : state) {
    yt::TaskHandle h = sched.start(waiter(sched, 4, none, sig, version));
    h.cancel();
  }
}
BENCHMARK(BM_TaskStartCancel);

}  // namespace
