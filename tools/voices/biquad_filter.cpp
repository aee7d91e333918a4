/*
 * Computes second-order filter coefficients and runs chains of them over float samples in place.
 * The design functions share one corner calculation and scale their result so that the leading
 * feedback coefficient is 1, which the run loop and magnitude_at both assume. A chain runs stage
 * by stage over the whole buffer, either once forward or forward and backward on a padded copy.
 * Filter memory starts at zero on each run, so a recording split over several calls is not
 * filtered as one continuous sound.
 */
#include "tools/voices/biquad_filter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace yt::voices {
namespace {

struct Corner {
  double cos_w = 1.0, alpha = 0.0;
};

Corner corner(double sample_rate, double hz, double q) {
  // At 22050 Hz the corner stops at 10804.5 Hz. At exactly half the rate sin(w) would be zero and
  // the filter would lose its damping; the floor on q likewise prevents a division by zero.
  const double nyquist_safe = std::clamp(hz, 1.0, 0.49 * sample_rate);
  const double w = 2.0 * std::numbers::pi * nyquist_safe / sample_rate;
  return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05))};
}

Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

void run_forward(std::vector<float>& samples, const Biquad& f) {
  // Transposed direct form II in double: no build-up of rounding in long quiet stretches.
  double z1 = 0.0, z2 = 0.0;
  for (auto& sample : samples) {
    const double x = sample;
    const double y = f.b0 * x + z1;
    // z1 needs the z2 of the previous sample, so these two updates must stay in this order.
    z1 = f.b1 * x - f.a1 * y + z2;
    z2 = f.b2 * x - f.a2 * y;
    sample = static_cast<float>(y);
  }
}

}  // namespace

Biquad high_pass(double sample_rate, double corner_hz, double q) {
  const auto c = corner(sample_rate, corner_hz, q);
  // The three feedforward terms add up to zero, so a constant offset is removed entirely.
  return normalised((1.0 + c.cos_w) / 2.0, -(1.0 + c.cos_w), (1.0 + c.cos_w) / 2.0, 1.0 + c.alpha, -2.0 * c.cos_w,
                    1.0 - c.alpha);
}

Biquad low_pass(double sample_rate, double corner_hz, double q) {
  const auto c = corner(sample_rate, corner_hz, q);
  // Feedforward and feedback terms both add up to 2 - 2 cos w, so a constant level passes with a
  // gain of 1.
  return normalised((1.0 - c.cos_w) / 2.0, 1.0 - c.cos_w, (1.0 - c.cos_w) / 2.0, 1.0 + c.alpha, -2.0 * c.cos_w,
                    1.0 - c.alpha);
}

Biquad peaking(double sample_rate, double centre_hz, double q, double gain_db) {
  const auto c = corner(sample_rate, centre_hz, q);
  // The square root of the wanted gain, as it enters once above and once below the fraction. For
  // +6 dB, a is about 1.413 and the gain at the centre is a * a, about 1.995; at 0 dB the two
  // halves cancel and the sound is unchanged.
  const double a = std::pow(10.0, gain_db / 40.0);
  return normalised(1.0 + c.alpha * a, -2.0 * c.cos_w, 1.0 - c.alpha * a, 1.0 + c.alpha / a, -2.0 * c.cos_w,
                    1.0 - c.alpha / a);
}

Biquad high_shelf(double sample_rate, double corner_hz, double gain_db) {
  const double a = std::pow(10.0, gain_db / 40.0);
  // A shelf slope of one: the steepest that does not overshoot on either side of the corner.
  const auto c = corner(sample_rate, corner_hz, std::numbers::sqrt2 / 2.0);
  const double root = 2.0 * std::sqrt(a) * c.alpha;
  return normalised(a * ((a + 1.0) + (a - 1.0) * c.cos_w + root), -2.0 * a * ((a - 1.0) + (a + 1.0) * c.cos_w),
                    a * ((a + 1.0) + (a - 1.0) * c.cos_w - root), (a + 1.0) - (a - 1.0) * c.cos_w + root,
                    2.0 * ((a - 1.0) - (a + 1.0) * c.cos_w), (a + 1.0) - (a - 1.0) * c.cos_w - root);
}

double magnitude_at(const Biquad& f, double sample_rate, double hz) {
  // Evaluates the transfer function on the unit circle. For a chain, multiply the results of its
  // stages.
  const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / sample_rate);
  const std::complex<double> z2 = z1 * z1;
  return std::abs((f.b0 + f.b1 * z1 + f.b2 * z2) / (1.0 + f.a1 * z1 + f.a2 * z2));
}

void filter_forward(std::vector<float>& samples, const std::vector<Biquad>& chain) {
  for (const auto& stage : chain) run_forward(samples, stage);
}

void filter_zero_phase(std::vector<float>& samples, const std::vector<Biquad>& chain, std::size_t pad_samples) {
  if (samples.empty() || chain.empty()) return;
  // With 100 pad samples, 1000 samples become 1200, and positions 100 to 1099 are copied back. The
  // pad at the end holds the ringing of the forward pass, which the backward pass needs to undo
  // the delay; the one in front gives the backward pass room to ring out.
  std::vector<float> work(pad_samples, 0.0f);
  work.insert(work.end(), samples.begin(), samples.end());
  work.resize(work.size() + pad_samples, 0.0f);
  for (const auto& stage : chain) run_forward(work, stage);
  std::reverse(work.begin(), work.end());
  for (const auto& stage : chain) run_forward(work, stage);
  std::reverse(work.begin(), work.end());
  std::copy(work.begin() + static_cast<std::ptrdiff_t>(pad_samples),
            work.begin() + static_cast<std::ptrdiff_t>(pad_samples + samples.size()), samples.begin());
}

}  // namespace yt::voices
