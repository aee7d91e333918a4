#include "game/controller/auto_advance.h"

#include <algorithm>

namespace yt::game {

namespace {
int code_points(std::string_view text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

double auto_advance_hold(std::string_view text) { return std::clamp(0.5 + 0.1 * code_points(text), 1.0, 6.0); }

bool auto_advance_step(AutoAdvanceClock& clock, long long line, bool can_continue, bool voice_playing,
                       std::string_view text, double dt) {
  if (line != clock.line) {
    clock.line = line;
    clock.held = 0.0;
  }
  // Held by anything that holds the player's continue too; the voice restarts the wait.
  if (!can_continue || voice_playing) {
    clock.held = 0.0;
    return false;
  }
  clock.held += dt;
  if (clock.held + 1e-9 < auto_advance_hold(text)) return false;
  clock.line = -1;
  clock.held = 0.0;
  return true;
}

}  // namespace yt::game
