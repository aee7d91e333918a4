#pragma once
// Small hand-built scenes for the surface dressing passes: meshes at given paths with plain
// materials, so a test controls exactly which targets exist.
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/scene/material.h"
#include "engine/scene/node3d.h"
#include "engine/scene/visual_instance.h"

namespace yt::test {

// Creates the chain of Node3D parents of `path` below `root` and a box mesh at its end.
MeshInstance3D* add_mesh_at(Node3D& root, const std::string& path, std::shared_ptr<Material> material,
                            glm::vec3 size = glm::vec3(1.0f));
std::shared_ptr<StandardMaterial> plain(Color c);

}  // namespace yt::test
