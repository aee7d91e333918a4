#pragma once
// The instruments: each renders one note or one sound event as a mono signal, from code only.
#include <vector>

#include "tools/sound/random_source.h"

namespace yt::sound {

double midi_to_hz(double midi);

// A felt-damped piano: slightly inharmonic partials on two strings a hair apart, the upper
// partials dying first, a soft hammer. `held` seconds before the damper, then it rings out.
std::vector<float> piano_note(double hz, double velocity, double held, RandomSource& random);

// A soft string-and-breath pad: detuned oscillators, dark, slow to rise and fall.
std::vector<float> pad_note(double hz, double velocity, double held, RandomSource& random);

// A plucked nylon string (a delay line that loses its highs as it rings).
std::vector<float> plucked_string(double hz, double velocity, RandomSource& random);

// A small music box / celesta tine: bright inharmonic partials, quick to fade.
std::vector<float> tine_note(double hz, double velocity);

// An old electric piano: a sine carrier lightly modulated, the bark fading fast.
std::vector<float> electric_piano_note(double hz, double velocity, double held);

// A struck bell with the classic partial ratios; `brightness` 0..1.
std::vector<float> bell_strike(double hz, double velocity, double decay_seconds, double brightness);

// A sine beep with soft edges (telephone tones, reminders).
std::vector<float> tone_burst(double hz, double seconds, double velocity);

// Band-limited noise shaped by an attack and an exponential decay.
std::vector<float> noise_burst(double seconds, double centre_hz, double q, double attack, double decay,
                               RandomSource& random);

}  // namespace yt::sound
