/*
 * Renders single notes and sound events into mono sample vectors by adding decaying sines, shaping
 * noise, modulating a phase or circulating a delay line. Each function works out its own length
 * from its arguments, fills the buffer at the shared sample rate and returns it; several finish
 * with a lowpass over the whole note. Those that take a RandomSource advance it, so the order of
 * their draws is part of the sound a seed produces.
 */
#include "tools/sound/instruments.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "tools/sound/dsp.h"
#include "tools/sound/sound_buffer.h"

namespace yt::sound {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A sine by rotation: one complex multiply per sample instead of a sin() call.
class Partial {
 public:
  // At 48 kHz a 440 Hz partial turns 3.3 degrees per sample. The first output is the sine of the
  // starting phase, so the default phase begins at zero without a click.
  Partial(double hz, double phase = 0.0)
      : step_(std::polar(1.0, 2.0 * kPi * hz / kSampleRate)), value_(std::polar(1.0, phase)) {}
  double next() {
    const double out = value_.imag();
    value_ *= step_;
    return out;
  }

 private:
  std::complex<double> step_;
  std::complex<double> value_;
};

double envelope_attack(std::size_t i, std::size_t attack_frames) {
  // The zero test comes first, so an attack of no frames gives full level and avoids a division by
  // zero. With 180 frames, frame 90 gets 0.5.
  return attack_frames == 0 || i >= attack_frames ? 1.0 : static_cast<double>(i) / static_cast<double>(attack_frames);
}

}  // namespace

// Note 69 is 440 Hz and every 12 notes double it, so 81 gives 880 and 57 gives 220.
double midi_to_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

std::vector<float> piano_note(double hz, double velocity, double held, RandomSource& random) {
  // A 220 Hz note gets 3.2 seconds, an 880 Hz note about 1.7.
  const double ring = std::clamp(3.2 * std::pow(220.0 / hz, 0.45), 0.8, 6.0);  // low notes ring longer
  const std::size_t total = seconds_to_frames(held + std::min(ring, 1.2));
  const std::size_t release_at = seconds_to_frames(held);
  const std::size_t release_frames = seconds_to_frames(0.35);
  std::vector<float> out(total, 0.0f);
  const double inharmonicity = 0.00035;
  // The count shrinks as pitch rises: 220 Hz would allow 22 partials and is capped at 12, 880 Hz
  // gets 5, and very high notes keep at least 3.
  const int partials = std::clamp(static_cast<int>(5000.0 / hz), 3, 12);
  for (int n = 1; n <= partials; ++n) {
    // The square root stretches upper partials like a stiff string; the twelfth lands about 2.5
    // percent sharp.
    const double f = hz * n * std::sqrt(1.0 + inharmonicity * n * n);
    if (f > 12000.0) break;
    // The exponent runs from -1.5 for the softest note to -1.15 at velocity 1, so harder notes are
    // brighter as well as louder.
    const double amplitude = velocity * std::pow(static_cast<double>(n), -1.5 + 0.35 * velocity) * (n == 2 ? 0.8 : 1.0);
    const double tau = ring / (1.0 + 0.55 * (n - 1));
    const double per_frame = std::exp(-1.0 / (tau * kSampleRate));
    for (double detune : {-0.6, 0.6}) {  // two strings, cents apart: a slow warm beat
      Partial p(f * std::pow(2.0, detune / 1200.0), random.between(0.0, 2.0 * kPi));
      double level = amplitude * 0.5;
      for (std::size_t i = 0; i < total; ++i) {
        double damper = 1.0;
        // The fade starts from 1 at the release, so there is no jump, and reaches about 0.018
        // after 0.35 seconds.
        if (i >= release_at) damper = std::exp(-static_cast<double>(i - release_at) / static_cast<double>(release_frames) * 4.0);
        out[i] += static_cast<float>(p.next() * level * damper * envelope_attack(i, 180));
        level *= per_frame;
      }
    }
  }
  // The felt hammer: a short dull knock under the note.
  Biquad knock = Biquad::lowpass(std::min(2000.0, hz * 3.0));
  for (std::size_t i = 0; i < std::min<std::size_t>(total, 480); ++i) {
    out[i] += static_cast<float>(knock.process(random.noise()) * 0.05 * velocity * std::exp(-static_cast<double>(i) / 90.0));
  }
  // Velocity opens the final filter too: 0.5 gives 3000 Hz and 1.0 gives 4200.
  lowpass_in_place(out, 1800.0 + 2400.0 * velocity);
  return out;
}

std::vector<float> pad_note(double hz, double velocity, double held, RandomSource& random) {
  const double attack = 1.6, release = 2.4;
  const std::size_t total = seconds_to_frames(held + release);
  std::vector<float> out(total, 0.0f);
  for (double detune : {-7.0, 0.0, 6.0}) {
    const double f = hz * std::pow(2.0, detune / 1200.0);
    // A soft triangle-like tone from its first few odd partials.
    for (int n : {1, 3, 5}) {
      Partial p(f * n, random.between(0.0, 2.0 * kPi));
      // Amplitudes of 1, 1/9 and 1/25 with the third partial inverted are those of a triangle
      // wave. The division by 3 shares the level among the detuned voices.
      const double amplitude = velocity / (n * n) / 3.0 * (n % 4 == 3 ? -1.0 : 1.0);
      for (std::size_t i = 0; i < total; ++i) out[i] += static_cast<float>(p.next() * amplitude);
    }
  }
  const double wobble_hz = random.between(0.08, 0.14);
  for (std::size_t i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double level = std::min(1.0, t / attack);
    // This curve is flat at both ends, so the swell starts and settles without a corner: a quarter
    // of the way in, the level is about 0.16.
    level = level * level * (3.0 - 2.0 * level);
    // The fade multiplies the rise, so a note held for less than the attack does not jump. It
    // reaches zero at held plus release, where the buffer ends.
    if (t > held) level *= std::max(0.0, 1.0 - (t - held) / release);
    // The level drifts between 0.7 and 1.0, taking roughly 7 to 12.5 seconds per cycle.
    level *= 0.85 + 0.15 * std::sin(2.0 * kPi * wobble_hz * t);
    out[i] *= static_cast<float>(level);
  }
  lowpass_in_place(out, 900.0);
  return out;
}

std::vector<float> plucked_string(double hz, double velocity, RandomSource& random) {
  // The period is a whole number of frames, so pitch is slightly rounded: 196 Hz at 48 kHz gives
  // 245 frames. At least two are kept so the line is not empty for very high input.
  const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(kSampleRate / hz)));
  const std::size_t total = seconds_to_frames(std::clamp(2.6 * std::pow(196.0 / hz, 0.4), 1.0, 4.0));
  std::vector<float> line(period);
  OnePole soften(hz * 6.0);
  // One period of softened noise is the pluck; everything heard afterwards is this line
  // circulating.
  for (auto& s : line) s = soften.lowpass(random.noise()) * static_cast<float>(velocity);
  std::vector<float> out(total, 0.0f);
  std::size_t at = 0;
  float previous = 0.0f;
  for (std::size_t i = 0; i < total; ++i) {
    const float current = line[at];
    out[i] = current;
    // Averaging neighbours wears down the highs fastest, while the lowest content keeps about
    // 0.997 of its level per trip. The sample must be output before it is overwritten.
    line[at] = 0.4985f * (current + previous);
    previous = current;
    at = (at + 1) % period;
  }
  lowpass_in_place(out, 3200.0);
  return out;
}

std::vector<float> tine_note(double hz, double velocity) {
  const std::size_t total = seconds_to_frames(2.2);
  std::vector<float> out(total, 0.0f);
  struct Ratio {
    double ratio, amplitude, decay;
  };
  for (const auto& r : {Ratio{1.0, 1.0, 1.1}, Ratio{3.0, 0.18, 0.35}, Ratio{5.8, 0.08, 0.12}}) {
    Partial p(hz * r.ratio);
    // The per-frame factor brings a partial down to 37 percent after its decay in seconds, so the
    // upper ones vanish well before the fundamental.
    const double per_frame = std::exp(-1.0 / (r.decay * kSampleRate));
    double level = r.amplitude * velocity;
    for (std::size_t i = 0; i < total; ++i) {
      out[i] += static_cast<float>(p.next() * level * envelope_attack(i, 60));
      level *= per_frame;
    }
  }
  return out;
}

std::vector<float> electric_piano_note(double hz, double velocity, double held) {
  const std::size_t total = seconds_to_frames(held + 0.6);
  const std::size_t release_at = seconds_to_frames(held);
  std::vector<float> out(total, 0.0f);
  double phase = 0.0, modulator_phase = 0.0;
  const double step = 2.0 * kPi * hz / kSampleRate;
  for (std::size_t i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // At velocity 1 the modulation depth starts at 1.85 and sinks towards 0.25. Softer notes start
    // lower and so sound rounder.
    const double index = 1.6 * velocity * std::exp(-t * 5.0) + 0.25;
    // The release factor is 1 at the held time and below 0.005 after the remaining 0.6 seconds, so
    // the buffer end is almost silent.
    const double decay = std::exp(-t * 0.9) * (i >= release_at ? std::exp(-(t - held) * 9.0) : 1.0);
    out[i] = static_cast<float>(std::sin(phase + index * std::sin(modulator_phase)) * velocity * decay *
                                envelope_attack(i, 120));
    phase += step;
    modulator_phase += step;
  }
  lowpass_in_place(out, 2600.0);
  return out;
}

std::vector<float> bell_strike(double hz, double velocity, double decay_seconds, double brightness) {
  const std::size_t total = seconds_to_frames(decay_seconds * 3.2);  // rings out to about -60 dB
  std::vector<float> out(total, 0.0f);
  struct Ratio {
    double ratio, amplitude, decay_share;
  };
  // Brightness scales only the two highest partials; at 0 they are absent and the rest of the bell
  // is unchanged.
  for (const auto& r : {Ratio{0.5, 0.35, 1.2}, Ratio{1.0, 1.0, 1.0}, Ratio{1.19, 0.45, 0.7}, Ratio{1.5, 0.3, 0.5},
                        Ratio{2.0, 0.5, 0.45}, Ratio{2.74, 0.35 * brightness, 0.3}, Ratio{3.76, 0.2 * brightness, 0.2}}) {
    Partial p(hz * r.ratio);
    // With a decay of 1 second the main partial has a time constant of 0.45 seconds, so the 3.2
    // second buffer spans about seven of them.
    const double per_frame = std::exp(-1.0 / (decay_seconds * r.decay_share * 0.45 * kSampleRate));
    double level = r.amplitude * velocity * 0.4;
    for (std::size_t i = 0; i < total; ++i) {
      out[i] += static_cast<float>(p.next() * level * envelope_attack(i, 40));
      level *= per_frame;
    }
  }
  return out;
}

std::vector<float> tone_burst(double hz, double seconds, double velocity) {
  const std::size_t total = seconds_to_frames(seconds);
  // Each edge takes at most half the burst, so the two ramps do not overlap in a very short beep.
  const std::size_t edge = std::min<std::size_t>(total / 2, seconds_to_frames(0.012));
  std::vector<float> out(total, 0.0f);
  Partial p(hz);
  for (std::size_t i = 0; i < total; ++i) {
    double level = velocity;
    if (i < edge) level *= static_cast<double>(i) / static_cast<double>(edge);
    if (total - i < edge) level *= static_cast<double>(total - i) / static_cast<double>(edge);
    out[i] = static_cast<float>(p.next() * level);
  }
  return out;
}

std::vector<float> noise_burst(double seconds, double centre_hz, double q, double attack, double decay,
                               RandomSource& random) {
  const std::size_t total = seconds_to_frames(seconds);
  std::vector<float> out(total, 0.0f);
  auto band = Biquad::bandpass(centre_hz, q);
  // Both times are at least one frame, so a zero attack or decay does not divide by zero.
  const double attack_frames = std::max(1.0, attack * kSampleRate);
  const double decay_frames = std::max(1.0, decay * kSampleRate);
  for (std::size_t i = 0; i < total; ++i) {
    const double x = static_cast<double>(i);
    // The decay term stays at 1 until the attack is over, so the peak is reached in full.
    const double level = std::min(1.0, x / attack_frames) * std::exp(-std::max(0.0, x - attack_frames) / decay_frames);
    out[i] = static_cast<float>(band.process(random.noise()) * level);
  }
  return out;
}

}  // namespace yt::sound
