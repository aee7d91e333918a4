/*
 * Turns voice time into a character count by walking the cues in order and stopping at the first
 * unstarted one, so cues must be sorted by start.
 */
#include "game/controller/reveal.h"

#include <algorithm>
#include <cmath>

namespace yt::game {

int character_count(const std::string& text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

int revealed_characters(const std::vector<RevealCue>& cues, double t) {
  int shown = 0;
  for (const RevealCue& cue : cues) {
    if (cue.start > t) break;
    const int length = character_count(cue.text);
    if (t >= cue.reveal_end) {
      shown += length;
      continue;
    }
    const double span = cue.reveal_end - cue.start;
    const double progress = span > 0.0 ? (t - cue.start) / span : 1.0;
    // The 1 shows the first character at once: 10 characters at progress 0.25 give 1 + 2 = 3. The
    // cap holds near the end and keeps empty text at 0.
    shown += std::min(length, 1 + static_cast<int>(std::floor(progress * length)));
    break;
  }
  return shown;
}

int characters_at_times(const std::vector<double>& start_times, double t) {
  return static_cast<int>(std::count_if(start_times.begin(), start_times.end(), [t](double s) { return s <= t; }));
}

}  // namespace yt::game
