#pragma once
// The lighting upgrade as the world's build runs it: the audit stored on the scene root, a
// rolled-back upgrade reported in the developer log.
#include <string>

namespace yt::game {

class Room;

void dress_lighting(Room& world);

}  // namespace yt::game
