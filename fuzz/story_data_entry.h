#pragma once
// What one fuzz input of the story data reader must hold, shared by the libFuzzer target and
// the corpus replay test: any bytes either parse, or fail with one error line naming the file;
// parsed data then carries a story state through every operation without breaking its rules.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/story/story_data.h"
#include "game/story/story_state.h"

namespace yt::fuzz {

// Empty when the input held; otherwise what went wrong.
inline std::string story_data_input(const std::uint8_t* bytes, std::size_t size) {
  using namespace yt::game;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  std::string error;
  auto parsed = parse_story_data(text, "fuzz/story.json", &error);
  if (!parsed) {
    if (error.rfind("fuzz/story.json: ", 0) != 0) return "a refusal whose error does not name the file: " + error;
    if (error.find('\n') != std::string::npos) return "an error of more than one line: " + error;
    return {};
  }
  if (parsed->steps.empty() || parsed->steps.back().id != "P11") return "accepted data that does not end with P11";
  if (parsed->opening.size() < 2) return "accepted an opening without its title quote";

  const auto data = std::make_shared<const StoryData>(std::move(*parsed));
  StoryState state(data);
  std::vector<std::string> items = {"", "watch", "phone", "paper", "keys", "headphones",
                                    "photo", "newspaper", "case", "medical", "chat", "call"};
  for (const auto& [id, name] : data->objects) items.push_back(id);
  for (const auto& [id, document] : data->documents) items.push_back(id);
  for (const StepRecord& step : data->steps) items.push_back(step.target);

  const std::size_t rounds = data->steps.size() < 40 ? data->steps.size() + 2 : 42;
  for (std::size_t round = 0; round < rounds && !state.ended(); ++round) {
    for (std::size_t i = 0; i < items.size() && i < 64; ++i) {
      const Effect effect = state.select_object(items[i]);
      if (effect.kind == EffectKind::memory) {
        if (state.memory_stack().size() > 2) return "the memory stack grew past two";
        state.select_object("watch");
        while (!state.memory_stack().empty()) state.return_from_memory();
        if (state.current_scene() != kStudyScene) return "leaving every memory did not reach the study";
      } else if (effect.kind == EffectKind::document) {
        if (effect.document != items[i] || state.open_document_id() != items[i]) return "the open document is not the one opened";
        state.close_document(effect.document);
      }
      if (state.ended()) break;
    }
    const std::size_t before = state.step_index();
    const Effect advanced = state.advance();
    if (advanced.kind == EffectKind::advance && state.step_index() != before + 1) return "advance did not move one step";
    if (state.step_index() > data->steps.size()) return "the step index ran past the steps";
    if (!state.ended()) {
      StoryState copy(data);
      if (!copy.restore_checkpoint(state.make_checkpoint())) return "a state's own checkpoint was refused";
      if (copy.make_checkpoint() != state.make_checkpoint()) return "a checkpoint did not restore the same state";
    }
  }
  return {};
}

}  // namespace yt::fuzz
