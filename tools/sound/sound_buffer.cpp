/*
 * Stereo arithmetic on two float channels: sounds are summed in at frame offsets, a loop's
 * overhang is folded onto its head, and the result is levelled and turned into interleaved 16-bit
 * samples. Values may pass 1.0 while mixing, because clipping happens only in to_int16. The frame
 * count is read from the left channel, so the code relies on both channels having the same length.
 * Fold a loop before normalising it, since folding adds samples together and can raise the peak.
 */
#include "tools/sound/sound_buffer.h"

#include <algorithm>
#include <cmath>

namespace yt::sound {

std::size_t seconds_to_frames(double seconds) {
  return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

double db_to_gain(double db) { return std::pow(10.0, db / 20.0); }
double gain_to_db(double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0; }

void mix_mono(Stereo& into, const std::vector<float>& signal, std::size_t at, float gain, float pan) {
  if (into.frames() < at + signal.size()) into.resize(at + signal.size());
  // Maps pan -1..1 to an angle of 0..pi/2. At the centre both gains are cos(pi/4) = 0.707, and
  // their squares add up to 1 at every position.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * 3.14159265358979323846;
  const auto left_gain = static_cast<float>(gain * std::cos(angle));
  const auto right_gain = static_cast<float>(gain * std::sin(angle));
  for (std::size_t i = 0; i < signal.size(); ++i) {
    into.left[at + i] += signal[i] * left_gain;
    into.right[at + i] += signal[i] * right_gain;
  }
}

void mix(Stereo& into, const Stereo& signal, std::size_t at, float gain) {
  if (into.frames() < at + signal.frames()) into.resize(at + signal.frames());
  for (std::size_t i = 0; i < signal.frames(); ++i) {
    into.left[at + i] += signal.left[i] * gain;
    into.right[at + i] += signal.right[i] * gain;
  }
}

void wrap_tail(Stereo& buffer, std::size_t loop_frames) {
  if (loop_frames == 0) return;
  if (buffer.frames() < loop_frames) buffer.resize(loop_frames);
  // With a loop of 100 frames, frame 250 lands on frame 50, so a tail longer than the loop wraps
  // more than once. Frames being read lie past those being written, so nothing is counted twice.
  for (std::size_t i = loop_frames; i < buffer.frames(); ++i) {
    buffer.left[i % loop_frames] += buffer.left[i];
    buffer.right[i % loop_frames] += buffer.right[i];
  }
  buffer.resize(loop_frames);
}

void normalize_peak(Stereo& buffer, double peak_dbfs) {
  const double peak = peak_of(buffer);
  if (peak <= 0.0) return;
  // One gain for both channels keeps the stereo balance. A target of -6 dBFS is about 0.501, so a
  // peak of 0.25 gives a gain of about 2.
  const auto gain = static_cast<float>(db_to_gain(peak_dbfs) / peak);
  for (auto& s : buffer.left) s *= gain;
  for (auto& s : buffer.right) s *= gain;
}

void fade_ends(Stereo& buffer, std::size_t fade_in, std::size_t fade_out) {
  const std::size_t n = buffer.frames();
  fade_in = std::min(fade_in, n);
  fade_out = std::min(fade_out, n);
  for (std::size_t i = 0; i < fade_in; ++i) {
    // A fade of 4 frames scales by 0, 0.25, 0.5, 0.75; the outermost frame is silent at either
    // end. Where the two fades overlap, both factors apply.
    const auto k = static_cast<float>(i) / static_cast<float>(fade_in);
    buffer.left[i] *= k;
    buffer.right[i] *= k;
  }
  for (std::size_t i = 0; i < fade_out; ++i) {
    const auto k = static_cast<float>(i) / static_cast<float>(fade_out);
    buffer.left[n - 1 - i] *= k;
    buffer.right[n - 1 - i] *= k;
  }
}

double peak_of(const Stereo& buffer) {
  double peak = 0.0;
  for (float s : buffer.left) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  for (float s : buffer.right) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

double rms_of(const Stereo& buffer) {
  if (buffer.frames() == 0) return 0.0;
  double sum = 0.0;
  for (float s : buffer.left) sum += static_cast<double>(s) * s;
  for (float s : buffer.right) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / (2.0 * static_cast<double>(buffer.frames())));
}

std::vector<std::int16_t> to_int16(const Stereo& buffer) {
  std::vector<std::int16_t> out;
  out.reserve(buffer.frames() * 2);
  auto convert = [](float s) {
    const double scaled = std::round(static_cast<double>(s) * 32767.0);
    // Clamped before the cast, because converting an out-of-range double to int16 is undefined.
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
  };
  for (std::size_t i = 0; i < buffer.frames(); ++i) {
    out.push_back(convert(buffer.left[i]));
    out.push_back(convert(buffer.right[i]));
  }
  return out;
}

}  // namespace yt::sound
