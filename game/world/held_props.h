#pragma once
// Props held in a friend's hands. `SuCardHold`: once the drawing cards are dealt in S01 (step
// P04), 苏晴's painted figure changes to the one holding the small joker and her card leaves the
// table; any other phase gives her the ordinary seated figure and her card back. Called by
// `Room::stage_draw_cards` after the cards are laid out.
#include <string>

namespace yt::game {

class Room;

namespace SuCardHold {
inline constexpr const char* ROOT = "assets/su_card_hold_v1/su-qing-hold-joker/";
inline constexpr const char* CLOSED = "assets/su_card_hold_v1/su-qing-hold-joker/closed.png";
void apply(Room& world, const std::string& phase);
}  // namespace SuCardHold

}  // namespace yt::game
