/*
 * Loads the poster scene and hangs it under the study's shell, using the node's name to recognise
 * an earlier installation.
 */
#include "game/world/dress_fittings_posters.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_file.h"

namespace yt::game::StudyPosters {

Node3D* apply(Node3D& shell, const ResourceRoots& roots, const std::string& folder) {
  if (auto* existing = dynamic_cast<Node3D*>(shell.find_child(NODE, false))) return existing;
  std::string error;
  std::unique_ptr<Node> scene = load_scene(folder + "/S00-posters", roots, &error);
  if (!scene || !dynamic_cast<Node3D*>(scene.get())) {
    log::error("study posters: " + (scene ? folder + "/S00-posters.json: root is not a 3D node" : error));
    return nullptr;
  }
  // The lookup at the top searches for this name, so without the rename a second call would add
  // the posters again.
  scene->set_name(NODE);
  return static_cast<Node3D*>(shell.add_child(std::move(scene)));
}

}  // namespace yt::game::StudyPosters
