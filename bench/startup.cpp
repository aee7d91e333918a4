// Start-up to the first drawn frame: the window open, then the whole game created (data, the
// world with its dressing, the interface, sound) and its first frame updated and drawn, with
// the generated content already on disk. The window itself is opened once, outside the timing,
// as the desktop has it ready before the game's own work begins.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <string>

#include "bench/game_window.h"

namespace {

yt::App* app() { return bench::game_window("yetan-bench-startup"); }

void BM_StartupToFirstDrawnFrame(benchmark::State& state) {
  if (!app()) {
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) {
    std::string error;
    auto game = bench::new_game(*app(), &error);
    if (!game) {
      state.SkipWithError(error.c_str());
      return;
    }
    game->update(bench::kFrameSeconds);
    game->draw();
    glFinish();  // the frame is drawn, not just queued
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
