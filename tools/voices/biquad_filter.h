#pragma once
// Second-order filters for finishing recordings, run either as they come (nothing can sound
// before its cause) or forward and then backward (no delay at any frequency), so that a word
// starts where it started before.
#include <vector>

namespace yt::voices {

// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]
struct Biquad {
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// The usual analogue prototypes mapped with the bilinear transform (frequency prewarped at the
// corner). `q` of 0.7071 gives the flattest pass band; shelves have a slope of one.
Biquad high_pass(double sample_rate, double corner_hz, double q = 0.7071);
Biquad low_pass(double sample_rate, double corner_hz, double q = 0.7071);
Biquad peaking(double sample_rate, double centre_hz, double q, double gain_db);
Biquad high_shelf(double sample_rate, double corner_hz, double gain_db);

// The filter's gain at one frequency, as a ratio (not dB).
double magnitude_at(const Biquad& filter, double sample_rate, double hz);

// Runs the filters in turn, forward only: the response never comes before the sound. Above a
// high pass's corner the delay is a fraction of a millisecond.
void filter_forward(std::vector<float>& samples, const std::vector<Biquad>& chain);

// Runs the filters in turn forward, then backward. The result has no phase shift at any
// frequency and the squared magnitude of the chain, so design each stage with half the dB
// (or the corner where a doubled slope is wanted). The buffer is extended with silence on
// both sides while filtering, so the ringing at its ends is not folded back.
void filter_zero_phase(std::vector<float>& samples, const std::vector<Biquad>& chain, std::size_t pad_samples);

}  // namespace yt::voices
