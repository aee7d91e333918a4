#include "game/world/dress_fittings_richness.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/visual_instance.h"
#include "game/world/node_helpers.h"

namespace yt::game::RoomRichness {
namespace {

// An authored piece of the pass's folder as a 3D node; null (logged, and listed in `missing`)
// when it cannot be read.
std::unique_ptr<Node3D> load_piece(const ResourceRoots& roots, const std::string& folder, const std::string& name,
                                   VariantArray& missing) {
  const std::string path = folder + "/" + name;
  std::string error;
  std::unique_ptr<Node> piece = load_scene(path, roots, &error);
  if (!piece || !dynamic_cast<Node3D*>(piece.get())) {
    log::warn("room richness: " + (piece ? scene_file_path(path) + ": root is not a 3D node" : error));
    missing.emplace_back(scene_file_path(path));
    return nullptr;
  }
  return std::unique_ptr<Node3D>(static_cast<Node3D*>(piece.release()));
}

// What a pass added and what it missed, as its audit reports them.
struct PassAudit {
  VariantArray added, missing;
  VariantDict dict() const {
    VariantDict d;
    d["added"] = added;
    d["missing"] = missing;
    return d;
  }
};

// The local z of a plate's face: its front (largest z) or its back (smallest z).
float plate_face_z(const Node3D& plate, bool front) {
  const auto* mesh = dynamic_cast<const MeshInstance3D*>(&plate);
  if (!mesh) return 0.0f;
  const Aabb box = mesh->local_aabb();
  return front ? box.end().z : box.position.z;
}

}  // namespace

VariantDict apply_s05(Node3D& scene, const ResourceRoots& roots, const std::string& folder) {
  PassAudit audit;
  if (scene.has_meta(S05_MARK)) return audit.dict();
  Node3D* geometry = node3d_at(&scene, "Geometry");
  auto* wall = dynamic_cast<MeshInstance3D*>(scene.get_node("Geometry/DoorWallLeft"));
  Node3D* hardware = node3d_at(&scene, "Geometry/Doorway/OpenLeaf/DoorLeafHardware");
  if (!geometry || !wall || !hardware) {
    audit.missing.emplace_back("DoorWallLeft / existing DoorLeafHardware");
    return audit.dict();
  }
  std::unique_ptr<Node3D> entry = load_piece(roots, folder, "entry-details", audit.missing);
  std::unique_ptr<Node3D> fixings[2];
  for (auto& f : fixings) f = load_piece(roots, folder, "backplate-fixings", audit.missing);
  if (!audit.missing.empty()) return audit.dict();

  // The entry details stand on the wall's front face, in the room.
  const float wall_front = wall->local_aabb().transformed(wall->global_transform()).end().z;
  auto* details = static_cast<Node3D*>(geometry->add_child(std::move(entry)));
  glm::vec3 at = details->global_position();
  at.z = wall_front;
  details->set_global_position(at);
  audit.added.emplace_back(details->path_from(&scene));

  // Screws on both backplates: on the room-side face of the front plate and, turned round, on
  // the corridor-side face of the back plate.
  const struct {
    const char* plate;
    bool front;
  } plates[] = {{"FrontBackplate", true}, {"BackBackplate", false}};
  for (int i = 0; i < 2; ++i) {
    Node3D* plate = node3d_at(hardware, plates[i].plate);
    if (!plate) continue;
    auto* screws = static_cast<Node3D*>(plate->add_child(std::move(fixings[i])));
    screws->set_position({0.0f, 0.0f, plate_face_z(*plate, plates[i].front)});
    if (!plates[i].front) screws->set_rotation_degrees({0.0f, 180.0f, 0.0f});
    audit.added.emplace_back(screws->path_from(&scene));
  }
  scene.set_meta(S05_MARK, true);
  return audit.dict();
}

VariantDict apply_s06(Node3D& scene, const ResourceRoots& roots, const std::string& folder) {
  PassAudit audit;
  if (scene.has_meta(S06_MARK)) return audit.dict();
  Node3D* window = node3d_at(&scene, "Geometry/Window");
  if (!window) {
    audit.missing.emplace_back("Geometry/Window");
    return audit.dict();
  }
  Node3D* left = node3d_at(window, "CurtainLeft");
  Node3D* right = node3d_at(window, "CurtainRight");
  if (!left) audit.missing.emplace_back("Geometry/Window/CurtainLeft");
  if (!right) audit.missing.emplace_back("Geometry/Window/CurtainRight");
  if (!audit.missing.empty()) return audit.dict();
  std::unique_ptr<Node3D> curtain = load_piece(roots, folder, "curtain-structure", audit.missing);
  if (!curtain) return audit.dict();
  left->hide();
  right->hide();
  Node* node = window->add_child(std::move(curtain));
  audit.added.emplace_back(node->path_from(&scene));
  scene.set_meta(S06_MARK, true);
  return audit.dict();
}

}  // namespace yt::game::RoomRichness
