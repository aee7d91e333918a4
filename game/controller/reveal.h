#pragma once
// How many characters of a voiced line are on screen at a given moment of its recording.
#include <string>
#include <vector>

namespace yt::game {

struct RevealCue {
  std::string text;       // the sentence as shown
  double start = 0.0;      // voice time at which its first character appears
  double reveal_end = 0.0; // voice time by which all of it is visible
};

// Number of UTF-8 code points in a text (what "characters" means on screen).
int character_count(const std::string& text);

// Characters visible at voice time t: whole cues that have finished revealing count fully;
// the cue being revealed contributes in proportion to its progress (at least one character);
// cues that have not started contribute nothing.
int revealed_characters(const std::vector<RevealCue>& cues, double t);

// The title card shows one character per cue time that has been reached.
int characters_at_times(const std::vector<double>& start_times, double t);

}  // namespace yt::game
