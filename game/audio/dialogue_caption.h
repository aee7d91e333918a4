#pragma once
// DialogueCaption: reveals a voiced line one sentence at a time against the voice's playback
// position, from the cue file prepared for every recording.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace yt::game {

struct CaptionCue {
  std::string text;
  double start = 0.0;
  double reveal_end = 0.0;
  double end = 0.0;
};

struct CaptionSample {
  int index = -1;  // cue on show; -1 when there are no cues
  std::string text;
  long visible_characters = 0;
  bool complete = false;
};

class DialogueCaption {
 public:
  // The cues of a cue-file entry ({"cues": [...]}); skips malformed ones.
  static std::vector<CaptionCue> cues_from_json(const nlohmann::json& entry);

  void configure(std::vector<CaptionCue> cues) { cues_ = std::move(cues); }
  const std::vector<CaptionCue>& cues() const { return cues_; }
  // What the caption shows at `voice_seconds`: nothing before a sentence starts or after it
  // ended, the sentence typing itself out between its start and reveal end, and the last
  // sentence whole once every cue is over.
  CaptionSample sample(double voice_seconds) const;

 private:
  std::vector<CaptionCue> cues_;
};

}  // namespace yt::game
