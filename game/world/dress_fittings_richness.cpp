#include "game/world/dress_fittings_richness.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_file.h"
#include "game/world/node_helpers.h"

namespace yt::game::RoomRichness {

VariantDict apply_s06(Node3D& scene, const ResourceRoots& roots, const std::string& folder) {
  VariantArray added, missing;
  VariantDict audit;
  auto finish = [&] {
    audit["added"] = added;
    audit["missing"] = missing;
    return audit;
  };
  if (scene.has_meta(S06_MARK)) return finish();
  Node3D* window = node3d_at(&scene, "Geometry/Window");
  if (!window) {
    missing.emplace_back("Geometry/Window");
    return finish();
  }
  Node3D* left = node3d_at(window, "CurtainLeft");
  Node3D* right = node3d_at(window, "CurtainRight");
  if (!left) missing.emplace_back("Geometry/Window/CurtainLeft");
  if (!right) missing.emplace_back("Geometry/Window/CurtainRight");
  if (!missing.empty()) return finish();
  std::string error;
  std::unique_ptr<Node> curtain = load_scene(folder + "/curtain-structure", roots, &error);
  if (!curtain || !dynamic_cast<Node3D*>(curtain.get())) {
    log::warn("room richness: " + (curtain ? folder + "/curtain-structure.json: root is not a 3D node" : error));
    missing.emplace_back(scene_file_path(folder + "/curtain-structure"));
    return finish();
  }
  left->hide();
  right->hide();
  Node* node = window->add_child(std::move(curtain));
  added.emplace_back(node->path_from(&scene));
  scene.set_meta(S06_MARK, true);
  return finish();
}

}  // namespace yt::game::RoomRichness
