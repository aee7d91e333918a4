#pragma once
// The music loops: quiet chord progressions arranged for a lead instrument over a pad, each
// rendered as a seamless loop.
#include <cstdint>
#include <vector>

#include "tools/sound/dsp.h"
#include "tools/sound/sound_buffer.h"

namespace yt::sound {

enum class Timbre { piano, plucked, tine, electric_piano, none };

struct MusicStyle {
  std::uint64_t seed = 1;
  int key_midi = 50;               // the tonic in the bass octave
  bool minor = false;
  std::vector<int> progression;    // scale degrees (0 = tonic), one chord per bar
  int beats_per_bar = 4;
  double tempo_bpm = 64.0;
  Timbre lead = Timbre::piano;     // plays bass notes, broken chords and a sparse melody
  Timbre melody = Timbre::piano;
  double arpeggio_density = 0.7;   // 0..1, how many of the pattern's notes are played
  double melody_chance = 0.5;      // per bar
  double pad_level = 0.25;         // 0 for no pad
  double lead_level = 0.6;
  double crackle = 0.0;            // a faint worn-record crackle for memories
  ReverbSettings reverb;
  double peak_dbfs = -6.0;
};

// The loop, exactly progression.size() bars long; notes ringing past the end sound at the head.
Stereo render_music(const MusicStyle& style);

}  // namespace yt::sound
