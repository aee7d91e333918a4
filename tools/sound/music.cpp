/*
 * Composes a looping piece from a style: one chord per bar, with optional pad, bass, broken chord,
 * melody and crackle layers. Scale degrees become MIDI notes, the chosen timbre renders each note,
 * and the notes are mixed into a stereo buffer at their start times. One seeded random source
 * feeds every choice in sequence, so adding or moving a draw changes everything after it.
 */
#include "tools/sound/music.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sound/instruments.h"
#include "tools/sound/random_source.h"

namespace yt::sound {
namespace {

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

int scale_note(const MusicStyle& style, int degree) {
  const auto& scale = style.minor ? kMinor : kMajor;
  // Division rounds down for negative degrees too, so the step stays within 0 to 6. In C major
  // from 60, degree 8 gives 60 + 12 + 2 = 74, and degree -1 gives 60 - 12 + 11 = 59.
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int step = degree - octave * 7;
  return style.key_midi + octave * 12 + scale[static_cast<std::size_t>(step)];
}

// Root, third, fifth and seventh of the chord on a degree.
std::array<int, 4> chord_tones(const MusicStyle& style, int degree) {
  // Taking every other scale note keeps the chord in key: degree 0 of a major key at 60 gives 60,
  // 64, 67 and 71.
  return {scale_note(style, degree), scale_note(style, degree + 2), scale_note(style, degree + 4),
          scale_note(style, degree + 6)};
}

std::vector<float> play(Timbre timbre, double midi, double velocity, double held, RandomSource& random) {
  const double hz = midi_to_hz(midi);
  switch (timbre) {
    case Timbre::piano: return piano_note(hz, velocity, held, random);
    case Timbre::plucked: return plucked_string(hz, velocity, random);
    case Timbre::tine: return tine_note(hz, velocity);
    case Timbre::electric_piano: return electric_piano_note(hz, velocity, held);
    case Timbre::none: break;
  }
  // Timbre none yields an empty signal.
  return {};
}

struct Step {
  double beat;
  int tone;    // index into the chord
  int octave;  // added octaves above the chord
};

// Broken-chord figures: slow and open in four, lilting in three.
std::vector<Step> figure_for(int beats_per_bar) {
  // Beats count from zero at the start of the bar. The figures leave out beat 0 because the bass
  // plays there; any metre other than three uses the longer figure.
  if (beats_per_bar == 3) return {{1.0, 1, 1}, {2.0, 2, 1}, {2.5, 0, 2}};
  return {{1.0, 1, 1}, {1.5, 2, 1}, {2.5, 3, 1}, {3.0, 2, 1}, {3.5, 0, 2}};
}

}  // namespace

Stereo render_music(const MusicStyle& style) {
  RandomSource random(style.seed);
  const double beat_seconds = 60.0 / style.tempo_bpm;
  const double bar_seconds = beat_seconds * style.beats_per_bar;
  // Eight chords in four at 60 beats per minute make 32 seconds.
  const std::size_t loop_frames = seconds_to_frames(bar_seconds * static_cast<double>(style.progression.size()));
  Stereo out(loop_frames);
  const auto at = [&](double seconds) { return seconds_to_frames(seconds); };

  // The melody starts its search from the fifth, two octaves above the key note.
  int previous_melody = scale_note(style, 14 + 4);
  for (std::size_t bar = 0; bar < style.progression.size(); ++bar) {
    const double bar_start = bar_seconds * static_cast<double>(bar);
    const auto tones = chord_tones(style, style.progression[bar]);
    const bool cadence = bar + 1 == style.progression.size();

    if (style.pad_level > 0.0) {
      // Only root, third and fifth sound in the pad; the seventh is left to the broken chord.
      for (int i = 0; i < 3; ++i) {
        const auto note = pad_note(midi_to_hz(tones[static_cast<std::size_t>(i)] + 12), style.pad_level, bar_seconds, random);
        mix_mono(out, note, at(bar_start), 0.5f, i == 0 ? -0.35f : (i == 1 ? 0.35f : 0.0f));
      }
    }
    // Without a lead the rest of the bar is skipped, the melody included.
    if (style.lead == Timbre::none) continue;

    // Bass on the downbeat, a little before the beat now and then like a hand that lingers.
    const double push = random.between(-0.012, 0.0);
    // In the first bar the early push would give a negative time, so it is held at zero.
    mix_mono(out, play(style.lead, tones[0], style.lead_level * 0.8, bar_seconds * 0.9, random),
             at(std::max(0.0, bar_start + push)), 0.9f, -0.15f);

    for (const auto& step : figure_for(style.beats_per_bar)) {
      // The last bar drops steps after beat 2, which leaves space before the loop begins again.
      if (random.uniform() > style.arpeggio_density || (cadence && step.beat > 2.0)) continue;
      const double velocity = style.lead_level * random.between(0.45, 0.62);
      const int midi = tones[static_cast<std::size_t>(step.tone)] + 12 * step.octave;
      const double when = bar_start + step.beat * beat_seconds + random.between(-0.008, 0.008);
      mix_mono(out, play(style.lead, midi, velocity, beat_seconds * 1.6, random), at(std::max(0.0, when)), 0.75f,
               static_cast<float>(random.between(-0.3, 0.4)));
    }

    if (style.melody != Timbre::none && random.uniform() < style.melody_chance) {
      // The melody moves to the nearest chord tone two octaves up: small steps, never leaps.
      int best = tones[0] + 24;
      for (int tone : tones) {
        for (int octave : {24, 36}) {
          // Strictly smaller distances win, so on a tie the earlier candidate stays. From 91 over
          // the chord 60, 64, 67, 71 the search passes 96 and settles on 88.
          if (std::abs(tone + octave - previous_melody) < std::abs(best - previous_melody) &&
              tone + octave != previous_melody) {
            best = tone + octave;
          }
        }
      }
      previous_melody = best;
      // The note enters on the downbeat or later in the bar: one beat in for three, two beats in
      // otherwise.
      const double when = bar_start + (random.uniform() < 0.5 ? 0.0 : beat_seconds * (style.beats_per_bar == 3 ? 1.0 : 2.0));
      mix_mono(out, play(style.melody, best, style.lead_level * 0.7, beat_seconds * 2.0, random), at(when), 0.8f, 0.2f);
    }
  }

  if (style.crackle > 0.0) {
    Stereo dust(out.frames());
    for (std::size_t i = 0; i < dust.frames(); ++i) {
      // At 48 kHz this chance gives about 17 pops per second.
      if (random.uniform() < 0.00035) {
        const auto pop = static_cast<float>(style.crackle * random.between(0.2, 1.0) * (random.uniform() < 0.5 ? -1 : 1));
        dust.left[i] += pop;
        dust.right[i] += pop * 0.7f;
      }
    }
    // A dull, low hiss under the pops.
    OnePole hiss_filter(1800.0);
    for (std::size_t i = 0; i < dust.frames(); ++i) {
      const float hiss = hiss_filter.lowpass(random.noise()) * static_cast<float>(style.crackle * 0.05);
      dust.left[i] += hiss;
      dust.right[i] += hiss;
    }
    mix(out, dust, 0, 1.0f);
  }

  // The order matters: the reverb repeats the whole buffer, so the overhang must be folded into
  // the loop first, and the peak is set last because the reverb changes it.
  wrap_tail(out, loop_frames);
  reverb_loop(out, style.reverb);
  normalize_peak(out, style.peak_dbfs);
  return out;
}

}  // namespace yt::sound
