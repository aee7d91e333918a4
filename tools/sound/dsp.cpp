/*
 * Computes filter coefficients from frequencies in hertz, runs signals through the filters sample
 * by sample and adds a room tail to stereo buffers. A filter carries its history from one sample
 * to the next, so one object serves one continuous signal; the in-place helpers therefore build a
 * fresh one per call. Reverb keeps its delay lines ringing between process calls in the same way,
 * and the loop and one-shot wrappers each construct their own.
 */
#include "tools/sound/dsp.h"

#include <algorithm>
#include <cmath>

namespace yt::sound {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void OnePole::set_cutoff(double cutoff_hz) {
  // The clamp keeps the exponent negative, so the coefficient stays between 0 and 1 and the state
  // moves towards the input without overshooting. At 48 kHz a 1000 Hz cutoff gives about 0.123.
  coefficient_ = static_cast<float>(1.0 - std::exp(-2.0 * kPi * std::clamp(cutoff_hz, 1.0, 20000.0) / kSampleRate));
}

Biquad Biquad::lowpass(double cutoff_hz, double q) {
  Biquad f;
  const double w = 2.0 * kPi * cutoff_hz / kSampleRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  const double a0 = 1.0 + alpha;
  // Dividing by a0 here spares process a division per sample. The three b terms add up to 1 + a1 +
  // a2, so a constant signal passes at unit gain.
  f.b0_ = (1.0 - c) / 2.0 / a0;
  f.b1_ = (1.0 - c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2.0 * c / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

Biquad Biquad::highpass(double cutoff_hz, double q) {
  Biquad f;
  const double w = 2.0 * kPi * cutoff_hz / kSampleRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  const double a0 = 1.0 + alpha;
  // These b terms sum to zero, which removes any constant offset from the signal.
  f.b0_ = (1.0 + c) / 2.0 / a0;
  f.b1_ = -(1.0 + c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2.0 * c / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

Biquad Biquad::bandpass(double centre_hz, double q) {
  Biquad f;
  const double w = 2.0 * kPi * centre_hz / kSampleRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  const double a0 = 1.0 + alpha;
  // With alpha on top the gain at the centre is 1 whatever q is, so a higher q narrows the band
  // without raising its peak.
  f.b0_ = alpha / a0;
  f.b1_ = 0.0;
  f.b2_ = -alpha / a0;
  f.a1_ = -2.0 * c / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

float Biquad::process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older value has to move first, or both history slots would hold the same sample.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

void lowpass_in_place(std::vector<float>& signal, double cutoff_hz) {
  auto f = Biquad::lowpass(cutoff_hz);
  for (auto& s : signal) s = f.process(s);
}

void highpass_in_place(std::vector<float>& signal, double cutoff_hz) {
  auto f = Biquad::highpass(cutoff_hz);
  for (auto& s : signal) s = f.process(s);
}

void bandpass_in_place(std::vector<float>& signal, double centre_hz, double q) {
  auto f = Biquad::bandpass(centre_hz, q);
  for (auto& s : signal) s = f.process(s);
}

Reverb::Reverb(const ReverbSettings& settings) : settings_(settings) {
  // Mutually prime delay lengths (in frames at 48 kHz) give a dense, even tail.
  static constexpr std::array<std::size_t, 8> kCombs = {1215, 1293, 1390, 1476, 1548, 1623, 1695, 1760};
  static constexpr std::array<std::size_t, 4> kAllPasses = {605, 480, 371, 245};
  // The right lines are 25 frames longer, so the two tails differ although both channels are fed
  // the same mono input.
  constexpr std::size_t kSpread = 25;
  for (std::size_t i = 0; i < kCombs.size(); ++i) {
    combs_left_[i].line.assign(kCombs[i], 0.0f);
    combs_right_[i].line.assign(kCombs[i] + kSpread, 0.0f);
  }
  for (std::size_t i = 0; i < kAllPasses.size(); ++i) {
    allpasses_left_[i].line.assign(kAllPasses[i], 0.0f);
    allpasses_right_[i].line.assign(kAllPasses[i] + kSpread, 0.0f);
  }
}

float Reverb::comb(Comb& c, float x) {
  // Reading before writing makes the delay exactly the length of the line.
  const float out = c.line[c.at];
  const auto damping = static_cast<float>(settings_.damping * 0.4);
  c.store = out * (1.0f - damping) + c.store * damping;
  // Even at room 1 the feedback is 0.98, so the tail dies out; the default 0.78 gives about 0.918.
  const auto feedback = static_cast<float>(0.7 + settings_.room * 0.28);
  c.line[c.at] = x + c.store * feedback;
  c.at = (c.at + 1) % c.line.size();
  return out;
}

float Reverb::allpass(AllPass& a, float x) {
  const float delayed = a.line[a.at];
  const float out = delayed - x;
  a.line[a.at] = x + delayed * 0.5f;
  a.at = (a.at + 1) % a.line.size();
  return out;
}

void Reverb::process(Stereo& buffer) {
  const auto wet = static_cast<float>(settings_.wet);
  const auto dry = static_cast<float>(settings_.dry);
  // Width 1 gives shares of 1 and 0, keeping the tails apart; width 0 gives 0.5 and 0.5, the same
  // tail on both sides.
  const auto wet_same = wet * static_cast<float>(0.5 + settings_.width / 2.0);
  const auto wet_cross = wet * static_cast<float>(0.5 - settings_.width / 2.0);
  for (std::size_t i = 0; i < buffer.frames(); ++i) {
    const float input = (buffer.left[i] + buffer.right[i]) * 0.015f;
    float left = 0.0f, right = 0.0f;
    for (auto& c : combs_left_) left += comb(c, input);
    for (auto& c : combs_right_) right += comb(c, input);
    for (auto& a : allpasses_left_) left = allpass(a, left);
    for (auto& a : allpasses_right_) right = allpass(a, right);
    const float l = buffer.left[i], r = buffer.right[i];
    buffer.left[i] = l * dry + left * wet_same + right * wet_cross;
    buffer.right[i] = r * dry + right * wet_same + left * wet_cross;
  }
}

void reverb_loop(Stereo& loop, const ReverbSettings& settings) {
  const std::size_t n = loop.frames();
  if (n == 0) return;
  Stereo thrice(n * 3);
  for (int pass = 0; pass < 3; ++pass) mix(thrice, loop, n * static_cast<std::size_t>(pass), 1.0f);
  Reverb(settings).process(thrice);
  // For a 10 second loop this keeps seconds 20 to 30, so the length is unchanged.
  std::copy(thrice.left.begin() + static_cast<std::ptrdiff_t>(2 * n), thrice.left.end(), loop.left.begin());
  std::copy(thrice.right.begin() + static_cast<std::ptrdiff_t>(2 * n), thrice.right.end(), loop.right.begin());
}

void reverb_one_shot(Stereo& sound, const ReverbSettings& settings, double tail_seconds) {
  // The reverb writes only into existing frames, so the buffer has to grow before processing or
  // the decay would be cut off.
  sound.resize(sound.frames() + seconds_to_frames(tail_seconds));
  Reverb(settings).process(sound);
}

}  // namespace yt::sound
