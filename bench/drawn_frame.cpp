// The whole drawn frame of the real game at 1280×800, as the main loop runs it: events, the
// controller's update, the 3D view, the interface with the screen filter and the eye aperture,
// the swap, and glFinish so the picture is really drawn. In the study at rest, in a memory and
// behind the pause menu; argument 1 has the retro filter on (the default), 0 off. With
// YETAN_BENCH_SCREENSHOTS=DIR each case also writes the frame it measures to DIR/NAME.png.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/game_window.h"
#include "engine/ui/button.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/hud/hud.h"

namespace {

yt::App* app() { return bench::game_window("yetan-bench-drawn-frame"); }

void frame(yt::game::GameController& game) {
  app()->step([&](double dt) { game.update(dt); }, [&] { game.draw(); });
}

bool at_rest(yt::game::GameController& game) {
  return !game.opening_running() && !game.dialogue_shown() && !game.is_busy() && !game.document_shown() &&
         !game.is_paused() && !game.voice().is_playing() && !game.memory_entry_running();
}

// Plays on (confirming lines, opening the step's object when the study rests) until `done`.
template <class Done>
bool play_until(yt::game::GameController& game, int max_frames, Done done) {
  for (int f = 0; f < max_frames; ++f) {
    if (done()) return true;
    if (game.dialogue_shown() && !game.voice().is_playing() && !game.is_busy()) game.confirm();
    else if (at_rest(game) && f % 30 == 29) game._interact(game.story().current_step().target);
    game.update(bench::kFrameSeconds);
    if (f % 10 == 0) game.draw();
  }
  return false;
}

enum class Place { study, memory, menu };

const char* place_name(Place place) {
  return place == Place::study ? "study" : place == Place::memory ? "memory" : "menu";
}

void BM_DrawnFrame(benchmark::State& state, Place place) {
  if (!app()) {
    state.SkipWithError("no GL context");
    return;
  }
  std::string error;
  auto game = bench::new_game(*app(), &error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  yt::game::GameController& g = *game;
  const bool reached = place == Place::memory
                           ? play_until(g, 60 * 240, [&] { return g.story().current_scene() != "S00" && !g.is_busy() &&
                                                                  !g.memory_entry_running(); })
                           : play_until(g, 60 * 120, [&] { return at_rest(g); });
  if (!reached) {
    state.SkipWithError(place == Place::memory ? "no memory was entered" : "the study never came to rest");
    return;
  }
  if (place == Place::menu) g._toggle_menu();
  const bool filtered = state.range(0) != 0;
  if (g.hud().filter_toggle->is_pressed() != filtered) g.hud().filter_toggle->activate();
  for (int i = 0; i < 10; ++i) frame(g);
  glFinish();
  if (const char* folder = std::getenv("YETAN_BENCH_SCREENSHOTS")) {
    g.draw();  // read before the swap, as the game's own screenshots are
    const std::string path = std::string(folder) + "/" + place_name(place) + (filtered ? "_filtered" : "_plain") + ".png";
    std::string error;
    if (!app()->write_screenshot(path, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
  for (auto _ : state) {
    frame(g);
    glFinish();
  }
  state.counters["filtered"] = filtered ? 1 : 0;
}
BENCHMARK_CAPTURE(BM_DrawnFrame, study, Place::study)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawnFrame, memory, Place::memory)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawnFrame, menu, Place::menu)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
