// Finishing a synthesised recording: the filters shape the tone without moving anything in
// time, the resampler keeps every sound where it was, the loudness comes out even and no peak
// passes the ceiling.
#include "tools/voices/voice_finish.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/voices/biquad_filter.h"
#include "tools/voices/loudness.h"
#include "tools/voices/resample.h"

namespace yt::voices {
namespace {

constexpr int kSynthRate = 22050;
constexpr int kGameRate = 48000;

double db(double ratio) { return 20.0 * std::log10(ratio); }

std::vector<float> sine(double hz, double seconds, int rate, double amplitude) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  }
  return out;
}

double rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// A buzzing vowel as a formant synthesiser makes it: sharp pulses at the voice's pitch, each
// ringing at two resonances, so that it has a high crest and a bright top.
void add_vowel(Pcm& pcm, std::size_t at, double seconds, double pitch_hz, double level) {
  const auto length = static_cast<std::size_t>(seconds * kSynthRate);
  if (pcm.size() < at + length) pcm.resize(at + length, 0);
  const auto period = static_cast<std::size_t>(kSynthRate / pitch_hz);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i % period) / kSynthRate;
    const double ring = std::exp(-t * 900.0) * std::sin(2 * std::numbers::pi * 700.0 * t) +
                        0.6 * std::exp(-t * 1500.0) * std::sin(2 * std::numbers::pi * 6500.0 * t);
    pcm[at + i] = static_cast<std::int16_t>(std::lround(std::clamp(level * ring, -1.0, 1.0) * 32767.0));
  }
}

std::size_t first_above(const Pcm& pcm, std::size_t from, int threshold) {
  for (std::size_t i = from; i < pcm.size(); ++i) {
    if (std::abs(static_cast<int>(pcm[i])) > threshold) return i;
  }
  return pcm.size();
}

std::vector<float> to_float(const Pcm& pcm) {
  std::vector<float> out(pcm.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<float>(pcm[i] / 32768.0);
  return out;
}

// Energy above 6 kHz against the band that carries the words, in dB: a measure of the buzzing
// top, from the mean power of a 4-point difference and a smoothing (cheap, no transform).
double top_against_body(const std::vector<float>& samples, int rate) {
  auto top = samples, body = samples;
  filter_zero_phase(top, {high_pass(rate, 6000.0), high_pass(rate, 6000.0)}, 0);
  filter_zero_phase(body, {high_pass(rate, 200.0), low_pass(rate, 4000.0), low_pass(rate, 4000.0)}, 0);
  return db(rms(top, 0, top.size()) / rms(body, 0, body.size()));
}

struct ResponseCase {
  const char* name;
  Biquad filter;
  double hz;
  double expected_db;
};

TEST(VoiceFilters, EachDesignHasItsGainWhereItIsMeant) {
  const double r = kSynthRate;
  const ResponseCase cases[] = {
      {"high pass: corner", high_pass(r, 80.0), 80.0, -3.01},
      {"high pass: far below", high_pass(r, 80.0), 20.0, -24.1},
      {"high pass: voice untouched", high_pass(r, 80.0), 1000.0, 0.0},
      {"low pass: corner", low_pass(r, 8500.0), 8500.0, -3.01},
      {"low pass: voice untouched", low_pass(r, 8500.0), 500.0, 0.0},
      {"peak: centre", peaking(r, 2500.0, 0.8, 1.5), 2500.0, 1.5},
      {"peak: far away", peaking(r, 2500.0, 0.8, 1.5), 100.0, 0.0},
      {"shelf: top", high_shelf(r, 4500.0, -3.0), 10500.0, -3.0},
      {"shelf: corner halfway", high_shelf(r, 4500.0, -3.0), 4500.0, -1.5},
      {"shelf: voice untouched", high_shelf(r, 4500.0, -3.0), 300.0, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(db(magnitude_at(c.filter, r, c.hz)), c.expected_db, 0.15) << c.name;
  }
}

TEST(VoiceFilters, ForwardAndBackwardMovesNothingInTime) {
  const std::vector<Biquad> chain = {high_pass(kSynthRate, 80.0), peaking(kSynthRate, 2500.0, 0.8, 2.0),
                                     high_shelf(kSynthRate, 4500.0, -3.0), low_pass(kSynthRate, 8500.0)};
  // An impulse comes out symmetric about where it was: no delay at any frequency.
  std::vector<float> impulse(4001, 0.0f);
  impulse[2000] = 1.0f;
  filter_zero_phase(impulse, chain, 2000);
  std::size_t loudest = 0;
  for (std::size_t i = 0; i < impulse.size(); ++i) {
    if (std::fabs(impulse[i]) > std::fabs(impulse[loudest])) loudest = i;
  }
  EXPECT_EQ(loudest, 2000u);
  for (std::size_t k = 1; k < 2000; k += 37) EXPECT_NEAR(impulse[2000 + k], impulse[2000 - k], 1e-6) << k;

  // A steady tone has the squared gain of the chain: each stage works twice.
  auto tone = sine(10000.0, 0.5, kSynthRate, 0.5);
  filter_zero_phase(tone, chain, 2000);
  double expected = 0.0;
  for (const auto& stage : chain) expected += 2.0 * db(magnitude_at(stage, kSynthRate, 10000.0));
  EXPECT_NEAR(db(rms(tone, 2000, 9000) / (0.5 / std::numbers::sqrt2)), expected, 0.1);
}

TEST(VoiceResampler, SoundsStayWhereTheyWereAndAsLoud) {
  std::vector<float> click(22050, 0.0f);
  click[11025] = 1.0f;  // 0.5 s in
  const auto out = resample(click, kSynthRate, kGameRate);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->size(), 48000u);
  std::size_t loudest = 0;
  for (std::size_t i = 0; i < out->size(); ++i) {
    if (std::fabs((*out)[i]) > std::fabs((*out)[loudest])) loudest = i;
  }
  EXPECT_NEAR(static_cast<double>(loudest), 24000.0, 1.0);

  const auto tone = resample(sine(1000.0, 1.0, kSynthRate, 0.5), kSynthRate, kGameRate);
  ASSERT_TRUE(tone);
  EXPECT_NEAR(db(rms(*tone, 4800, 43200) / (0.5 / std::numbers::sqrt2)), 0.0, 0.05);
  // An odd length still lasts as long, to the nearest sample.
  EXPECT_EQ(resample(std::vector<float>(1001, 0.1f), kSynthRate, kGameRate)->size(), 2179u);
  EXPECT_FALSE(resample(click, 0, kGameRate));
}

TEST(VoiceLoudness, ASineMeasuresAsTheStandardSays) {
  // A full-scale 1 kHz sine reads -3.01 LUFS; every 6 dB less reads 6 LU less.
  EXPECT_NEAR(*integrated_loudness(sine(1000.0, 2.0, kGameRate, 1.0), kGameRate), -3.01, 0.1);
  EXPECT_NEAR(*integrated_loudness(sine(1000.0, 2.0, kGameRate, 0.5), kGameRate), -9.03, 0.1);
  // A line shorter than one block of the measure is measured all the same.
  EXPECT_NEAR(*integrated_loudness(sine(1000.0, 0.25, kGameRate, 0.5), kGameRate), -9.03, 0.2);
  EXPECT_FALSE(integrated_loudness(std::vector<float>(48000, 0.0f), kGameRate));
  EXPECT_FALSE(integrated_loudness({}, kGameRate));
}

TEST(VoiceLimiter, PeaksStayUnderTheCeilingAndTheRestIsUntouched) {
  auto samples = sine(200.0, 1.0, kGameRate, 0.3);
  for (std::size_t i = 24000; i < 24480; ++i) samples[i] *= 3.0f;  // 10 ms three times as loud
  const auto before = samples;
  limit_peaks(samples, 0.5f, 120);
  EXPECT_LE(peak_of(samples), 0.5f);
  // Far from the loud part nothing changes; near it the gain moves smoothly, never a clip.
  for (std::size_t i = 0; i < 23000; ++i) ASSERT_EQ(samples[i], before[i]) << i;
  for (std::size_t i = 26000; i < samples.size(); ++i) ASSERT_EQ(samples[i], before[i]) << i;
  double previous_gain = 1.0;
  std::size_t previous = 22999;
  for (std::size_t i = 23000; i < 26000; ++i) {
    if (std::fabs(before[i]) < 0.05f) continue;
    const double gain = samples[i] / before[i];
    EXPECT_LT(std::fabs(gain - previous_gain) / static_cast<double>(i - previous), 0.005) << i;
    previous_gain = gain;
    previous = i;
  }

  auto quiet = sine(200.0, 0.2, kGameRate, 0.3);
  const auto untouched = quiet;
  limit_peaks(quiet, 0.5f, 120);
  EXPECT_EQ(quiet, untouched);
}

// Three words at very different levels and pitches, with pauses between them.
struct Take {
  const char* name;
  double level;
  double pitch_hz;
};

class FinishedRecording : public ::testing::TestWithParam<Take> {
 protected:
  void SetUp() override {
    for (std::size_t k = 0; k < 3; ++k) {
      word_starts_.push_back(static_cast<std::size_t>((0.06 + 0.75 * static_cast<double>(k)) * kSynthRate));
      add_vowel(raw_, word_starts_.back(), 0.45, GetParam().pitch_hz * (1.0 + 0.1 * static_cast<double>(k)),
                GetParam().level * (k == 1 ? 0.4 : 1.0));
    }
    raw_.resize(raw_.size() + static_cast<std::size_t>(0.22 * kSynthRate), 0);
  }

  Pcm raw_;
  std::vector<std::size_t> word_starts_;
};

TEST_P(FinishedRecording, KeepsItsTimingAndComesOutAtTheTargetLoudness) {
  const VoiceFinish tone;
  FinishTarget target;
  target.loudness_lufs = -20.0;
  target.ceiling_dbfs = -1.5;
  Pcm finished;
  std::string error;
  ASSERT_TRUE(finish_recording(raw_, kSynthRate, tone, target, &finished, &error)) << error;

  const double ratio = static_cast<double>(kGameRate) / kSynthRate;
  EXPECT_NEAR(static_cast<double>(finished.size()), raw_.size() * ratio, 1.0);
  const auto samples = to_float(finished);
  EXPECT_NEAR(*integrated_loudness(samples, kGameRate), -20.0, 0.3);
  EXPECT_LE(db(peak_of(samples)), -1.5 + 0.01);
  EXPECT_LT(top_against_body(samples, kGameRate), top_against_body(to_float(raw_), kSynthRate) - 4.0);

  // Each word begins where it began: the first sample that stands out of the quiet before it
  // (a fortieth of the word's own peak) is within a millisecond of where it was.
  const auto onset = [](const Pcm& pcm, int rate, double word_start) {
    const auto from = static_cast<std::size_t>((word_start - 0.04) * rate);
    std::size_t peak = 0;
    for (std::size_t i = from; i < from + static_cast<std::size_t>(0.4 * rate); ++i)
      peak = std::max<std::size_t>(peak, static_cast<std::size_t>(std::abs(pcm[i])));
    return static_cast<double>(first_above(pcm, from, static_cast<int>(peak / 40))) / rate;
  };
  for (std::size_t k = 0; k < word_starts_.size(); ++k) {
    const double start = static_cast<double>(word_starts_[k]) / kSynthRate;
    EXPECT_NEAR(onset(finished, kGameRate, start), onset(raw_, kSynthRate, start), 0.001) << "word " << k;
  }
  // The middle of a pause is silent again.
  for (std::size_t i = 0; i < 200; ++i) {
    ASSERT_EQ(finished[static_cast<std::size_t>(0.65 * kGameRate) + i], 0) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Takes, FinishedRecording,
                         ::testing::Values(Take{"quiet_low", 0.05, 95.0}, Take{"loud_low", 0.95, 110.0},
                                           Take{"loud_high", 0.8, 230.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FinishedSilence, StaysSilentAndABadRateIsAnError) {
  Pcm finished;
  std::string error;
  ASSERT_TRUE(finish_recording(Pcm(22050, 0), kSynthRate, VoiceFinish{}, FinishTarget{}, &finished, &error));
  EXPECT_EQ(finished, Pcm(48000, 0));
  EXPECT_FALSE(finish_recording(Pcm(100, 5), 0, VoiceFinish{}, FinishTarget{}, &finished, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace yt::voices
