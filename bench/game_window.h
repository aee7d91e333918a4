#pragma once
// The window and the real game for the benchmarks that run the whole game: one window per
// program, opened on first use, with the game's data folder (its checkpoint) kept apart from
// the player's.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/window.h"
#include "engine/platform/app.h"
#include "game/controller/game_controller.h"

namespace bench {

// The program's 1280×800 fixed-step window, or null (reported on stderr) without GL.
inline yt::App* game_window(const char* data_folder) {
  static const bool data_set = [data_folder] {
    const auto data = std::filesystem::temp_directory_path() / data_folder;
    std::filesystem::create_directories(data);
    return setenv("XDG_DATA_HOME", data.c_str(), 1) == 0;
  }();
  (void)data_set;
  return window();
}

// A new game (the opening plays) with null audio following the fixed clock.
inline std::unique_ptr<yt::game::GameController> new_game(yt::App& app, std::string* error) {
  yt::game::GameOptions options;
  options.new_game = true;
  options.headless_audio = true;
  return yt::game::GameController::create(app, options, error);
}

}  // namespace bench
