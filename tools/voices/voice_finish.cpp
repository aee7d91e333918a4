#include "tools/voices/voice_finish.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/voices/biquad_filter.h"
#include "tools/voices/loudness.h"
#include "tools/voices/resample.h"

namespace yt::voices {
namespace {

constexpr double kFullScale = 32768.0;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

double from_db(double db) { return std::pow(10.0, db / 20.0); }

// The rumble cut runs forward only: run backward too, it would spread each word's lowest notes
// a few milliseconds ahead of the word. Its delay above the voice's lowest pitch is well under
// a millisecond.
std::vector<Biquad> rumble_cut(const VoiceFinish& tone, double rate) {
  if (tone.high_pass_hz <= 0.0) return {};
  return {high_pass(rate, tone.high_pass_hz)};
}

// The tone stages run twice (forward and backward): peaks and shelves get half their gain, and
// the two passes of the low pass meet at -6 dB on its corner.
std::vector<Biquad> tone_chain(const VoiceFinish& tone, double rate) {
  std::vector<Biquad> chain;
  if (tone.presence_db != 0.0) chain.push_back(peaking(rate, tone.presence_hz, 0.8, tone.presence_db / 2.0));
  if (tone.shelf_db != 0.0) chain.push_back(high_shelf(rate, tone.shelf_hz, tone.shelf_db / 2.0));
  if (tone.low_pass_hz > 0.0 && tone.low_pass_hz < 0.49 * rate) chain.push_back(low_pass(rate, tone.low_pass_hz));
  return chain;
}

void scale(std::vector<float>& samples, double gain) {
  for (auto& sample : samples) sample = static_cast<float>(sample * gain);
}

float ceiling_of(const FinishTarget& target) { return static_cast<float>(from_db(target.ceiling_dbfs)); }
std::size_t limiter_smoothing(int rate) { return static_cast<std::size_t>(0.0025 * rate); }

// Brings the line to the target loudness and keeps its peaks under the ceiling. Limiting takes
// a little loudness away, so the gain is measured again and the peaks limited again.
void level_to(std::vector<float>& samples, int rate, const FinishTarget& target) {
  const auto ceiling = ceiling_of(target);
  const auto smoothing = limiter_smoothing(rate);
  for (int round = 0; round < 3; ++round) {
    const auto loudness = integrated_loudness(samples, rate);
    if (!loudness) break;
    const double correction = target.loudness_lufs - *loudness;
    if (round > 0 && std::fabs(correction) < 0.05) break;
    scale(samples, from_db(correction));
    limit_peaks(samples, ceiling, smoothing);
  }
  limit_peaks(samples, ceiling, smoothing);  // also when the line could not be measured
}

}  // namespace

std::string VoiceFinish::describe() const {
  return "hp=" + number(high_pass_hz) + "|presence=" + number(presence_hz) + "/" + number(presence_db) +
         "|shelf=" + number(shelf_hz) + "/" + number(shelf_db) + "|lp=" + number(low_pass_hz);
}

bool finish_recording(const Pcm& raw, int raw_rate, const VoiceFinish& tone, const FinishTarget& target, Pcm* out,
                      std::string* error) {
  out->clear();
  if (raw_rate <= 0 || target.sample_rate <= 0) {
    if (error) *error = "cannot finish a recording at " + std::to_string(raw_rate) + " Hz for " +
                        std::to_string(target.sample_rate) + " Hz";
    return false;
  }
  std::vector<float> samples(raw.size());
  std::transform(raw.begin(), raw.end(), samples.begin(),
                 [](std::int16_t sample) { return static_cast<float>(sample / kFullScale); });

  // Tone, loudness and peaks are set at the synthesiser's rate: the same result on fewer
  // samples. Resampling then changes the loudness by nothing and the peaks between samples by
  // a fraction of a dB, which a last pass of the limiter at the game's rate takes off.
  filter_forward(samples, rumble_cut(tone, raw_rate));
  filter_zero_phase(samples, tone_chain(tone, raw_rate), static_cast<std::size_t>(0.05 * raw_rate));
  level_to(samples, raw_rate, target);
  auto resampled = resample(samples, raw_rate, target.sample_rate);
  if (!resampled) {
    if (error) *error = "cannot resample from " + std::to_string(raw_rate) + " Hz to " +
                        std::to_string(target.sample_rate) + " Hz";
    return false;
  }
  samples = std::move(*resampled);
  limit_peaks(samples, ceiling_of(target), limiter_smoothing(target.sample_rate));

  out->resize(samples.size());
  std::transform(samples.begin(), samples.end(), out->begin(), [](float sample) {
    return static_cast<std::int16_t>(std::clamp(std::lround(sample * kFullScale), -32768L, 32767L));
  });
  return true;
}

}  // namespace yt::voices
