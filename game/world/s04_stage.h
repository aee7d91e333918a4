#pragma once
// The game night in the old room (S04): the authored scene is rearranged as it loads. The
// camera stands behind the sofa's viewers, the television is an old cabinet set turned towards
// the sofa, the sofa's seat front follows the three painted figures so that they sit exactly
// on its edge, 韩暮's chair faces the eye, and a foreground of console, leads and rug borders
// plus the room's posters and lamp (the room detail pass) complete it.
//
// The memory builder calls `apply` once per load; the world calls `character_entries` on the
// figure entries before placing the painted figures and `finish` after it.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/node3d.h"
#include "game/world/character_visual.h"

namespace yt::game {

class Room;

namespace S04Stage {

inline constexpr const char* FURNITURE = "assets/memories/S04/furniture-v2/";

struct Seat {
  const char* anchor;  // under "Anchors/Actors/"
  glm::vec3 position;
};
inline constexpr Seat SEATS[] = {{"HanMu", {-0.26f, 0.48f, 0.25f}},
                                 {"HanYu", {0.53f, 0.485f, -0.47f}},
                                 {"SuQing", {1.25f, 0.485f, -0.3f}},
                                 {"ZhengQi", {2.08f, 0.485f, -0.13f}}};

void apply(Room& world, Node3D& scene);
// A copy of the entries in which 韩暮 and 韩屿 are mirrored unless 韩暮 sits on the floor.
std::vector<FigureEntry> character_entries(const std::vector<FigureEntry>& entries);
// The selection label sits on the television screen at its final size.
void finish(Room& world);

// The room detail pass: posters, the pendant lamp, papers and a cloth on the floor.
void add_room_detail(Node3D& scene);

// The sofa seat's front profile: seven points across the seat (local x from -half_width to
// +half_width through the three contacts and the midpoints between them), each on the plane of
// the nearest figure (a vertical plane through its contact, facing the eye) pushed `allowance`
// towards the eye (a negative allowance keeps the edge behind the plane). Everything is in the seat's own space; contacts are sorted by x.
std::vector<glm::vec3> fitted_front_profile(const std::vector<glm::vec3>& contacts, glm::vec3 eye, float half_width,
                                            float allowance);

}  // namespace S04Stage
}  // namespace yt::game
