#pragma once
// Walking a running game's lines up to one that a check looks at.
#include <string>

#include "game/controller/game_controller.h"
#include "game/verify/check_run.h"

namespace yt::game {

// Whether a line whose text contains `part` is on show (with its dialogue, the game not busy).
inline bool line_on_show(GameController& game, const std::string& part) {
  const auto& lines = game.current_lines();
  const int i = game.current_line_index();
  return game.dialogue_shown() && !game.is_busy() && i >= 0 && i < static_cast<int>(lines.size()) &&
         lines[static_cast<size_t>(i)].text.find(part) != std::string::npos;
}

// Plays on through the lines, the player moving on as soon as the game lets him, until a line
// containing `part` is on show; false when none came within `max_frames`.
inline bool play_to_line(verify::CheckRun& run, const std::string& part, int max_frames = 6000) {
  GameController& game = run.game();
  return run.step_until(
      [&] {
        if (line_on_show(game, part)) return true;
        if (game.dialogue_shown() && !game.is_busy()) game._next_line();
        return false;
      },
      max_frames);
}

}  // namespace yt::game
