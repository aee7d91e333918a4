#pragma once
// The speech synthesiser, opened once per process. Its library keeps global state, so a
// process holds at most one session and uses it from one thread.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/voices/pcm_speech.h"
#include "tools/voices/speaker_voices.h"

namespace yt::voices {

struct CharacterMark {
  std::size_t character = 0;  // index of the code point in the text given
  std::size_t sample = 0;     // where the synthesiser starts saying it
};

struct Speech {
  Pcm samples;
  std::vector<CharacterMark> marks;  // in order; one per spoken word or character
};

class EspeakSession {
 public:
  // Starts on the data folder inside `data_parent` (the folder holding "espeak-ng-data"), or
  // on the installed data when it is empty. Throws std::runtime_error when the synthesiser or
  // its data is missing.
  explicit EspeakSession(const std::filesystem::path& data_parent = {});
  ~EspeakSession();
  EspeakSession(const EspeakSession&) = delete;
  EspeakSession& operator=(const EspeakSession&) = delete;

  int sample_rate() const { return sample_rate_; }
  // The "espeak-ng-data" folder the synthesiser runs on.
  const std::filesystem::path& data_folder() const { return data_folder_; }
  // Speaks the text with the setting; empty or unspeakable text gives empty samples. Returns
  // false (with *error) when the voice or its variant cannot be found: the synthesiser itself
  // would quietly speak without the variant.
  bool speak(std::string_view text, const VoiceSetting& setting, Speech* out, std::string* error);

 private:
  int sample_rate_ = 0;
  std::filesystem::path data_folder_;
};

}  // namespace yt::voices
