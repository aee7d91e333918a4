// The whole drawn frame of the real game at 1280×800, as the main loop runs it: events, the
// controller's update, the 3D view, the interface with the screen filter and the eye aperture,
// the swap, and glFinish so the picture is really drawn. In the study at rest; in a memory
// while a friend speaks and the view stays still (only the mouth, the caption and the bubble
// change); in a memory while the player turns the view with a line on show; behind the pause
// menu. Argument 1 has the retro filter on (the default), 0 off. Each case reports its ratio
// to the 1280×800 floor (bench/floor.h). With YETAN_BENCH_SCREENSHOTS=DIR each case also
// writes the frame it measures to DIR/NAME.png.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/floor.h"
#include "bench/game_window.h"
#include "engine/scene/camera3d.h"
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

bool in_memory(yt::game::GameController& game) {
  return game.story().current_scene() != "S00" && !game.is_busy() && !game.memory_entry_running();
}

bool speaking(yt::game::GameController& game) {
  return in_memory(game) && game.dialogue_shown() && game.voice().is_playing();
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

enum class Place { study, speaking, turning, menu };

const char* place_name(Place place) {
  switch (place) {
    case Place::study: return "study";
    case Place::speaking: return "speaking";
    case Place::turning: return "turning";
    case Place::menu: return "menu";
  }
  return "";
}

bool reach(yt::game::GameController& g, Place place) {
  switch (place) {
    case Place::study:
    case Place::menu: return play_until(g, 60 * 120, [&] { return at_rest(g); });
    case Place::speaking: return play_until(g, 60 * 240, [&] { return speaking(g); });
    case Place::turning: return play_until(g, 60 * 240, [&] { return in_memory(g) && g.dialogue_shown(); });
  }
  return false;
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
  if (!reach(g, place)) {
    state.SkipWithError("the game never reached the place measured");
    return;
  }
  if (place == Place::menu) g._toggle_menu();
  const bool filtered = state.range(0) != 0;
  if (g.hud().filter_toggle->is_pressed() != filtered) g.hud().filter_toggle->activate();
  for (int i = 0; i < 3; ++i) frame(g);
  glFinish();
  if (const char* folder = std::getenv("YETAN_BENCH_SCREENSHOTS")) {
    g.draw();  // read before the swap, as the game's own screenshots are
    const std::string path = std::string(folder) + "/" + place_name(place) + (filtered ? "_filtered" : "_plain") + ".png";
    std::string error;
    if (!app()->write_screenshot(path, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
  bench::RatioToFloor ratio({1280, 800});
  int n = 0, moved = 0;
  for (auto _ : state) {
    if (place == Place::speaking && !speaking(g)) {
      // The line has been said: on to the next one, untimed.
      state.PauseTiming();
      const bool more = play_until(g, 60 * 60, [&] { return speaking(g); });
      state.ResumeTiming();
      if (!more) {
        state.SkipWithError("the lines ran out");
        break;
      }
    }
    // The player drags the view to and fro, so the picture changes every frame.
    if (place == Place::turning) g._turn_camera({(++n / 20) % 2 ? -0.6f : 0.6f, 0.0f});
    const glm::vec3 before = g.camera().rotation_degrees();
    ratio.measure(state, [&] {
      frame(g);
      glFinish();
    });
    moved += g.camera().rotation_degrees() != before ? 1 : 0;
  }
  state.counters["filtered"] = filtered ? 1 : 0;
  state.counters["view_moved"] = benchmark::Counter(moved, benchmark::Counter::kAvgIterations);
  ratio.report(state);
}
BENCHMARK_CAPTURE(BM_DrawnFrame, study, Place::study)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawnFrame, speaking, Place::speaking)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawnFrame, turning, Place::turning)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawnFrame, menu, Place::menu)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
