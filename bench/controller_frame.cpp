// The game controller's own frame work (everything but drawing): the real game started
// headless, first with nothing happening in the study, then while a friend speaks a line.
// Only update() is timed; the frames drawn in between (which let the waiting sequences go on)
// belong to the renderer's budget.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/game_window.h"
#include "engine/platform/app.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/hud/hud.h"
#include "engine/ui/button.h"

namespace {

constexpr double kDt = bench::kFrameSeconds;

yt::App* app() { return bench::game_window("yetan-bench-controller"); }

std::unique_ptr<yt::game::GameController> new_game(std::string* error) { return bench::new_game(*app(), error); }

// One frame as the main loop runs it, drawn only now and then: enough for the sequences that
// wait for a drawn frame, without paying for a picture every frame.
void step(yt::game::GameController& game, int frame) {
  game.update(kDt);
  if (frame % 30 == 0) game.draw();
}

bool speaking(yt::game::GameController& game) {
  return game.dialogue_shown() && game.voice().is_playing() && !game.is_busy();
}

bool idle(yt::game::GameController& game) {
  return !game.opening_running() && !game.dialogue_shown() && !game.is_busy() && !game.document_shown() &&
         !game.is_paused() && !game.voice().is_playing();
}

// The next thing a player would do with nothing going on: leave a memory whose lines are
// over, give the step's answer once it is offered, else open the step's object.
void go_on(yt::game::GameController& game) {
  if (game.story().current_scene() != "S00") game.escape();
  else if (game.hud().response_button->visible()) game.confirm();
  else game._interact(game.story().current_step().target);
}

// Plays on until a friend speaks: lines that have been said are confirmed; an idle study
// opens the current step's object. False when nothing is said within `max_frames`.
bool advance_to_speaking(yt::game::GameController& game, int max_frames) {
  for (int f = 0; f < max_frames; ++f) {
    if (speaking(game)) return true;
    if (game.dialogue_shown() && !game.voice().is_playing() && !game.is_busy()) game.confirm();
    else if (idle(game) && f % 30 == 29) go_on(game);
    step(game, f);
  }
  std::fprintf(stderr, "not speaking: scene %s step %s dialogue %d playing %d busy %d doc %d paused %d opening %d\n",
               std::string(game.story().current_scene()).c_str(), std::string(game.story().current_step_id()).c_str(),
               game.dialogue_shown(), game.voice().is_playing(), game.is_busy(), game.document_shown(), game.is_paused(),
               game.opening_running());
  return false;
}

bool advance_to_idle(yt::game::GameController& game, int max_frames) {
  for (int f = 0; f < max_frames; ++f) {
    if (idle(game)) return true;
    if (game.dialogue_shown() && !game.is_busy()) game.confirm();
    step(game, f);
  }
  return false;
}

void BM_ControllerFrameIdle(benchmark::State& state) {
  if (!app()) {
    state.SkipWithError("no GL context");
    return;
  }
  std::string error;
  auto game = new_game(&error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!advance_to_idle(*game, 60 * 120)) {
    state.SkipWithError("the study never came to rest");
    return;
  }
  for (auto _ : state) game->update(kDt);
}
BENCHMARK(BM_ControllerFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_ControllerFrameSpokenLine(benchmark::State& state) {
  if (!app()) {
    state.SkipWithError("no GL context");
    return;
  }
  std::string error;
  auto game = new_game(&error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!advance_to_speaking(*game, 60 * 120)) {
    state.SkipWithError("no line was spoken");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    if (!speaking(*game)) {
      state.PauseTiming();
      const bool ok = advance_to_speaking(*game, 60 * 60);
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the lines ran out");
        break;
      }
    }
    game->update(kDt);
    if (++frame % 30 == 0) {
      state.PauseTiming();
      game->draw();
      state.ResumeTiming();
    }
  }
}
// A fixed count: 20 s of game time, several lines, whatever the machine's speed.
BENCHMARK(BM_ControllerFrameSpokenLine)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
