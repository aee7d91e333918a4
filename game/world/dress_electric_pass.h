#pragma once
// The two electrical fixture passes as the world's build runs them, their audits stored on
// the scene root ("electric_props_a_audit", "electric_props_b_audit").
namespace yt::game {

class Room;

void dress_electric_props(Room& world);

}  // namespace yt::game
