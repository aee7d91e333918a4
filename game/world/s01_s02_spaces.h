#pragma once
// Small fits of the authored cabin (S01) and old living room (S02) that run before the actors
// are placed: the cabin table's final size, the four seats round it, and the seat fronts cut
// back behind the painted figures; the practice table's size and the sofa behind it; the
// living-room window's hardware. Each works on the scene root in place and skips what the scene
// lacks.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/node3d.h"

namespace yt {
class ResourceRoots;
class GlyphSource;
}  // namespace yt

namespace yt::game {

namespace S01Space {
// Table, seats, cup and note anchors, the eye, and the clipped seat fronts.
void apply(Node3D& scene);
}  // namespace S01Space

namespace S02Space {
void apply(Node3D& scene);
}  // namespace S02Space

namespace S02Hardware {
inline constexpr const char* SCENE = "assets/models/S02-hardware-authored";
// Once per scene (metadata "S02_hardware_authored"): the window's fixed hardware and the
// curtain header hooks.
void apply(Node3D& scene, const ResourceRoots& roots);
}  // namespace S02Hardware

// The part of a convex polygon that lies on the far side of a vertical plane: points p with
// dot(p - point, normal) <= -allowance are kept. The outline keeps its order.
std::vector<glm::vec3> clip_behind_plane(const std::vector<glm::vec3>& polygon, glm::vec3 point, glm::vec3 normal,
                                         float allowance);

}  // namespace yt::game
