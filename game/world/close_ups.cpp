#include "game/world/close_ups.h"

#include "engine/scene/sprite3d.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game {

std::optional<CloseUp> close_up_target(const Room& world, const std::string& what) {
  if (what == "note") {
    if (Label3D* note = world.find_label("BorrowNote")) return CloseUp{note->global_position(), NOTE_CLOSE_UP_FOV};
    return std::nullopt;
  }
  if (what == "cards") {
    Node3D* cards = world.room ? node3d_at(world.room, "DrawCards") : nullptr;
    if (!cards || !cards->is_visible_in_tree()) return std::nullopt;
    if (auto box = world_mesh_bounds(*cards)) return CloseUp{box->center(), CARDS_CLOSE_UP_FOV};
    return std::nullopt;
  }
  if (what == "television") {
    Node3D* screen = world.memory_scene ? node3d_at(world.memory_scene, "Geometry/Television/SelectionScreen") : nullptr;
    if (!screen || !screen->is_visible_in_tree()) return std::nullopt;
    const auto box = world_mesh_bounds(*screen);
    return CloseUp{box ? box->center() : screen->global_position(), TELEVISION_CLOSE_UP_FOV};
  }
  return std::nullopt;
}

}  // namespace yt::game
