/*
 * Builds the short one-shot sounds of the game by placing small bursts, bells and tones on a
 * stereo timeline. A cue function works out start times in seconds, place turns them into frames
 * and mixes the piece in with its gain and pan, and finish gives the result the shared tone, room
 * and peak level. Cues with random detail take it from one RandomSource made from the seed, so the
 * order of their draws is part of the sound. Those that discard the seed are built from fixed
 * tones alone.
 */
#include "tools/sound/cues.h"

#include <cmath>

#include "tools/sound/dsp.h"
#include "tools/sound/instruments.h"
#include "tools/sound/random_source.h"

namespace yt::sound {
namespace {

constexpr double kPi = 3.14159265358979323846;

ReverbSettings small_room() {
  ReverbSettings room;
  room.room = 0.35;
  room.damping = 0.6;
  room.wet = 0.12;
  return room;
}

// The order matters: the highs are cut before the reverb so the room gets the softened sound, the
// fade follows because the reverb changes how the sound ends, and the peak is set last because
// each step before it alters the level. Gains inside a cue therefore only balance its pieces
// against each other.
Stereo finish(Stereo sound, double peak_dbfs, double reverb_tail = 0.5) {
  // Nothing sharp up top: the cues sit in the room, not in the ear.
  lowpass_in_place(sound.left, 9000.0);
  lowpass_in_place(sound.right, 9000.0);
  reverb_one_shot(sound, small_room(), reverb_tail);
  fade_ends(sound, 24, seconds_to_frames(0.05));
  normalize_peak(sound, peak_dbfs);
  return sound;
}

void place(Stereo& into, const std::vector<float>& s, double seconds, float gain, float pan) {
  mix_mono(into, s, seconds_to_frames(seconds), gain, pan);
}

// A telephone line: only the middle of the spectrum gets through.
std::vector<float> phone_band(std::vector<float> s) {
  // Both filters work in place, so the length stays the same.
  highpass_in_place(s, 320.0);
  lowpass_in_place(s, 3300.0);
  return s;
}

}  // namespace

Stereo card_shuffle(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out;
  // The riffle: card edges slapping past each other, faster towards the middle of the deck.
  double t = 0.02;
  for (int i = 0; i < 52; ++i) {
    const double x = static_cast<double>(i) / 52.0;
    // Loudness climbs from 0.5 at the first card to 1 at the middle and falls again, while the pan
    // moves from -0.5 to almost 0.5 across the deck.
    const auto flick = noise_burst(0.02, random.between(2800.0, 4200.0), 3.0, 0.0005, 0.003, random);
    place(out, flick, t, static_cast<float>(0.5 + 0.5 * std::sin(kPi * x)), static_cast<float>(x - 0.5));
    // The gap shrinks from 16 ms at the ends to 8 ms in the middle, plus up to 3 ms of chance so
    // the cards don't fall like a machine.
    t += 0.016 - 0.008 * std::sin(kPi * x) + random.between(0.0, 0.003);
  }
  // The bridge: the deck folding back into one, a soft purr.
  place(out, noise_burst(0.35, 1800.0, 1.2, 0.05, 0.08, random), t + 0.05, 0.5f, 0.0f);
  // Starts just after the purr, which runs from t + 0.05 to t + 0.40, so the deck closes with a
  // soft knock.
  place(out, noise_burst(0.08, 700.0, 1.0, 0.002, 0.02, random), t + 0.42, 0.6f, 0.0f);
  return finish(std::move(out), -4.0);
}

Stereo card_take(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out;
  place(out, noise_burst(0.22, 2600.0, 1.4, 0.04, 0.05, random), 0.0, 0.8f, -0.1f);
  // Begins at 0.17, before the 0.22-second burst is over, so the two join into one movement.
  place(out, noise_burst(0.03, 3800.0, 3.0, 0.0005, 0.004, random), 0.17, 0.6f, 0.1f);
  return finish(std::move(out), -6.0, 0.3);
}

Stereo card_flip(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out;
  place(out, noise_burst(0.08, 1500.0, 0.9, 0.01, 0.02, random), 0.0, 0.5f, 0.0f);
  // The brighter burst enters while the first still sounds, and at twice its gain it carries the
  // cue.
  place(out, noise_burst(0.03, 4200.0, 2.5, 0.0003, 0.003, random), 0.06, 1.0f, 0.05f);
  return finish(std::move(out), -5.0, 0.3);
}

Stereo pen_write(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out;
  // Strokes of a pen nib on paper: short scratches with little lifts between them.
  double t = 0.0;
  for (int stroke = 0; stroke < 9; ++stroke) {
    const double length = random.between(0.06, 0.16);
    auto scratch = noise_burst(length, random.between(4500.0, 6500.0), 2.0, 0.01, length * 0.6, random);
    place(out, scratch, t, static_cast<float>(random.between(0.5, 1.0)), static_cast<float>(random.between(-0.15, 0.15)));
    // The next stroke starts after the whole length of this one plus a lift of 0.02 to 0.09
    // seconds, so strokes never overlap. The nine of them take between 0.72 and 2.25 seconds.
    t += length + random.between(0.02, 0.09);
  }
  return finish(std::move(out), -8.0, 0.3);
}

Stereo folder_slide(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out;
  place(out, noise_burst(0.8, 900.0, 0.8, 0.25, 0.25, random), 0.0, 0.8f, 0.2f);
  place(out, noise_burst(0.7, 2400.0, 1.0, 0.2, 0.2, random), 0.05, 0.35f, 0.2f);
  place(out, noise_burst(0.1, 180.0, 1.0, 0.003, 0.03, random), 0.72, 0.8f, 0.0f);  // it stops against a hand
  return finish(std::move(out), -6.0);
}

Stereo paper_turn(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out;
  double t = 0.0;
  for (int i = 0; i < 7; ++i) {
    place(out, noise_burst(0.12, random.between(2000.0, 5500.0), 1.5, 0.01, 0.04, random), t,
          static_cast<float>(random.between(0.4, 1.0)), static_cast<float>(random.between(-0.3, 0.3)));
    // The steps are shorter than the 0.12-second bursts, so neighbours overlap and are heard as
    // one rustle and not as seven taps.
    t += random.between(0.03, 0.08);
  }
  place(out, noise_burst(0.25, 1200.0, 0.8, 0.05, 0.08, random), 0.1, 0.5f, 0.0f);
  return finish(std::move(out), -6.0, 0.4);
}

Stereo keys_in_tray(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out;
  // A ring of keys: small bright metal pieces against each other, then against a ceramic tray.
  for (int i = 0; i < 9; ++i) {
    // Each time is drawn on its own and not added to the last, so the pieces may strike in any
    // order or nearly together.
    const double t = random.between(0.0, 0.35);
    place(out, bell_strike(random.between(2000.0, 3800.0), 0.5, 0.2, 0.8), t, static_cast<float>(random.between(0.2, 0.5)),
          static_cast<float>(random.between(-0.4, 0.4)));
  }
  place(out, bell_strike(880.0, 0.8, 0.22, 0.5), 0.12, 0.45f, 0.0f);
  // Shares its start with the bell above, so ring and thud are heard as one hit on the tray.
  place(out, noise_burst(0.06, 400.0, 1.0, 0.002, 0.015, random), 0.12, 0.6f, 0.0f);
  return finish(std::move(out), -6.0);
}

Stereo dishes_light(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out;
  place(out, bell_strike(2150.0, 0.7, 0.5, 0.6), 0.0, 0.6f, -0.2f);
  // Same start and pan as the bell above: the low thud gives that touch its weight. The middle one
  // at 0.34 has no thud and sounds lighter.
  place(out, noise_burst(0.06, 350.0, 0.9, 0.002, 0.02, random), 0.0, 0.5f, -0.2f);
  place(out, bell_strike(2620.0, 0.5, 0.45, 0.6), 0.34, 0.45f, 0.25f);
  place(out, bell_strike(1870.0, 0.6, 0.5, 0.5), 0.62, 0.5f, 0.1f);
  place(out, noise_burst(0.08, 300.0, 0.9, 0.002, 0.02, random), 0.62, 0.5f, 0.1f);
  return finish(std::move(out), -6.0, 0.6);
}

Stereo doorbell(std::uint64_t seed) {
  (void)seed;
  Stereo out;
  // Ding, dong: two struck bars a major third apart.
  place(out, bell_strike(659.26, 0.9, 1.0, 0.4), 0.0, 0.8f, 0.3f);
  place(out, bell_strike(523.25, 0.9, 1.2, 0.4), 0.55, 0.8f, 0.3f);
  return finish(std::move(out), -4.0, 0.8);
}

Stereo medication_reminder(std::uint64_t seed) {
  (void)seed;
  Stereo out;
  // A phone's gentle alarm: three rising notes, twice.
  for (int round = 0; round < 2; ++round) {
    // The second round starts 0.8 seconds after the first, which leaves a longer pause than the
    // 0.16 between notes.
    const double base = round * 0.8;
    place(out, tine_note(1046.5, 0.7), base + 0.00, 0.5f, 0.1f);
    place(out, tine_note(1318.5, 0.7), base + 0.16, 0.5f, 0.1f);
    place(out, tine_note(1568.0, 0.7), base + 0.32, 0.5f, 0.1f);
  }
  // Fixes the length before filtering; finish then works on a cue of 2.6 seconds.
  out.resize(seconds_to_frames(2.6));
  for (auto* channel : {&out.left, &out.right}) *channel = phone_band(std::move(*channel));
  return finish(std::move(out), -6.0, 0.3);
}

Stereo phone_ringback(std::uint64_t seed) {
  (void)seed;
  // The rings start five seconds apart, and the second ends at 6.1, so the buffer leaves half a
  // second of quiet after it.
  Stereo out(seconds_to_frames(6.6));
  // The ring the caller hears: a 450 Hz tone, one second on, four seconds off.
  for (double t : {0.1, 5.1}) place(out, phone_band(tone_burst(450.0, 1.0, 0.6)), t, 1.0f, 0.0f);
  return finish(std::move(out), -8.0, 0.05);
}

Stereo phone_unanswered_end(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out(seconds_to_frames(2.3));
  place(out, noise_burst(0.02, 1200.0, 1.5, 0.0005, 0.004, random), 0.0, 0.6f, 0.0f);
  // Tones start at 0.25, 0.95 and 1.65, each with 0.35 seconds of sound and as much silence. The
  // last ends at 2.0, inside the 2.3-second buffer.
  for (int i = 0; i < 3; ++i) place(out, phone_band(tone_burst(450.0, 0.35, 0.6)), 0.25 + i * 0.7, 1.0f, 0.0f);
  return finish(std::move(out), -8.0, 0.05);
}

Stereo footsteps(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out;
  for (int i = 0; i < 4; ++i) {
    const double t = i * 0.52 + random.between(-0.02, 0.02);
    // The pan goes -0.3, -0.1, 0.1, 0.3 over the four steps, so the walker crosses in front of the
    // listener. Both bursts of a step share it.
    const float pan = static_cast<float>(-0.3 + 0.2 * i);
    place(out, noise_burst(0.12, 160.0, 0.9, 0.003, 0.03, random), t, 0.9f, pan);       // heel on boards
    place(out, noise_burst(0.06, 1400.0, 1.2, 0.002, 0.015, random), t + 0.05, 0.3f, pan);  // sole
  }
  return finish(std::move(out), -6.0);
}

Stereo chair_move(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out;
  // Legs scraping the floor, then the seat's creak as someone sits.
  place(out, noise_burst(0.35, 650.0, 2.5, 0.05, 0.1, random), 0.0, 0.7f, -0.1f);
  std::vector<float> creak(seconds_to_frames(0.3));
  for (std::size_t i = 0; i < creak.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The phase is t * (38 + 20t), so the pulse rate itself is 38 + 40t: it climbs from 38 to 50 a
    // second over the 0.3 seconds, and the creak tightens. Each pulse is on for the first 8
    // percent of its cycle.
    const double pulse = std::fmod(t * (38.0 + 20.0 * t), 1.0) < 0.08 ? 1.0 : 0.0;  // a stick-slip rasp
    creak[i] = static_cast<float>(pulse * std::exp(-t * 6.0) * 0.5);
  }
  // The pulses alone are bare clicks; the band around 900 Hz gives them a woody pitch.
  bandpass_in_place(creak, 900.0, 3.0);
  // At 0.45 the scrape of 0.35 seconds is over, so the two sounds follow each other.
  place(out, creak, 0.45, 1.0f, 0.0f);
  return finish(std::move(out), -6.0);
}

Stereo cup_set_down(std::uint64_t seed) {
  RandomSource random(seed);
  Stereo out;
  place(out, noise_burst(0.05, 260.0, 1.0, 0.001, 0.012, random), 0.0, 0.8f, 0.1f);
  // Starts together with the thud, so cup and table sound as a single contact.
  place(out, bell_strike(1420.0, 0.5, 0.35, 0.5), 0.0, 0.35f, 0.1f);
  return finish(std::move(out), -8.0);
}

Stereo phone_vibration(std::uint64_t seed) {
  (void)seed;
  Stereo out(seconds_to_frames(1.9));
  // Two buzzes of the motor, with the rattle of the phone on the table.
  for (double start : {0.0, 1.0}) {
    std::vector<float> buzz(seconds_to_frames(0.6));
    for (std::size_t i = 0; i < buzz.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double motor = std::sin(2.0 * kPi * 172.0 * t) + 0.4 * std::sin(2.0 * kPi * 344.0 * t + 0.5);
      // Tied to the motor's own sine, so the knock comes once in each cycle, for about a quarter
      // of it.
      const double rattle = std::sin(2.0 * kPi * 172.0 * t) > 0.7 ? 0.5 : 0.0;
      // Rises from 0 to 1 in the first 0.03 seconds and falls back in the last 0.03, so a buzz
      // neither starts nor stops with a click. At t = 0.015 it is 0.5.
      const double edge = std::min(1.0, std::min(t, 0.6 - t) / 0.03);
      buzz[i] = static_cast<float>((motor * 0.5 + rattle) * edge);
    }
    // Rounds off the hard steps that the on-off rattle puts into the wave.
    lowpass_in_place(buzz, 2500.0);
    place(out, buzz, start, 0.6f, 0.0f);
  }
  return finish(std::move(out), -8.0, 0.2);
}

}  // namespace yt::sound
