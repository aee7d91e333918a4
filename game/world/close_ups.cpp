/*
 * Works out which point a staged look turns to and how narrow the view becomes. The subject's name
 * picks a branch: note, cards and television pair a point on the thing with a fixed field of view,
 * while the wallet has its view computed from the angles that it and the speaker span. An empty
 * result means there is nothing to look at.
 */
#include "game/world/close_ups.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/scene/sprite3d.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game {

// Yaw is 0 towards -z and jumps between 180 and -180 at +z, so the spans hold for points that do
// not straddle the +z direction.
std::optional<CloseUp> framing_look(glm::vec3 eye, const std::vector<glm::vec3>& points, float room, float aspect) {
  if (points.empty()) return std::nullopt;
  float pitch_lo = 90.0f, pitch_hi = -90.0f, yaw_lo = 180.0f, yaw_hi = -180.0f;
  for (const glm::vec3& p : points) {
    const glm::vec3 d = p - eye;
    const float pitch = glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
    const float yaw = glm::degrees(std::atan2(-d.x, -d.z));
    pitch_lo = std::min(pitch_lo, pitch), pitch_hi = std::max(pitch_hi, pitch);
    yaw_lo = std::min(yaw_lo, yaw), yaw_hi = std::max(yaw_hi, yaw);
  }
  const float pitch = glm::radians((pitch_lo + pitch_hi) * 0.5f), yaw = glm::radians((yaw_lo + yaw_hi) * 0.5f);
  const glm::vec3 ahead(-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
  // The left-right span as the height of a view of that aspect would have to be.
  const float across = glm::degrees(2.0f * std::atan(std::tan(glm::radians(yaw_hi - yaw_lo) * 0.5f) / aspect));
  // The point lies one unit from the eye, as only its direction counts. Example: spans of 60°
  // across and 20° up-down at aspect 1.5 give across = 42.1°, the larger, and with room 1.35 a
  // view of 56.8°.
  return CloseUp{eye + ahead, std::max(pitch_hi - pitch_lo, across) * room};
}

std::optional<CloseUp> close_up_target(const Room& world, const std::string& what) {
  if (what == "note") {
    if (Label3D* note = world.find_label("BorrowNote")) return CloseUp{note->global_position(), NOTE_CLOSE_UP_FOV};
    return std::nullopt;
  }
  if (what == "cards") {
    Node3D* cards = world.room ? node3d_at(world.room, "DrawCards") : nullptr;
    // Cards that exist but are hidden count as absent.
    if (!cards || !cards->is_visible_in_tree()) return std::nullopt;
    if (auto box = world_mesh_bounds(*cards)) return CloseUp{box->center(), CARDS_CLOSE_UP_FOV};
    return std::nullopt;
  }
  if (what == "television") {
    Node3D* screen = world.memory_scene ? node3d_at(world.memory_scene, "Geometry/Television/SelectionScreen") : nullptr;
    if (!screen || !screen->is_visible_in_tree()) return std::nullopt;
    const auto box = world_mesh_bounds(*screen);
    // A screen without mesh bounds still gives a target, its node position.
    return CloseUp{box ? box->center() : screen->global_position(), TELEVISION_CLOSE_UP_FOV};
  }
  if (what == "wallet") {
    Node3D* wallet = world.memory_scene ? node3d_at(world.memory_scene, "Geometry/PlayerWallet") : nullptr;
    const auto box = wallet ? world_mesh_bounds(*wallet) : std::nullopt;
    if (!box || !world.scene_eye) return std::nullopt;
    std::vector<glm::vec3> points = world.speech_bounds("苏晴", false);
    // All eight corners are needed, since any of them may be the outermost as seen from the eye.
    for (int i = 0; i < 8; ++i) points.push_back(box->corner(i));
    return framing_look(world.scene_eye->global_position(), points, WALLET_FRAMING_ROOM, NARROWEST_VIEW_ASPECT);
  }
  return std::nullopt;
}

}  // namespace yt::game
