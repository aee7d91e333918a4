#pragma once
// What one fuzz input of the checkpoint reader must hold, shared by the libFuzzer target and
// the corpus replay test: any bytes are either refused, leaving a live state exactly as it
// was, or accepted and then saved and restored again to the very same record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/story/checkpoint.h"
#include "game/story/story_data.h"
#include "game/story/story_state.h"

namespace yt::fuzz {

// A story with the real step ids and documents and nothing else.
inline std::shared_ptr<const game::StoryData> checkpoint_fuzz_story() {
  game::StoryData data;
  for (const char* id : {"P01", "P02", "P03", "P04", "P05A", "P05B", "P06", "P07", "P08", "P09", "P10", "P11"}) {
    game::StepRecord step;
    step.id = id;
    data.steps.push_back(step);
  }
  data.steps[0].target = "cup";
  data.steps[0].mode = "memory";
  data.steps[0].scene = "S01";
  for (const char* id : {"photo", "newspaper", "case", "medical", "chat", "call"}) data.documents[id] = {id, id};
  data.opening = {{"a", "b"}, {"c", "d"}};
  return std::make_shared<const game::StoryData>(std::move(data));
}

// Empty when the input held; otherwise what went wrong.
inline std::string checkpoint_input(const std::uint8_t* bytes, std::size_t size) {
  using namespace yt::game;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const auto data = checkpoint_fuzz_story();

  const auto kept = probe_checkpoint_text(text, data);
  if (kept) {
    StoryState resumed(data);
    if (!resumed.restore_checkpoint(*kept)) return "the probe kept a record that a state refuses";
    if (resumed.make_checkpoint() != *kept) return "the kept record does not restore to itself";
    const auto again = probe_checkpoint_text(checkpoint_file_text(*kept), data);
    if (!again || *again != *kept) return "the kept record does not survive its own file text";
    resumed.select_object("cup");
    resumed.return_from_memory();
    resumed.open_document("case");
    resumed.close_document("case");
    resumed.advance();
  }

  // A live state, mid-story and inside a memory, meets the same bytes as a record.
  const nlohmann::json record = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (record.is_discarded()) return {};
  StoryState live(data);
  live.select_object("cup");
  const auto before = live.make_checkpoint();
  const bool accepted = live.restore_checkpoint(record);
  if (accepted != kept.has_value()) return "the probe and a live state disagree on the record";
  if (!accepted) {
    if (live.make_checkpoint() != before || live.current_scene() != "S01") return "a refused record changed the state";
  } else if (live.current_scene() != kStudyScene || !live.open_document_id().empty() || live.ended()) {
    return "an accepted record did not leave the state in the study with nothing open";
  }
  return {};
}

}  // namespace yt::fuzz
