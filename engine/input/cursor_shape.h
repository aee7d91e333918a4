#pragma once
// The looks the pointer can take: the system's arrow, and the pointing hand that marks
// something the player can click.
namespace yt {

enum class CursorShape { arrow, pointing_hand };

}  // namespace yt
