#pragma once
// The index files the game reads, built from the plan and the finished recordings.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/voices/utterance_plan.h"
#include "tools/voices/voice_cache.h"

namespace yt::voices {

struct FinishedUtterance {
  PlannedUtterance plan;
  std::string file;  // resource path of its recording, empty when it has none
  const CachedRecording* recording = nullptr;  // null when it has none
};

// data/voice-index.json: {"utterances": [{id, speaker, text, file, mode, actor?}, ...]}.
nlohmann::ordered_json voice_index_json(const std::vector<FinishedUtterance>& utterances);

// assets/dialogue_caption_v1/dialogue-cues.json: {"utterances": {id: {source_text, duration,
// cues, mode}}} for every utterance with a recording.
nlohmann::ordered_json caption_cues_json(const std::vector<FinishedUtterance>& utterances);

// assets/ending_title_v1/ending-caption.json: one cue per character of `title` at the time the
// final recording says it, and the playback offset at which the title's first character
// begins. When the line does not contain the title, the characters spread over the recording.
nlohmann::ordered_json ending_caption_json(const FinishedUtterance& final_sentence, const std::string& title);

// assets/player_guidance_voice_v1/index.json: {remark id: {"path": file}}.
nlohmann::ordered_json guidance_voice_json(const std::vector<FinishedUtterance>& remarks);

}  // namespace yt::voices
