#pragma once
// The real game opened at a step of the story (a checkpoint played to that step and resumed
// from the menu, as the release checks open it) in a window of the size a test names, with a
// data folder of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/resources.h"
#include "game/verify/check_run.h"

namespace yt::game {

class StepRunTest : public ::testing::TestWithParam<glm::ivec2> {
 public:
  static std::string window_name(const ::testing::TestParamInfo<glm::ivec2>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
  }

 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("yetan-step-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Opens the game standing in the study at `step`; the reasons why not otherwise.
  ::testing::AssertionResult open_at(const std::string& step, glm::ivec2 window) {
    verify::CheckContext context;
    context.user_data_dir = user_data_dir();
    if (run.open_at(context, step, true, window.x, window.y)) return ::testing::AssertionSuccess();
    std::string why;
    for (const std::string& reason : run.result().reasons) why += "\n  " + reason;
    return ::testing::AssertionFailure() << "the game did not open at " << step << ":" << why;
  }

  verify::CheckRun run;
  std::filesystem::path folder_;
};

}  // namespace yt::game
