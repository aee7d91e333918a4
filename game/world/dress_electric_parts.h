#pragma once
// Building blocks of the decorative electrical fixtures: plain lit parts, thin wires between
// two points and the counts their audits report.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/variant.h"
#include "engine/scene/material.h"
#include "engine/scene/node3d.h"

namespace yt {
class MeshInstance3D;
}

namespace yt::game {

// A box part of `size` at `position` in `parent`'s frame.
MeshInstance3D* add_part(Node3D& parent, const std::string& name, glm::vec3 position, glm::vec3 size,
                         std::shared_ptr<Material> material);
// A cylinder of `sides` sides spanning the points `a` and `b` of `parent`'s frame; null (and
// nothing added) when the two points are closer than a millimetre.
MeshInstance3D* add_wire(Node3D& parent, const std::string& name, glm::vec3 a, glm::vec3 b, float radius,
                         std::shared_ptr<Material> material, int sides = 6);
// A ring of `segments` tube pieces around the local Y axis, between two radii.
MeshInstance3D* add_ring(Node3D& parent, const std::string& name, glm::vec3 position, float inner, float outer,
                         int segments, int sides, std::shared_ptr<Material> material);

// The number of meshes under `root` and their triangles.
int count_meshes(Node& root);
int count_triangles(Node& root);

VariantArray number_list(glm::vec3 v);

}  // namespace yt::game
