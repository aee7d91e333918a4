#pragma once
// The words of the on-screen hints for the device the player uses: while a gamepad was the
// last thing touched they name its buttons ("按 A 继续"), otherwise they stay as the game
// writes them for the keyboard, the mouse and touch. Pure text over plain data.
#include <string>
#include <utility>
#include <vector>

namespace yt::game {

enum class InputDevice { keyboard_mouse, gamepad };

// The footer's controls hint line while a gamepad is in use.
inline constexpr const char* kGamepadControlsHint = "十字键 / 左摇杆转头 · LB / RB 选物品后按 A 确认";

// A hint, button caption or context line reworded for a gamepad: the keys, clicks and taps it
// names become the pad's buttons. A text that names none comes back as it was.
std::string gamepad_wording(std::string text);

// The guidance's operation tips (by key) for a gamepad.
const std::vector<std::pair<std::string, std::string>>& gamepad_operation_tips();

}  // namespace yt::game
