#include "game/audio/dialogue_caption.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/controller/reveal.h"

namespace yt::game {
namespace {
bool is_sentence_end(const std::string& s, size_t at, size_t* length) {
  static const char* kEnds[] = {"。", "！", "？", "…", "；", "!", "?"};
  for (const char* e : kEnds) {
    const size_t n = std::char_traits<char>::length(e);
    if (s.compare(at, n, e) == 0) {
      *length = n;
      return true;
    }
  }
  return false;
}
bool is_closing(const std::string& s, size_t at, size_t* length) {
  static const char* kClosers[] = {"」", "』", "”", "）", "’", "…"};
  for (const char* e : kClosers) {
    const size_t n = std::char_traits<char>::length(e);
    if (s.compare(at, n, e) == 0) {
      *length = n;
      return true;
    }
  }
  return false;
}
}  // namespace

std::vector<std::string> DialogueCaption::split_line(const std::string& text) {
  std::vector<std::string> out;
  size_t begin = 0, i = 0;
  while (i < text.size()) {
    size_t n = 0;
    if (is_sentence_end(text, i, &n)) {
      i += n;
      while (i < text.size() && (is_sentence_end(text, i, &n) || is_closing(text, i, &n))) i += n;
      out.push_back(text.substr(begin, i - begin));
      begin = i;
    } else {
      ++i;
    }
  }
  if (begin < text.size()) out.push_back(text.substr(begin));
  return out;
}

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
  if (cues_.empty()) return s;
  // The cue on show is the last one that has started; before the first, the first (empty).
  int index = 0;
  for (int i = 0; i < static_cast<int>(cues_.size()); ++i)
    if (cues_[i].start <= t) index = i;
  const CaptionCue& c = cues_[index];
  s.index = index;
  s.text = c.text;
  const int length = character_count(c.text);
  if (t < c.start) {
    s.visible_characters = 0;
  } else if (t >= c.reveal_end) {
    s.visible_characters = length;
  } else {
    const double span = c.reveal_end - c.start;
    const double k = span > 0 ? (t - c.start) / span : 1.0;
    s.visible_characters = std::min<long>(length, 1 + static_cast<long>(std::floor(k * length)));
  }
  s.complete = index == static_cast<int>(cues_.size()) - 1 && t >= c.reveal_end;
  return s;
}

}  // namespace yt::game
