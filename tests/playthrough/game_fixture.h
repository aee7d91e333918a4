#pragma once
// The real game in a small fixed-step window, with a data folder of its own for the checkpoint,
// for the tests that play it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/resources.h"
#include "engine/platform/app.h"
#include "game/controller/game_controller.h"
#include "game/story/checkpoint.h"
#include "game/story/story_data.h"
#include "game/verify/check_run.h"
#include "game/verify/game_driver.h"

namespace yt::game {

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    data_home_ = std::filesystem::temp_directory_path() / ("yetan-game-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data_home_);
    std::filesystem::create_directories(data_home_);
    setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    AppOptions options;
    options.width = window_.x;
    options.height = window_.y;
    options.fixed_dt = 1.0 / 30.0;
    std::string error;
    app_ = App::open(options, &error);
    ASSERT_TRUE(app_) << error;
  }
  void TearDown() override {
    game_.reset();
    app_.reset();
    std::filesystem::remove_all(data_home_);
  }

  // A game as the player starts it (a checkpoint on disk is offered, not resumed).
  std::unique_ptr<GameController> start() {
    GameOptions options;
    options.headless_audio = true;
    std::string error;
    auto game = GameController::create(*app_, options, &error);
    EXPECT_TRUE(game) << error;
    return game;
  }

  // The game started over the checkpoint a player has at the start of `step_id` (every
  // earlier step played) and resumed, standing in the study with nothing playing.
  ::testing::AssertionResult start_at(const std::string& step_id) {
    std::string error;
    auto data = load_story_data(ResourceRoots::standard(), &error);
    if (!data) return ::testing::AssertionFailure() << error;
    const auto record = verify::checkpoint_at_step(std::make_shared<const StoryData>(std::move(*data)), step_id);
    if (!record) return ::testing::AssertionFailure() << "no step " << step_id;
    if (!write_file_atomic(checkpoint_path(), checkpoint_file_text(*record), &error))
      return ::testing::AssertionFailure() << error;
    game_ = start();
    if (!game_) return ::testing::AssertionFailure() << "the game did not start";
    verify::GameDriver drive(*app_, *game_);
    drive.step(2);
    game_->_resume_checkpoint();
    if (!drive.settle() || game_->story().current_step_id() != step_id)
      return ::testing::AssertionFailure() << "the game did not come to rest at " << step_id;
    return ::testing::AssertionSuccess();
  }

  glm::ivec2 window_{640, 400};  // a test may ask for another size before SetUp
  std::filesystem::path data_home_;
  std::unique_ptr<App> app_;
  std::unique_ptr<GameController> game_;
};

}  // namespace yt::game
