// The real game loop with nothing happening, in real time: the study with a line waiting for
// the player, and the study at rest. Over 10 s of wall time it reports the process's CPU time
// (every thread, the rasteriser's too) as a share of one core, and how many frames were run
// and presented, with the picture kept while nothing changes and, for comparison, drawn anew
// every frame. Then a key press arrives from another thread, as a player's would, and
// answer_ms is the time from it to the first new picture on screen.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/app.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// A real-time window (no fixed step) for one case, with the program's own data folder;
// `keep` false draws and presents every frame, as the loop did before it kept pictures.
std::unique_ptr<yt::App> open_window(bool keep) {
  const auto data = std::filesystem::temp_directory_path() / "yetan-bench-idle-game";
  std::filesystem::create_directories(data);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  yt::AppOptions o;
  o.keep_pictures = keep ? yt::AppOptions::KeepPictures::automatic : yt::AppOptions::KeepPictures::no;
  std::string error;
  auto a = yt::App::open(o, &error);
  if (!a) std::fprintf(stderr, "benchmark window: %s\n", error.c_str());
  return a;
}

double process_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool in_study(yt::game::GameController& g) {
  return g.story().current_scene() == "S00" && !g.opening_running() && !g.is_busy() && !g.memory_entry_running() &&
         !g.is_paused() && !g.document_shown();
}

bool line_waiting(yt::game::GameController& g) {
  return in_study(g) && g.dialogue_shown() && !g.voice().is_playing();
}

bool at_rest(yt::game::GameController& g) { return in_study(g) && !g.dialogue_shown() && !g.voice().is_playing(); }

enum class Idle { line_waiting, at_rest };

void BM_IdleGame(benchmark::State& state, Idle idle) {
  const std::unique_ptr<yt::App> window = open_window(state.range(0) != 0);
  if (!window) {
    state.SkipWithError("no GL context");
    return;
  }
  auto app = [&window] { return window.get(); };
  yt::game::GameOptions options;
  options.new_game = true;
  options.headless_audio = true;
  std::string error;
  auto game = yt::game::GameController::create(*app(), options, &error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  yt::game::GameController& g = *game;
  // Played on by the game's clock alone (fast) until the state measured.
  auto reached = [&] { return idle == Idle::line_waiting ? line_waiting(g) : at_rest(g); };
  for (int f = 0; f < 60 * 180 && !reached(); ++f) {
    if (idle == Idle::at_rest && g.dialogue_shown() && !g.voice().is_playing() && !g.is_busy()) g.confirm();
    g.update(kStep);
    if (f % 10 == 0) g.draw();
  }
  if (!reached()) {
    state.SkipWithError("the study never came to the state measured");
    return;
  }
  auto update = [&](double dt) { g.update(dt); };
  auto draw = [&] { g.draw(); };
  auto on_event = [&](const SDL_Event& e) { g.handle_sdl_event(e); };
  for (auto _ : state) {
    // Settle: the first frames draw the picture that then stays.
    for (int i = 0; i < 10; ++i) app()->step(update, draw, on_event);
    const std::uint64_t frames0 = app()->frame_count(), presented0 = app()->presented_count();
    const double cpu0 = process_cpu_seconds();
    const auto wall0 = std::chrono::steady_clock::now();
    double wall = 0.0;
    while (wall < 10.0) {
      app()->step(update, draw, on_event);
      wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    }
    const double cpu = process_cpu_seconds() - cpu0;
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["frames"] = static_cast<double>(app()->frame_count() - frames0);
    state.counters["presented"] = static_cast<double>(app()->presented_count() - presented0);
    state.counters["still_idle"] = reached() ? 1 : 0;

    // A key press while the loop sleeps: Space shows the next line; an arrow turns the view.
    std::atomic<bool> pushed{false};
    std::chrono::steady_clock::time_point pressed;
    std::thread player([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.state = SDL_PRESSED;
      e.key.keysym.scancode = idle == Idle::line_waiting ? SDL_SCANCODE_SPACE : SDL_SCANCODE_LEFT;
      pressed = std::chrono::steady_clock::now();
      SDL_PushEvent(&e);
      pushed = true;
    });
    const std::uint64_t before = app()->presented_count();
    double answer = -1.0;
    for (int i = 0; i < 600 && answer < 0.0; ++i) {
      app()->step(update, draw, on_event);
      if (pushed && app()->presented_count() > before)
        answer = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
    }
    player.join();
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.scancode = idle == Idle::line_waiting ? SDL_SCANCODE_SPACE : SDL_SCANCODE_LEFT;
    SDL_PushEvent(&up);
    state.counters["answer_ms"] = answer;
  }
}
// Argument 1: the picture on show is kept while nothing changes (the game as it runs);
// 0: every frame drawn and presented, for comparison.
BENCHMARK_CAPTURE(BM_IdleGame, line_waiting, Idle::line_waiting)->ArgName("keep")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_IdleGame, at_rest, Idle::at_rest)->ArgName("keep")->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
