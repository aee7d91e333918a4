// The floor itself (bench/floor.h) at the view sizes the game draws: 1280×800 and 640×400
// stretched to a 1280×800 window, and the wider views of a 1920×1080 window.
#include <benchmark/benchmark.h>

#include "bench/floor.h"
#include "bench/window.h"

namespace {

void BM_Floor(benchmark::State& state) {
  if (!bench::window()) {
    state.SkipWithError("no GL context");
    return;
  }
  const glm::ivec2 view(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const glm::ivec2 window(static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
  bench::FloorFrame floor(view, window);
  if (!floor.valid()) {
    state.SkipWithError("the floor shader does not compile");
    return;
  }
  // Against a second floor of its own, frame by frame: x_floor shows how far two measurements
  // of one thing lie apart under the machine's load at the time.
  bench::RatioToFloor ratio(view, window);
  for (int i = 0; i < 3; ++i) floor.draw();
  for (auto _ : state) ratio.measure(state, [&] { floor.draw(); });
  ratio.report(state);
}
BENCHMARK(BM_Floor)
    ->ArgNames({"view_w", "view_h", "window_w", "window_h"})
    ->Args({1280, 800, 1280, 800})
    ->Args({640, 400, 1280, 800})
    ->Args({1422, 800, 1920, 1080})
    ->Args({711, 400, 1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
