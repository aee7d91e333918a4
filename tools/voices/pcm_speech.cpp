/*
 * Cuts 16-bit samples into windows of 5 ms and calls each one voice or quiet by comparing its RMS
 * with one fixed floor. The speech span, the pause length and the voiced loudness all rest on that
 * same test and the same window grid, counted from sample 0, so they agree on what is silence.
 * Spans and pauses are therefore found in window steps but returned in samples. The peak and the
 * fades work on single samples instead.
 */
#include "tools/voices/pcm_speech.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace yt::voices {
namespace {

constexpr double kVoiceFloor = 150.0;  // window RMS below this is silence (of 32767)

// A rate of 22050 gives 110 samples. The floor of 1 matters for rates under 200, where a window of
// 0 would stop the loops from advancing and divide by zero.
std::size_t window_size(int sample_rate) { return std::max<std::size_t>(1, static_cast<std::size_t>(sample_rate / 200)); }

double window_rms(const Pcm& samples, std::size_t begin, std::size_t end) {
  if (end <= begin) return 0.0;
  double sum = 0.0;
  for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(end - begin));
}

std::vector<bool> voiced_windows(const Pcm& samples, int sample_rate) {
  const std::size_t window = window_size(sample_rate);
  std::vector<bool> voiced;
  for (std::size_t at = 0; at < samples.size(); at += window) {
    // The last window may be cut short; its RMS divides by its real length, so the same floor
    // still applies.
    voiced.push_back(window_rms(samples, at, std::min(samples.size(), at + window)) >= kVoiceFloor);
  }
  return voiced;
}

}  // namespace

SampleSpan find_speech(const Pcm& samples, int sample_rate) {
  const auto voiced = voiced_windows(samples, sample_rate);
  const std::size_t window = window_size(sample_rate);
  const auto first = std::find(voiced.begin(), voiced.end(), true);
  if (first == voiced.end()) return {};
  const auto last = std::find(voiced.rbegin(), voiced.rend(), true);
  const auto first_index = static_cast<std::size_t>(first - voiced.begin());
  // The reverse search counts from the back: with 10 windows and the last voice in window 7, it
  // has moved 2, and 10 - 1 - 2 = 7.
  const auto last_index = voiced.size() - 1 - static_cast<std::size_t>(last - voiced.rbegin());
  return {first_index * window, std::min(samples.size(), (last_index + 1) * window)};
}

std::size_t longest_pause_near(const Pcm& samples, int sample_rate, std::size_t from, std::size_t to) {
  const auto voiced = voiced_windows(samples, sample_rate);
  const std::size_t window = window_size(sample_rate);
  const std::size_t first = from / window;
  // Rounds up so that a window `to` only partly covers is still looked at: with windows of 110 and
  // `to` 250, (250 + 109) / 110 = 3, so windows 0 to 2.
  const std::size_t last = std::min(voiced.size(), (to + window - 1) / window);
  std::size_t best = 0;
  for (std::size_t i = first; i < last; ++i) {
    if (voiced[i]) continue;
    // Grow the quiet run both ways beyond the window: the pause may straddle its edges.
    std::size_t begin = i;
    while (begin > 0 && !voiced[begin - 1]) --begin;
    std::size_t end = i;
    while (end < voiced.size() && !voiced[end]) ++end;
    best = std::max(best, end - begin);
    // The window at `end` is voiced or past the last, so the loop's increment may skip it, and no
    // run is measured twice.
    i = end;
  }
  return best * window;
}

double voiced_rms(const Pcm& samples, int sample_rate) {
  const std::size_t window = window_size(sample_rate);
  double sum = 0.0;
  std::size_t count = 0;
  for (std::size_t at = 0; at < samples.size(); at += window) {
    const std::size_t end = std::min(samples.size(), at + window);
    if (window_rms(samples, at, end) < kVoiceFloor) continue;
    for (std::size_t i = at; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    // Counts samples, not windows, so a short last window weighs only as much as it holds.
    count += end - at;
  }
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

int peak_magnitude(const Pcm& samples) {
  int peak = 0;
  // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
  for (auto sample : samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  return peak;
}

void fade_edges(Pcm& samples, std::size_t fade_samples) {
  // At most half the samples, so the two fades never overlap; a single sample is left as it is.
  const std::size_t fade = std::min(fade_samples, samples.size() / 2);
  for (std::size_t i = 0; i < fade; ++i) {
    // With a fade of 4 the gains are 0, 0.25, 0.5 and 0.75 from each end inwards, so the outermost
    // samples become 0.
    const double k = static_cast<double>(i) / static_cast<double>(fade);
    samples[i] = static_cast<std::int16_t>(std::lround(samples[i] * k));
    auto& tail = samples[samples.size() - 1 - i];
    tail = static_cast<std::int16_t>(std::lround(tail * k));
  }
}

}  // namespace yt::voices
