/*
 * Builds looping room sounds out of filtered noise, hums and clock ticks. Each ambience makes a
 * noise bed two seconds longer than its loop and a separate events buffer of exactly the loop
 * length, then passes both to finish. There the surplus of the bed is faded into its head and the
 * tails of events are wrapped round to the start, two different ways of hiding the seam. The
 * layers of one ambience draw from a single RandomSource, so adding, removing or reordering a
 * layer also changes the noise of those after it.
 */
#include "tools/sound/ambience.h"

#include <cmath>

#include "tools/sound/dsp.h"
#include "tools/sound/instruments.h"
#include "tools/sound/random_source.h"

namespace yt::sound {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Seconds of extra bed made past the loop end, for crossfade_loop to use up.
constexpr double kCrossfade = 2.0;

// Brown-ish noise: white noise leaking through an integrator, then darkened.
Stereo room_tone(std::size_t frames, double cutoff_hz, double level, RandomSource& random) {
  Stereo bed(frames);
  float left = 0.0f, right = 0.0f;
  // Filters carry state from sample to sample, so each channel needs its own pair. Separate noise
  // for left and right gives the bed its width.
  auto dark_left = Biquad::lowpass(cutoff_hz), dark_right = Biquad::lowpass(cutoff_hz);
  auto rumble_left = Biquad::highpass(35.0), rumble_right = Biquad::highpass(35.0);
  for (std::size_t i = 0; i < frames; ++i) {
    // The factor 0.995 makes the integrator leak, so the sum can't wander off without limit. The
    // highpass at 35 Hz then removes the slow drift that is left.
    left = left * 0.995f + random.noise() * 0.1f;
    right = right * 0.995f + random.noise() * 0.1f;
    bed.left[i] = rumble_left.process(dark_left.process(left)) * static_cast<float>(level);
    bed.right[i] = rumble_right.process(dark_right.process(right)) * static_cast<float>(level);
  }
  return bed;
}

void add_hum(Stereo& into, double hz, double level, double wobble_hz) {
  for (std::size_t i = 0; i < into.frames(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Swings the level between 0.6 and 1.0, so the hum breathes but never drops out.
    const double swell = 0.8 + 0.2 * std::sin(2.0 * kPi * wobble_hz * t);
    const double s = (std::sin(2.0 * kPi * hz * t) + 0.5 * std::sin(4.0 * kPi * hz * t) +
                      0.25 * std::sin(6.0 * kPi * hz * t)) * level * swell;
    into.left[i] += static_cast<float>(s);
    into.right[i] += static_cast<float>(s * 0.9);
  }
}

std::vector<float> clock_tick(double centre_hz, double level, RandomSource& random) {
  auto tick = noise_burst(0.03, centre_hz, 7.0, 0.0004, 0.004, random);
  auto body = noise_burst(0.05, centre_hz * 0.35, 4.0, 0.001, 0.012, random);
  // Runs over the length of tick, so body must be at least as long; what it has beyond that is cut
  // off.
  for (std::size_t i = 0; i < tick.size(); ++i) tick[i] = (tick[i] * 1.0f + body[i] * 0.6f) * static_cast<float>(level);
  return tick;
}

// A clock that ticks every `period` seconds through the loop, alternating tick and tock.
void add_clock(Stereo& into, std::size_t loop_frames, double period, double offset, double centre_hz, double level,
               float pan, RandomSource& random) {
  int count = 0;
  // The loop should hold a whole, even number of periods, or the rhythm or the tick-tock order
  // breaks at the seam. At one second in a 24-second loop there are 24 beats; the last is a tock
  // and the next pass opens with a tick.
  for (double t = offset; seconds_to_frames(t) < loop_frames; t += period, ++count) {
    const double hz = centre_hz * (count % 2 == 0 ? 1.0 : 0.84);
    mix_mono(into, clock_tick(hz, level * random.between(0.9, 1.0), random), seconds_to_frames(t), 1.0f, pan);
  }
}

Stereo finish(Stereo bed, Stereo events, std::size_t loop_frames, double peak_dbfs) {
  // Both buffers are brought to the loop length before they are mixed. Normalizing comes last
  // because only the finished mix has the final peak.
  crossfade_loop(bed, loop_frames);
  wrap_tail(events, loop_frames);
  mix(bed, events, 0, 1.0f);
  normalize_peak(bed, peak_dbfs);
  return bed;
}

}  // namespace

void crossfade_loop(Stereo& buffer, std::size_t loop_frames) {
  // Without surplus there is nothing to fade, so the buffer is just set to the loop length.
  if (buffer.frames() <= loop_frames) {
    buffer.resize(loop_frames);
    return;
  }
  // Bounded by the surplus as well as the loop, so loop_frames + i stays inside the buffer.
  const std::size_t fade = std::min(loop_frames, buffer.frames() - loop_frames);
  for (std::size_t i = 0; i < fade; ++i) {
    const double k = static_cast<double>(i) / static_cast<double>(fade);
    // At i = 0 the head gain is 0 and the tail gain 1, so the first sample is the one that
    // followed the loop's last sample, and playback runs on without a jump. Halfway both gains are
    // about 0.707, and their squares still add up to 1.
    const auto head = static_cast<float>(std::sqrt(k)), tail = static_cast<float>(std::sqrt(1.0 - k));
    buffer.left[i] = buffer.left[i] * head + buffer.left[loop_frames + i] * tail;
    buffer.right[i] = buffer.right[i] * head + buffer.right[loop_frames + i] * tail;
  }
  buffer.resize(loop_frames);
}

Stereo night_room(std::uint64_t seed) {
  RandomSource random(seed);
  const std::size_t loop = seconds_to_frames(24.0);
  auto bed = room_tone(loop + seconds_to_frames(kCrossfade), 420.0, 0.07, random);
  // 24 seconds hold 1200 hum cycles and two swells, so the faded ends of the hum meet in phase and
  // can't cancel each other.
  add_hum(bed, 50.0, 0.0012, 1.0 / 12.0);
  Stereo events(loop);
  add_clock(events, loop, 1.0, 0.25, 3400.0, 2.6, 0.45f, random);
  return finish(std::move(bed), std::move(events), loop, -12.0);
}

Stereo island_wind_and_sea(std::uint64_t seed) {
  RandomSource random(seed);
  const std::size_t loop = seconds_to_frames(32.0);
  const std::size_t frames = loop + seconds_to_frames(kCrossfade);
  Stereo bed(frames);
  // Waves: dark noise swelling and falling back on a slow uneven cycle.
  std::vector<double> swell(frames, 0.0);
  for (double t = 0.0; seconds_to_frames(t) < frames;) {
    const double length = random.between(6.0, 9.0);
    // The last wave usually runs past the buffer, so its end is clipped to frames.
    for (std::size_t i = seconds_to_frames(t); i < std::min(frames, seconds_to_frames(t + length)); ++i) {
      const double x = (static_cast<double>(i) / kSampleRate - t) / length;
      // A squared sine is zero at both ends, so one wave joins the next without a step. The ramp
      // over the first 35 percent holds back the rise: at x = 0.175 it halves the value.
      swell[i] = std::pow(std::sin(kPi * x), 2.0) * (x < 0.35 ? x / 0.35 : 1.0);
    }
    t += length;
  }
  auto sea_left = Biquad::lowpass(500.0), sea_right = Biquad::lowpass(560.0);
  auto wind = Biquad::bandpass(700.0, 1.2);
  OnePole wind_gust(0.3);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const float sea = static_cast<float>(0.18 + 0.82 * swell[i]);
    // The product of the sines lies between -1 and 1, so gust stays between 0 and 1. The unequal
    // periods keep the gusts from sounding regular.
    const float gust = 0.5f + 0.5f * static_cast<float>(std::sin(2.0 * kPi * t / 11.0) * std::sin(2.0 * kPi * t / 4.3));
    const float w = wind.process(random.noise()) * (0.25f + 0.3f * wind_gust.lowpass(gust));
    bed.left[i] = sea_left.process(random.noise()) * sea * 0.9f + w;
    // Both channels share the wind sample, a little weaker on the right, while each has sea noise
    // of its own.
    bed.right[i] = sea_right.process(random.noise()) * sea * 0.9f + w * 0.8f;
  }
  return finish(std::move(bed), Stereo(loop), loop, -10.0);
}

Stereo old_living_room(std::uint64_t seed) {
  RandomSource random(seed);
  const std::size_t loop = seconds_to_frames(24.0);
  auto bed = room_tone(loop + seconds_to_frames(kCrossfade), 600.0, 0.1, random);
  Stereo events(loop);
  add_clock(events, loop, 1.0, 0.1, 1500.0, 1.4, -0.5f, random);  // a deeper, wooden case clock
  // A car passing far off, once in the loop.
  auto passing = noise_burst(5.0, 300.0, 0.7, 2.2, 1.2, random);
  mix_mono(events, passing, seconds_to_frames(9.0), 0.08f, 0.6f);
  return finish(std::move(bed), std::move(events), loop, -12.0);
}

Stereo watch_shop(std::uint64_t seed) {
  RandomSource random(seed);
  const std::size_t loop = seconds_to_frames(12.0);
  auto bed = room_tone(loop + seconds_to_frames(kCrossfade), 500.0, 0.08, random);
  Stereo events(loop);
  // The four periods give 12, 24, 36 and 48 beats in the 12-second loop, all even, so each clock
  // runs on through the seam. The different offsets keep them from striking together at the start.
  add_clock(events, loop, 1.0, 0.05, 2200.0, 1.2, -0.6f, random);
  add_clock(events, loop, 0.5, 0.17, 4200.0, 0.6, 0.5f, random);
  add_clock(events, loop, 1.0 / 3.0, 0.29, 5200.0, 0.35, 0.1f, random);
  add_clock(events, loop, 0.25, 0.11, 6000.0, 0.2, -0.2f, random);
  return finish(std::move(bed), std::move(events), loop, -12.0);
}

Stereo hotel_room(std::uint64_t seed) {
  RandomSource random(seed);
  const std::size_t loop = seconds_to_frames(20.0);
  // finish sets the peak, so the levels here matter only relative to each other.
  auto bed = room_tone(loop + seconds_to_frames(kCrossfade), 320.0, 0.7, random);
  // The air conditioner: a steady breath of noise and the fan's hum.
  auto air = Biquad::bandpass(1100.0, 0.6);
  for (std::size_t i = 0; i < bed.frames(); ++i) {
    // One noise sample goes to both channels, which puts the air in the centre of the wider room
    // tone.
    const float a = air.process(random.noise()) * 0.05f;
    bed.left[i] += a;
    bed.right[i] += a;
  }
  add_hum(bed, 100.0, 0.004, 1.0 / 10.0);
  return finish(std::move(bed), Stereo(loop), loop, -12.0);
}

}  // namespace yt::sound
