/*
 * Loads the authored scene of a memory, attaches it to the room and fits it for its scene id.
 * build_environment drives the work: it reads the scene file, logs absent contract nodes, hands
 * the tree to the room, runs the fits, adds accessories and finally applies the optional interface
 * file. Problems with the scene file itself end in a null result, while missing nodes, accessories
 * or interface data are tolerated and the build goes on. The interface data is also kept as
 * metadata on the scene root, where later code can read it.
 */
#include "game/world/memory_visual.h"

#include "engine/core/log.h"
#include "engine/scene/lights.h"
#include "engine/scene/scene_file.h"
#include "game/world/bed_visual.h"
#include "game/world/node_helpers.h"
#include "game/world/s01_s02_spaces.h"
#include "game/world/s04_stage.h"
#include "game/world/world.h"

namespace yt::game::MemoryVisual {
namespace {

constexpr const char* kAccessories = "assets/memories/accessories/";

// An authored scene made into plain 3D nodes, or null (logged) when it cannot be read.
std::unique_ptr<Node3D> instance_scene(const Room& world, const std::string& path) {
  std::string error;
  SceneLoadOptions options;
  options.font = world.glyph_source();
  std::unique_ptr<Node> loaded = load_scene(path, world.roots(), &error, options);
  if (!loaded) {
    log::warn("memory: " + error);
    return nullptr;
  }
  // The root has to be a Node3D because callers position it and attach it as one. On this path the
  // loaded tree is still owned by the unique_ptr and is freed on return.
  if (!dynamic_cast<Node3D*>(loaded.get())) {
    log::warn("memory: " + scene_file_path(path) + ": /root: expected a 3D node");
    return nullptr;
  }
  // The dynamic_cast above has proved the type, so the static cast is sound; release passes
  // ownership to the new pointer without a moment where two owners exist.
  return std::unique_ptr<Node3D>(static_cast<Node3D*>(loaded.release()));
}

// Instances an accessory scene under `parent` at `position`; a missing one is logged and skipped.
Node3D* add_accessory(const Room& world, Node3D* parent, const std::string& name, glm::vec3 position) {
  // A null parent is accepted so that callers can pass a node lookup straight in; nothing is
  // loaded in that case.
  if (!parent) return nullptr;
  std::unique_ptr<Node3D> accessory = instance_scene(world, kAccessories + name);
  if (!accessory) return nullptr;
  accessory->set_position(position);
  return static_cast<Node3D*>(parent->add_child(std::move(accessory)));
}

void add_s05_accessories(Room& world, Node3D& scene) {
  Node3D* geometry = node3d_at(&scene, "Geometry");
  add_accessory(world, geometry, "bedside-rug-v2", {1.2f, 0.0f, -0.15f});
  add_accessory(world, geometry, "doorframe-finish-v2", {0.0f, 0.0f, 0.0f});
  if (Node3D* leaf = node3d_at(&scene, "Geometry/Doorway/OpenLeaf")) {
    add_accessory(world, leaf, "door-leaf-hardware-v2", {0.0f, 0.0f, 0.0f});
    // The hardware accessory takes the place of these two parts. They are hidden, not removed, so
    // their contract paths still resolve.
    for (const char* part : {"Handle", "LockPlate"})
      if (Node3D* n = node3d_at(leaf, part)) n->hide();
  }
  BedVisual::fit_accessories(scene);
}

nlohmann::json read_interface(const Room& world, const std::string& scene_id) {
  const std::string path = interface_path(scene_id);
  // The interface file is optional, so its absence is silent, while an unreadable or malformed one
  // is logged. These cases all return an empty object, which environment_settings reports as not
  // present.
  if (!world.roots().exists(path)) return nlohmann::json::object();
  std::string text, error;
  if (!world.roots().read_text(path, &text, &error)) {
    log::warn("memory: " + error);
    return nlohmann::json::object();
  }
  // With exceptions switched off, a syntax error gives a discarded value. That value is not an
  // object, so the check below catches bad syntax and a wrong top-level type together.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    log::warn("memory: " + path + ": expected a JSON object; the scene keeps its own light");
    return nlohmann::json::object();
  }
  return j;
}

void add_environment(Node3D& scene, const EnvironmentSettings& settings) {
  auto env = std::make_unique<WorldEnvironment>("MemoryEnvironment");
  env->environment.background = settings.background;
  env->environment.ambient = settings.ambient;
  env->environment.ambient_energy = settings.ambient_energy;
  env->environment.tonemap = ToneMap::linear;
  // The first environment in the tree wins: this one replaces any the scene brought along.
  Node* added = scene.add_child(std::move(env));
  scene.move_child(added, 0);
}

// The fallback covers a missing key, a value that is not a string and a string that does not
// parse, so one bad colour does not spoil the other settings.
Color hex_or(const nlohmann::json& j, const char* key, Color fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return fallback;
  return Color::parse_hex(it->get<std::string>()).value_or(fallback);
}

}  // namespace

std::string scene_path(const std::string& scene_id) { return "assets/memories/" + scene_id + "/scene"; }
std::string interface_path(const std::string& scene_id) { return "assets/memories/" + scene_id + "/interface.json"; }

std::vector<std::string> missing_contract_nodes(const Node& scene, const std::string& scene_id) {
  // These two apply to any scene id, including one without a branch below. S02 asks for the most:
  // 2 here, 4 for the sheets and 4 for the card, 10 in total.
  std::vector<std::string> required = {"Anchors/Eye", "Geometry"};
  if (scene_id == "S01") {
    required.insert(required.end(), {"Geometry/NightWindow", "Geometry/Table/Top", "Geometry/Table/TopMiddleColor"});
  } else if (scene_id == "S02") {
    for (const char* sheet : {"UpperSheet", "LowerSheet"})
      for (const char* part : {"PaperBody", "AccurateRecord"})
        required.push_back(std::string("Geometry/PracticePapers/") + sheet + "/" + part);
    for (const char* part : {"CardBody", "Back", "FaceSuccess", "FaceFailure"})
      required.push_back(std::string("Geometry/PracticeCard/") + part);
  } else if (scene_id == "S04") {
    required.push_back("Geometry/Television/SelectionScreen");
  } else if (scene_id == "S05") {
    for (const char* part : {"Handle", "LockPlate"}) required.push_back(std::string("Geometry/Doorway/OpenLeaf/") + part);
  } else if (scene_id == "S06") {
    required.push_back("Geometry/PlayerWallet");
  }
  std::vector<std::string> missing;
  for (const std::string& path : required)
    if (!scene.get_node(path)) missing.push_back(path);
  return missing;
}

EnvironmentSettings environment_settings(const nlohmann::json& interface) {
  EnvironmentSettings s;
  if (!interface.is_object()) return s;
  nlohmann::json chosen;
  // The first block that is an object wins, even an empty one. With {"environment": {},
  // "lighting": {...}} the lighting is not consulted and the result stays not present.
  if (auto env = interface.find("environment"); env != interface.end() && env->is_object()) {
    chosen = *env;
  } else if (auto lighting = interface.find("lighting"); lighting != interface.end() && lighting->is_object()) {
    if (auto a = lighting->find("environment_by_integrator"); a != lighting->end() && a->is_object())
      chosen = *a;
    else if (auto b = lighting->find("recommended_environment"); b != lighting->end() && b->is_object())
      chosen = *b;
    else
      chosen = *lighting;
  }
  // A non-empty block counts as present even if it holds none of the keys below; the struct
  // defaults are then applied to the scene.
  if (!chosen.is_object() || chosen.empty()) return s;
  s.present = true;
  // Each lookup falls back on the previous result, so background_color beats preview_background,
  // which beats background, which beats the default. A file with only the first two of
  // "background" and "preview_background" ends up with the preview colour.
  Color background = hex_or(chosen, "background", s.background);
  background = hex_or(chosen, "preview_background", background);
  s.background = hex_or(chosen, "background_color", background);
  s.ambient = hex_or(chosen, "ambient_color", s.ambient);
  if (auto e = chosen.find("ambient_energy"); e != chosen.end() && e->is_number())
    s.ambient_energy = e->get<float>();
  return s;
}

Node3D* build_environment(Room& world, const std::string& scene_id) {
  const std::string path = scene_path(scene_id);
  if (!world.roots().exists(scene_file_path(path))) return nullptr;
  std::unique_ptr<Node3D> loaded = instance_scene(world, path);
  if (!loaded) return nullptr;
  // Checked before the fits and accessories touch the tree, so the warnings describe the authored
  // file alone. They do not stop the build.
  for (const std::string& node : missing_contract_nodes(*loaded, scene_id))
    log::warn("memory: " + scene_file_path(path) + ": missing node \"" + node + "\"" +
              (node == "Anchors/Eye" ? "; the camera takes the memory's default view" : "; its staging is skipped"));
  // The room owns the scene from here on; the reference and the returned pointer stay usable only
  // while the room keeps that child.
  Node3D& scene = *static_cast<Node3D*>(world.room->add_child(std::move(loaded)));

  if (scene_id == "S01") S01Space::apply(scene);
  if (scene_id == "S02") S02Space::apply(scene);
  // Must come before add_s05_accessories, which ends by fitting the accessories to the bed.
  if (scene_id == "S05") BedVisual::apply(scene);
  if (scene_id == "S04") S04Stage::apply(world, scene);

  if (scene_id == "S01") add_accessory(world, node3d_at(&scene, "Geometry/NightWindow"), "curtain-open-v2", {0, 0, 0.2f});
  if (scene_id == "S05") add_s05_accessories(world, scene);

  const nlohmann::json interface = read_interface(world, scene_id);
  scene.set_meta("interface", Variant::from_json(interface));
  const EnvironmentSettings settings = environment_settings(interface);
  if (settings.present) add_environment(scene, settings);
  return &scene;
}

void place_on_anchor(Node3D& node, const Node3D& anchor) {
  // Starting from the node's own rotation lets a tilted object keep its tilt: (10, 0, 5) on an
  // anchor with yaw 90 becomes (10, 90, 5). place_actors does not use this for figures, as they
  // take the anchor's full rotation.
  glm::vec3 rotation = node.global_rotation_degrees();
  rotation.y = anchor.global_rotation_degrees().y;
  node.set_global_rotation_degrees(rotation);
  node.set_global_position(anchor.global_position());
}

}  // namespace yt::game::MemoryVisual
