#pragma once
// Moving the keyboard focus between the controls of a menu or a paper without a mouse: the
// arrow keys (or a gamepad's d-pad) go to the nearest control that way, Tab and Shift+Tab
// step through them in reading order. Pure choice over plain rectangles.
#include <optional>
#include <vector>

#include "engine/math/rect.h"

namespace yt::game {

enum class FocusMove { up, down, left, right, next, previous };

// The move a key asks for (Tab with Shift goes back); none for other keys.
std::optional<FocusMove> focus_move_for_key(int scancode, bool shift);

// The index among `targets` (window rectangles, in reading order) that `move` goes to from
// `current`. Without a current one (-1 or out of range) every move starts at the first (the
// last for `previous`). An arrow goes to the nearest target whose centre lies that way,
// preferring one in line with the current target; none that way keeps `current`. Tab wraps
// round. -1 only when there are no targets.
int step_focus(const std::vector<Rect2>& targets, int current, FocusMove move);

}  // namespace yt::game
