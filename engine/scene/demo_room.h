#pragma once
// A small furnished room for demos, tests and benchmarks of the 3D layer: a box room with a
// table, a floor lamp (a shadowed omni light) and a low directional light that throws the
// table's shadow onto the floor.
#include "engine/scene/camera3d.h"
#include "engine/scene/node3d.h"

namespace yt {

struct DemoRoom {
  Node3D* root = nullptr;
  Camera3D* camera = nullptr;
  Node3D* table = nullptr;
};

// Builds the room under `parent`; the camera looks from the door side at the table.
DemoRoom build_demo_room(Node& parent);

}  // namespace yt
