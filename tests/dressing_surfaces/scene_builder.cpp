/*
 * Builds test meshes from slash-separated paths, sharing parents between meshes and setting
 * materials on the surface.
 */
#include "tests/dressing_surfaces/scene_builder.h"

namespace yt::test {

MeshInstance3D* add_mesh_at(Node3D& root, const std::string& path, std::shared_ptr<Material> material, glm::vec3 size) {
  Node3D* parent = &root;
  size_t start = 0;
  for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
    const std::string part = path.substr(start, slash - start);
    auto* next = dynamic_cast<Node3D*>(parent->get_node(part));
    // Reusing a parent keeps siblings together; a node of that name which is no Node3D counts as
    // absent and a new one is added.
    parent = next ? next : parent->add<Node3D>(part);
  }
  auto* mesh = parent->add<MeshInstance3D>(path.substr(start), make_box_mesh(size));
  mesh->mesh->surfaces[0].material = std::move(material);
  return mesh;
}

std::shared_ptr<StandardMaterial> plain(Color c) {
  auto m = std::make_shared<StandardMaterial>();
  m->albedo = c;
  return m;
}

}  // namespace yt::test
