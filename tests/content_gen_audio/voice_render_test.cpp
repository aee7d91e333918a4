// A real line through the synthesiser and the finishing: the finished recording keeps its
// caption cues, and each cue still starts where its voice begins.
#include "tools/voices/voice_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <unistd.h>

#include "engine/audio/audio_engine.h"
#include "tools/voices/biquad_filter.h"
#include "tools/voices/loudness.h"
#include "tools/voices/resample.h"
#include "tools/voices/synth_data.h"

namespace yt::voices {
namespace {

std::vector<float> to_float(const Pcm& pcm) {
  std::vector<float> out(pcm.size());
  std::transform(pcm.begin(), pcm.end(), out.begin(), [](std::int16_t s) { return static_cast<float>(s / 32768.0); });
  return out;
}

// The part of the voice that carries the words, 300 Hz to 3 kHz, where finishing changes the
// level little: what is left to tell two takes apart is where they sit in time.
std::vector<float> voice_band(const Pcm& pcm, int rate) {
  auto band = to_float(pcm);
  filter_zero_phase(band, {high_pass(rate, 300.0), low_pass(rate, 3000.0)}, 0);
  return band;
}

// Where the voice of a cue begins: the first sample from 50 ms before the cue that reaches a
// twentieth of the loudest of its first 150 ms.
double voice_onset(const std::vector<float>& band, int rate, double cue_start) {
  const auto at = [&](double seconds) {
    return std::min(band.size(), static_cast<std::size_t>(std::max(0.0, seconds) * rate));
  };
  float loudest = 0.0f;
  for (std::size_t i = at(cue_start); i < at(cue_start + 0.15); ++i) loudest = std::max(loudest, std::fabs(band[i]));
  for (std::size_t i = at(cue_start - 0.05); i < at(cue_start + 0.15); ++i) {
    if (std::fabs(band[i]) * 20.0f >= loudest) return static_cast<double>(i) / rate;
  }
  return -1.0;
}

// How far `moved` lies after `original` over the first 60 ms of a word (both at one rate): the
// shift at which the two agree best, looked for within 1.5 ms either way (less than half the
// period of the highest voice, so that a neighbouring pitch pulse is never taken for it).
double shift_between(const std::vector<float>& original, const std::vector<float>& moved, int rate, double from) {
  const auto begin = static_cast<std::ptrdiff_t>(from * rate);
  const auto length = static_cast<std::ptrdiff_t>(0.06 * rate), reach = static_cast<std::ptrdiff_t>(0.0015 * rate);
  double best = -1e300;
  std::ptrdiff_t best_lag = 0;
  for (std::ptrdiff_t lag = -reach; lag <= reach; ++lag) {
    double sum = 0.0, energy = 1e-30;
    for (std::ptrdiff_t i = begin; i < begin + length; ++i) {
      const auto j = i + lag;
      if (i < 0 || j < 0 || i >= static_cast<std::ptrdiff_t>(original.size()) ||
          j >= static_cast<std::ptrdiff_t>(moved.size()))
        continue;
      const double m = moved[static_cast<std::size_t>(j)];
      sum += static_cast<double>(original[static_cast<std::size_t>(i)]) * m;
      energy += m * m;
    }
    const double agreement = sum / std::sqrt(energy);
    if (agreement > best) {
      best = agreement;
      best_lag = lag;
    }
  }
  return static_cast<double>(best_lag) / rate;
}

TEST(VoiceRender, FinishedCuesStillStartWhereTheirVoiceBegins) {
  const auto data = std::filesystem::temp_directory_path() / ("yetan-voice-render-" + std::to_string(::getpid()));
  std::string prepared;
  ASSERT_TRUE(prepare_synth_data(data, installed_synth_data(), &prepared)) << prepared;
  EspeakSession session(data);
  const std::string line = "七年了。那天晚上的事，每个人都只说了一半。";
  for (const char* speaker : {"韩暮", "苏晴", "唐若衡（心声）", "郑绮"}) {
    SCOPED_TRACE(speaker);
    const auto setting = voice_for_speaker(speaker);
    VoiceClip raw;
    std::string error;
    ASSERT_TRUE(speak_line(session, line, setting, &raw, &error)) << error;
    ASSERT_EQ(raw.cues.size(), 3u);
    VoiceClip finished = raw;
    ASSERT_TRUE(finish_clip(finished, setting, &error)) << error;

    EXPECT_EQ(finished.sample_rate, AudioEngine::kSampleRate);
    EXPECT_NEAR(finished.duration(), raw.duration(), 0.001);
    ASSERT_EQ(finished.cues.size(), raw.cues.size());
    // The raw take at the finished rate, by the resampler whose timing is tested above.
    const auto raw_band = voice_band(raw.samples, raw.sample_rate);
    const auto finished_band = voice_band(finished.samples, finished.sample_rate);
    const auto raw_at_rate = *resample(raw_band, raw.sample_rate, finished.sample_rate);
    for (std::size_t k = 0; k < raw.cues.size(); ++k) {
      SCOPED_TRACE(raw.cues[k].text);
      const double start = raw.cues[k].start;
      EXPECT_EQ(finished.cues[k].start, start);
      // The cue starts as its voice begins, in the finished take as in the raw one ...
      EXPECT_NEAR(voice_onset(raw_band, raw.sample_rate, start), start, 0.012);
      EXPECT_NEAR(voice_onset(finished_band, finished.sample_rate, start), start, 0.012);
      // ... because finishing moved the voice by no more than a few samples.
      EXPECT_NEAR(shift_between(raw_at_rate, finished_band, finished.sample_rate, start - 0.01), 0.0, 0.0003);
    }
    const auto samples = to_float(finished.samples);
    EXPECT_LE(20.0 * std::log10(peak_of(samples)), -1.0);
    EXPECT_NEAR(*integrated_loudness(samples, finished.sample_rate), -20.0 + setting.gain_db, 0.5);
  }
  // A variant that is not in the data is an error, never the plain voice in its place.
  VoiceSetting missing = voice_for_speaker("韩暮");
  missing.voice = "cmn+yt_nobody";
  Speech speech;
  std::string error;
  EXPECT_FALSE(session.speak("好。", missing, &speech, &error));
  EXPECT_NE(error.find("yt_nobody"), std::string::npos) << error;
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace yt::voices
