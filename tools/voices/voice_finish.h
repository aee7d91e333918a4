#pragma once
// Finishing a synthesised recording for the game: a softer top, no rumble, a little presence
// where the speaker needs it, every line equally loud, peaks under a ceiling, and the rate the
// game mixes at. Nothing in it moves a sound in time, so caption cues stay where they were.
#include <string>

#include "engine/audio/audio_engine.h"
#include "tools/voices/pcm_speech.h"

namespace yt::voices {

// The tone of one speaker's recordings. Gains are what the finished recording shows.
struct VoiceFinish {
  double high_pass_hz = 80.0;    // below the lowest voice: rumble and the synthesiser's offset
  double presence_hz = 2500.0;   // a broad lift (or dip) where consonants are understood
  double presence_db = 0.0;
  double shelf_hz = 4500.0;      // the hard, buzzing upper band of the formant synthesis
  double shelf_db = -5.0;
  double low_pass_hz = 8500.0;   // what is left above it only hisses
  std::string describe() const;  // stable text of every field, part of the cache key
};

struct FinishTarget {
  int sample_rate = AudioEngine::kSampleRate;  // the game mixes at it: played as it is, never resampled
  double loudness_lufs = -20.0;
  double ceiling_dbfs = -1.5;   // no sample louder
};

// The finished recording at target.sample_rate, as long as the raw one (to the nearest
// sample). Silence stays silence. False with *error when the recording cannot be resampled.
bool finish_recording(const Pcm& raw, int raw_rate, const VoiceFinish& tone, const FinishTarget& target, Pcm* out,
                      std::string* error);

}  // namespace yt::voices
