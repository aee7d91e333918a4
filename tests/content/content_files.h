#pragma once
// The real content files as the game finds them (generated tree first, then the sources).
#include <string>
#include <string_view>

#include "tests/content/content_checks.h"

namespace yt::content {

inline constexpr std::string_view kStoryPath = "data/story.json";
inline constexpr std::string_view kItemIdsPath = "data/item-ids.json";
inline constexpr std::string_view kFixedUtterancesPath = "data/fixed-utterances.json";
inline constexpr std::string_view kStageMonologuesPath = "assets/stage_monologue_v2/stage-monologues.json";
inline constexpr std::string_view kEndingCaptionPath = "assets/ending_title_v1/ending-caption.json";
inline constexpr std::string_view kGuidanceLinesPath = "assets/player_guidance_v1/guidance-lines.json";

// Reads and parses one file through the standard resource roots; a missing or malformed file
// adds a problem and yields a discarded value.
Json load_content(std::string_view relative, Problems* problems);
std::string read_content(std::string_view relative, Problems* problems);

// One problem a line, for test failure messages.
std::string listing(const Problems& problems);

}  // namespace yt::content
