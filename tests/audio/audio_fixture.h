#pragma once
// An engine on the null device: playback advances only by update(dt) and the mix is kept,
// so positions, end events and mixed samples are exact.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"

namespace yt::test {

class NullAudio : public ::testing::Test {
 protected:
  static AudioEngineOptions null_options() {
    AudioEngineOptions o;
    o.device = AudioEngineOptions::Device::null;
    o.buffer_frames = 480;  // 10 ms blocks
    o.record_null_output = true;
    return o;
  }
  // A constant signal: every sample `value` (stereo: left `value`, right `right`).
  static AudioStream constant(double seconds, float value, int rate = 48000) {
    return AudioStream::from_samples(std::vector<float>(static_cast<size_t>(seconds * rate), value), 1, rate);
  }
  static float peak(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
  }

  AudioEngine engine{null_options()};
};

}  // namespace yt::test
