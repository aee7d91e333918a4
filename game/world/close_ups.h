#pragma once
// Where a staged look of a memory turns the camera, so the player can follow what a line speaks
// of: the note 苏晴 writes in the cabin, the draw cards 韩屿 shuffles, the game-night television,
// the open wallet on the packing table.
// The look turns the camera to `point` (world up) and narrows the view to `fov_degrees`, close
// enough that the thing, and text on it, reads through the screen filter.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace yt::game {

class Room;

struct CloseUp {
  glm::vec3 point{0.0f};
  float fov_degrees = 48.0f;
};

// Field of view of the note close-up: "九点到屋" lying on the table a metre away shows each
// character some 50 window pixels tall at 1280×800.
inline constexpr float NOTE_CLOSE_UP_FOV = 9.0f;
// Field of view of the look at the shuffled draw cards: the stack, 8 cm across, shows with 苏晴
// and 郑绮 beside it.
inline constexpr float CARDS_CLOSE_UP_FOV = 30.0f;
// Field of view of the look at the game-night television from the back of the room: the
// selection text on its screen about as tall.
inline constexpr float TELEVISION_CLOSE_UP_FOV = 15.0f;

// The open wallet lies across the packing table from the seat, in front of 苏晴 who speaks of
// it: the look takes in both, the wallet and her head, with this much room around them (the
// view's height over the angle they span).
inline constexpr float WALLET_FRAMING_ROOM = 1.35f;
// The narrowest window the framing allows for (width over height: 1024×680).
inline constexpr float NARROWEST_VIEW_ASPECT = 1.5f;

// The look from `eye` that has every one of `points` in view: turned to the middle of the
// angles they span (up-down and left-right), the field of view `room` times the larger span
// (the left-right one measured on a view of `aspect`). Nothing for no points.
std::optional<CloseUp> framing_look(glm::vec3 eye, const std::vector<glm::vec3>& points, float room, float aspect);

// "note" (the written label "BorrowNote"), "cards" (the middle of the drawing cards on show) or
// "television" (the selection screen) or "wallet" (the open wallet with 苏晴 behind it); nothing
// when the room has no such thing.
std::optional<CloseUp> close_up_target(const Room& world, const std::string& what);

}  // namespace yt::game
