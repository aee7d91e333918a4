/*
 * Works out which caption text, and how much of it, belongs to a given moment of a voice
 * recording. Cues are parsed from JSON, handed to the object, and then sampled by time. Sampling
 * stores no progress, so a jump in either direction needs no reset. It relies on cues being in
 * time order, because the first one that starts later ends the search.
 */
#include "game/audio/dialogue_caption.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/controller/reveal.h"

namespace yt::game {

std::vector<CaptionCue> DialogueCaption::cues_from_json(const nlohmann::json& entry) {
  std::vector<CaptionCue> out;
  if (!entry.is_object() || !entry.contains("cues") || !entry["cues"].is_array()) return out;
  for (const auto& c : entry["cues"]) {
    if (!c.is_object() || !c.contains("text") || !c["text"].is_string()) continue;
    CaptionCue cue;
    cue.text = c["text"].get<std::string>();
    auto num = [&](const char* k) { return c.contains(k) && c[k].is_number() ? c[k].get<double>() : 0.0; };
    cue.start = num("start");
    cue.reveal_end = num("reveal_end");
    cue.end = num("end");
    out.push_back(std::move(cue));
  }
  return out;
}

CaptionSample DialogueCaption::sample(double t) const {
  CaptionSample s;
  for (int i = 0; i < static_cast<int>(cues_.size()); ++i) {
    const CaptionCue& c = cues_[static_cast<size_t>(i)];
    s.index = i;
    // The gap before a sentence, and between two, shows nothing.
    if (t < c.start) return s;
    if (t > c.end) continue;
    const long length = character_count(c.text);
    // With start 2.0, reveal end 4.0 and ten characters, t = 3.0 gives fraction 0.5 and six
    // visible characters. The 0.01 floor avoids dividing by zero when the reveal end is missing or
    // equals the start.
    const double fraction = std::clamp((t - c.start) / std::max(0.01, c.reveal_end - c.start), 0.0, 1.0);
    s.text = c.text;
    s.visible_characters = std::clamp<long>(1 + static_cast<long>(std::floor(static_cast<double>(length) * fraction)),
                                            std::min<long>(1, length), length);
    return s;
  }
  // After the last sentence it stays whole on screen.
  s.complete = true;
  if (cues_.empty()) return s;
  s.text = cues_.back().text;
  s.visible_characters = character_count(s.text);
  return s;
}

}  // namespace yt::game
