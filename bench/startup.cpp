// Start-up to the first drawn frame: the window open, then the whole game created (data, the
// world with its dressing, the interface, sound) and its first frame updated and drawn, with
// the generated content already on disk. The window itself is opened once, outside the timing,
// as the desktop has it ready before the game's own work begins.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/app.h"
#include "game/controller/game_controller.h"

namespace {

yt::App* app() {
  static std::unique_ptr<yt::App> instance = [] {
    // The checkpoint the game may write goes into a folder of its own, not the player's.
    const auto data = std::filesystem::temp_directory_path() / "yetan-bench-startup";
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    yt::AppOptions o;
    o.width = 1280;
    o.height = 800;
    o.fixed_dt = 1.0 / 60.0;
    std::string error;
    auto a = yt::App::open(o, &error);
    if (!a) std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
    return a;
  }();
  return instance.get();
}

void BM_StartupToFirstDrawnFrame(benchmark::State& state) {
  if (!app()) {
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) {
    yt::game::GameOptions options;
    options.new_game = true;
    options.headless_audio = true;
    std::string error;
    auto game = yt::game::GameController::create(*app(), options, &error);
    if (!game) {
      state.SkipWithError(error.c_str());
      return;
    }
    game->update(1.0 / 60.0);
    game->draw();
    glFinish();  // the frame is drawn, not just queued
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
