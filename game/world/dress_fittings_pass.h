#pragma once
// The fitting passes as the world's build runs them (posters, room decor, room richness,
// geometry corrections, the packing table's front fit), audits stored on the scene root.
#include <string>

namespace yt::game {

class Room;

void dress_study_posters(Room& world);
// S06, before the runtime placement -> "front_seat_audit".
void dress_front_fit(Room& world);
// S02 -> "thin_card_audit".
void dress_thin_card(Room& world);
// S06 -> "room_richness_audit".
void dress_room_richness(Room& world);
// S02, S03, S04, S06 -> "room_decor_audit".
void dress_room_decor(Room& world);

}  // namespace yt::game
