#pragma once
// Helpers for the story tests: the small fixture story, and states placed at a given step.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/resources.h"
#include "game/story/story_data.h"
#include "game/story/story_state.h"

namespace yt::game {
// Readable failure messages for story values.
inline void PrintTo(const Line& line, std::ostream* os) { *os << "[" << line.speaker << ", " << line.text << "]"; }
inline void PrintTo(const Lines& lines, std::ostream* os) {
  *os << "{";
  for (const Line& line : lines) PrintTo(line, os), *os << " ";
  *os << "}";
}
inline void PrintTo(const StepRecord& step, std::ostream* os) { *os << "step " << (step.empty() ? "(empty)" : step.id); }
}  // namespace yt::game

namespace yt::game::test {

inline std::string fixture_path(std::string_view relative) {
  return std::string(YETAN_TEST_FIXTURES) + "/" + std::string(relative);
}

inline std::string read_fixture(std::string_view relative) {
  std::string text, error;
  EXPECT_TRUE(read_file(fixture_path(relative), &text, &error)) << error;
  return text;
}

// tests/fixtures/story/small_story.json: every step id in story order with the real targets,
// a line or two each.
inline std::shared_ptr<const StoryData> small_story() {
  std::string error;
  auto data = parse_story_data(read_fixture("story/small_story.json"), "small_story.json", &error);
  EXPECT_TRUE(data.has_value()) << error;
  return std::make_shared<const StoryData>(data ? std::move(*data) : StoryData{});
}

// A minimal valid checkpoint record at a step index.
inline nlohmann::json checkpoint_at(std::size_t step_index) {
  return {{"version", 1},
          {"step_index", step_index},
          {"evidence", nlohmann::json::object()},
          {"documents_seen", nlohmann::json::object()},
          {"flags", nlohmann::json::object()}};
}

// A fresh state standing at the step with this id (in the study, nothing read).
inline StoryState state_at(const std::shared_ptr<const StoryData>& data, std::string_view step_id) {
  StoryState state(data);
  const std::size_t index = data->index_of(step_id);
  EXPECT_LT(index, data->steps.size()) << step_id;
  EXPECT_TRUE(state.restore_checkpoint(checkpoint_at(index)));
  return state;
}

}  // namespace yt::game::test
