#include "tools/voices/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace yt::voices {
namespace {

struct LoudnessMeterDeleter {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using LoudnessMeter = std::unique_ptr<ebur128_state, LoudnessMeterDeleter>;

// The smallest of `values` within `radius` of each index, in one pass.
std::vector<float> running_minimum(const std::vector<float>& values, std::size_t radius) {
  std::vector<float> out(values.size());
  std::deque<std::size_t> window;  // indices whose values increase from front to back
  const std::size_t n = values.size();
  std::size_t next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (; next < n && next <= i + radius; ++next) {
      while (!window.empty() && values[window.back()] >= values[next]) window.pop_back();
      window.push_back(next);
    }
    while (window.front() + radius < i) window.pop_front();
    out[i] = values[window.front()];
  }
  return out;
}

// The mean of `values` within `radius` of each index (the edges average what there is).
std::vector<float> running_mean(const std::vector<float>& values, std::size_t radius) {
  std::vector<double> prefix(values.size() + 1, 0.0);
  for (std::size_t i = 0; i < values.size(); ++i) prefix[i + 1] = prefix[i] + values[i];
  std::vector<float> out(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t from = i > radius ? i - radius : 0;
    const std::size_t to = std::min(values.size(), i + radius + 1);
    out[i] = static_cast<float>((prefix[to] - prefix[from]) / static_cast<double>(to - from));
  }
  return out;
}

}  // namespace

std::optional<double> integrated_loudness(const std::vector<float>& samples, int sample_rate) {
  if (samples.empty() || sample_rate <= 0) return std::nullopt;
  LoudnessMeter meter(ebur128_init(1, static_cast<unsigned long>(sample_rate), EBUR128_MODE_I));
  if (!meter) return std::nullopt;
  const auto least = static_cast<std::size_t>(0.4 * sample_rate);
  std::size_t fed = 0;
  do {
    if (ebur128_add_frames_float(meter.get(), samples.data(), samples.size()) != EBUR128_SUCCESS) return std::nullopt;
    fed += samples.size();
  } while (fed < least);
  double lufs = 0.0;
  if (ebur128_loudness_global(meter.get(), &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs)) return std::nullopt;
  return lufs;
}

void limit_peaks(std::vector<float>& samples, float ceiling, std::size_t smoothing) {
  if (samples.empty() || ceiling <= 0.0f) return;
  std::vector<float> allowed(samples.size());
  bool any = false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float magnitude = std::fabs(samples[i]);
    allowed[i] = magnitude > ceiling ? ceiling / magnitude : 1.0f;
    any = any || magnitude > ceiling;
  }
  if (!any) return;
  // Every gain that the two means below blend into index i comes from within 2 * smoothing of
  // it, and each is the least allowed within 2 * smoothing of itself, which includes i: the
  // smooth gain never exceeds what index i allows.
  const auto gain = running_mean(running_mean(running_minimum(allowed, 2 * smoothing), smoothing), smoothing);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = std::clamp(samples[i] * std::min(gain[i], allowed[i]), -ceiling, ceiling);
  }
}

float peak_of(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (const float sample : samples) peak = std::max(peak, std::fabs(sample));
  return peak;
}

}  // namespace yt::voices
