#pragma once
// Recordings already made, kept in the generated tree under a hash of everything that shapes
// them (the pipeline's version, the speaker's voice setting, the text). A line whose hash is
// in the cache is never synthesised again.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/voices/caption_timeline.h"
#include "tools/voices/speaker_voices.h"

namespace yt::voices {

std::string recording_key(const VoiceSetting& setting, std::string_view text);

struct CachedRecording {
  bool silent = false;  // the text has nothing to say: no file
  double duration = 0.0;
  std::vector<CaptionCue> cues;
  std::vector<CharacterTime> characters;
  std::filesystem::path wav;  // the recording in the cache (absent when silent)
};

class VoiceCache {
 public:
  explicit VoiceCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path wav_path(const std::string& key) const { return folder_ / (key + ".wav"); }
  std::filesystem::path timing_path(const std::string& key) const { return folder_ / (key + ".json"); }

  // The entry when both its timing and (unless silent) its recording are there and readable.
  std::optional<CachedRecording> find(const std::string& key) const;
  // Stores a clip (or an empty clip as silent); the timing file is written last, so an
  // interrupted store is simply missing next time.
  bool store(const std::string& key, const VoiceClip& clip, std::string* error) const;
  // Removes entries whose keys are not in `keep`.
  void prune(const std::vector<std::string>& keep) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace yt::voices
