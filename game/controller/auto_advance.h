#pragma once
// Auto-advance: with it on, a line goes on by itself once its voice has ended and the player
// has had a reading time that grows with the line's length. Pure timing, over plain data.
#include <string_view>

namespace yt::game {

// Seconds a line stays after its voice (or, unvoiced, after it appears): half a second and a
// tenth of a second per character, between one and six seconds.
double auto_advance_hold(std::string_view text);

// The wait of the line on show.
struct AutoAdvanceClock {
  long long line = -1;  // which line is timed (any number that changes with the line)
  double held = 0.0;    // seconds since its voice ended
};

// One frame of `dt` seconds. `line` names the line on show; `can_continue` whether the
// player could continue it now; `voice_playing` whether its voice still speaks. True on the
// frame the line should go on (the clock then starts over).
bool auto_advance_step(AutoAdvanceClock& clock, long long line, bool can_continue, bool voice_playing,
                       std::string_view text, double dt);

}  // namespace yt::game
