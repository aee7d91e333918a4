#pragma once
// Checks of the hand-written story content against what the game's code relies on: the
// trigger texts that fire staged actions, the texts that code shows and the story must
// repeat, the layouts that document pages parse, lengths a voice can say, and the side files
// (stage monologues, ending caption, guidance lines, item ids, fixed utterances).
//
// Every check is a free function over parsed JSON that returns a list of problems, each one
// line naming the place (step, field, line index) and the text. None of them throws, whatever
// the JSON looks like: a malformed file becomes problems, not a crash.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace yt::content {

using Json = nlohmann::json;
using Problems = std::vector<std::string>;

// One Line of the story with where it stands. `sequence` is "P04.lines", "P05B.after",
// "P09.response", "watch.lines" or "opening".
struct PlacedLine {
  std::string step;      // step id, "watch" or "opening"
  std::string field;     // lines, after, read_lines, before_response, response; empty for opening
  int step_index = -1;   // position in `steps`, -1 outside the steps
  int index = 0;         // position in its sequence
  std::string speaker;
  std::string text;

  std::string sequence() const;
  std::string where() const;  // "P04 lines[5] «…»"
};

// Every Line of the story in story order; each non-empty `response` counts as one Line spoken
// by 唐若衡. Lines that are not two texts are skipped here (the shape check reports them).
std::vector<PlacedLine> story_lines(const Json& story);

// Number of Unicode code points of UTF-8 text (what a reader counts as characters).
size_t character_count(std::string_view utf8);

Problems check_story_shape(const Json& story);
Problems check_speakers(const Json& story);
Problems check_lengths(const Json& story);
Problems check_triggers(const Json& story);
Problems check_memory_quotes(const Json& story);
Problems check_story_texts(const Json& story);
Problems check_documents(const Json& story);
// The last Line of the opening and of each step's after lines names the next step's object.
Problems check_hint_chain(const Json& story);
Problems check_item_ids(const Json& story, const Json& item_ids);
Problems check_stage_monologues(const Json& story, const Json& monologues);
Problems check_ending_caption(const Json& story, const Json& caption);
Problems check_guidance_lines(const Json& story, const Json& guidance);
Problems check_fixed_utterances(const Json& story, const Json& utterances);

// Parses JSON text; on failure returns a discarded value and adds a problem naming `label`.
Json parse_or_report(std::string_view text, std::string_view label, Problems* problems);

}  // namespace yt::content
