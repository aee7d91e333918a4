/*
 * Loads a scene's decor package, compares the scene with what the package expects and attaches it
 * under a fixed name. The checks come before the first change, so a refusal leaves the scene as it
 * was.
 */
#include "game/world/dress_fittings_decor.h"

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_file.h"
#include "game/world/node_helpers.h"

namespace yt::game::RoomDecor {
namespace {

VariantDict refused(const std::string& reason) {
  VariantDict audit;
  audit["ok"] = false;
  audit["reason"] = reason;
  return audit;
}

// Tests each axis by itself, for positions and for degrees alike. Angles are not wrapped, so 360
// and 0 count as different.
bool close_to(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = glm::abs(a - b);
  return d.x <= 0.001f && d.y <= 0.001f && d.z <= 0.001f;
}

}  // namespace

VariantDict apply(Node3D& scene, const std::string& scene_id, const ResourceRoots& roots, const std::string& folder) {
  if (scene.find_child(NODE, false)) {
    VariantDict audit;
    audit["ok"] = true;
    audit["already_installed"] = true;
    return audit;
  }
  const std::string path = folder + "/" + scene_id + "-decor";
  std::string error;
  // The package is owned here until the scene takes it over, so each refusal below also frees it.
  std::unique_ptr<Node> package = load_scene(path, roots, &error);
  if (!package || !dynamic_cast<Node3D*>(package.get())) {
    log::warn("room decor: " + (package ? scene_file_path(path) + ": root is not a 3D node" : error));
    return refused("decor package missing: " + scene_file_path(path));
  }
  if (!package->meta("textures_ready").as_bool()) return refused("art PNG binding pending");
  auto* eye = dynamic_cast<Node3D*>(scene.get_node("Anchors/Eye"));
  // The 1e9 fallback is far from any real rotation, so a package without that entry is refused
  // instead of matching by chance.
  if (!eye || !package->has_meta("required_eye_position") ||
      !close_to(eye->position(), meta_vec3(*package, "required_eye_position", glm::vec3(1e9f))) ||
      !close_to(eye->rotation_degrees(), meta_vec3(*package, "required_eye_rotation_degrees", glm::vec3(1e9f))))
    return refused("environment stage differs from documented snapshot");
  for (const Variant& required : package->meta("required_nodes").as_array())
    if (!scene.get_node(required.as_string()))
      return refused("required wall/window/decor node missing: " + required.as_string());

  VariantArray hidden;
  for (const Variant& hide : package->meta("hide_nodes").as_array())
    // A placeholder the scene does not have is simply not there to hide.
    if (auto* node = dynamic_cast<Node3D*>(scene.get_node(hide.as_string()))) {
      node->hide();
      // Only placeholders that were found enter the audit.
      hidden.push_back(hide);
    }
  package->set_name(NODE);
  // Ownership passes to the scene here, leaving package empty, so it has to be named beforehand.
  scene.add_child(std::move(package));
  VariantDict audit;
  audit["ok"] = true;
  audit["scene_id"] = scene_id;
  audit["hidden_decor_placeholders"] = hidden;
  audit["attachment"] = NODE;
  audit["eye_and_actor_anchors_edited"] = false;
  return audit;
}

}  // namespace yt::game::RoomDecor
