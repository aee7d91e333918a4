#pragma once
// The window and the real game for the benchmarks that run the whole game: one window per
// program, opened on first use, with the game's data folder (its checkpoint) kept apart from
// the player's.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/app.h"
#include "game/controller/game_controller.h"

namespace bench {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// The program's 1280×800 fixed-step window, or null (reported on stderr) without GL.
inline yt::App* game_window(const char* data_folder) {
  static std::unique_ptr<yt::App> instance = [data_folder] {
    const auto data = std::filesystem::temp_directory_path() / data_folder;
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    yt::AppOptions o;
    o.width = 1280;
    o.height = 800;
    o.fixed_dt = kFrameSeconds;
    std::string error;
    auto a = yt::App::open(o, &error);
    if (!a) std::fprintf(stderr, "%s: %s\n", data_folder, error.c_str());
    return a;
  }();
  return instance.get();
}

// A new game (the opening plays) with null audio following the fixed clock.
inline std::unique_ptr<yt::game::GameController> new_game(yt::App& app, std::string* error) {
  yt::game::GameOptions options;
  options.new_game = true;
  options.headless_audio = true;
  return yt::game::GameController::create(app, options, error);
}

}  // namespace bench
