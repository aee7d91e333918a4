#pragma once
// The surface dressing passes as the world's build sequence calls them: each finds its scene
// root (the study's room shell in S00, the authored memory scene otherwise), runs its pass and
// stores the audit on that root. Nothing happens in a room without such a root.
namespace yt::game {

class Room;

// Surface textures -> "surface_texture_audit".
void run_surface_textures(Room& world);

}  // namespace yt::game
