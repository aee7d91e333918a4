#pragma once
// Final shapes of the paper props and cards, from the models in assets/distinct_props_blender_v2/:
// the study's newspaper (folded), case file and medical note (record folders), the rounded
// practice card of S02 and the five drawing cards of S01. Stateless; running it twice gives the
// same props.
#include <memory>
#include <string>

#include "engine/scene/node3d.h"

namespace yt {
class Mesh;
}

namespace yt::game {

class Room;

namespace DistinctProps {
inline constexpr const char* ROOT = "assets/distinct_props_blender_v2/";
// Acts in S00 (paper props) and S02 (the practice card); nothing elsewhere.
void apply(Room& world);
// The rounded body and face template meshes for the cards of a "DrawCards" set.
void draw_cards(Room& world, Node3D& draw_cards);
// The mesh of the first mesh node of <ROOT><name>.glb; null when the model is missing.
std::shared_ptr<Mesh> model_mesh(Room& world, const std::string& name);
}  // namespace DistinctProps

}  // namespace yt::game
