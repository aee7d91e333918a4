#pragma once
// Which lines get a recording, and under which utterance id.
//
// Every Line list of the story data (opening, each step's lines / after / read_lines /
// before_response, the watch memory, any Line list inside a document) gives one utterance per
// spoken Line, named by its place in the data: "story_" and the JSON path joined by "_"
// (steps[11].lines[6] is "story_steps_11_lines_6", opening[1] is "story_opening_1"). A step's
// `response` is spoken by 唐若衡 as "story_steps_<i>_response". Stage directions ("演出") are
// never voiced. The game's own spoken texts come from a second list with fixed ids
// ({"utterances": [{id, speaker, text, mode?, actor?}]}).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/voices/speaker_voices.h"

namespace yt::voices {

struct PlannedUtterance {
  std::string id;
  std::string speaker;
  std::string text;
  std::string mode;   // "spoken" or "inner"
  std::string actor;  // figure whose mouth follows the voice; empty for none
  Era era = Era::present;  // a memory step's lines are said in its memory; the rest tonight
};

struct UtterancePlan {
  std::vector<PlannedUtterance> utterances;  // data order, ids unique
  std::vector<std::string> warnings;         // one line each: file, key, what was expected
};

// `story_name` and `extra_name` only label the warnings.
UtterancePlan plan_utterances(const nlohmann::json& story, const std::string& story_name,
                              const nlohmann::json& extra_lines, const std::string& extra_name);

// One utterance for a speaker and text, with its mode and actor filled in.
PlannedUtterance make_utterance(std::string id, std::string speaker, std::string text);

}  // namespace yt::voices
