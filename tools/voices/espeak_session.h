#pragma once
// The speech synthesiser, opened once per process. Its library keeps global state, so a
// process holds at most one session and uses it from one thread.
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
  EspeakSession();  // throws std::runtime_error when the synthesiser or its data is missing
  ~EspeakSession();
  EspeakSession(const EspeakSession&) = delete;
  EspeakSession& operator=(const EspeakSession&) = delete;

  int sample_rate() const { return sample_rate_; }
  // Speaks the text with the setting; empty or unspeakable text gives empty samples. Returns
  // false (with *error) when the voice cannot be selected.
  bool speak(std::string_view text, const VoiceSetting& setting, Speech* out, std::string* error);

 private:
  int sample_rate_ = 0;
};

}  // namespace yt::voices
