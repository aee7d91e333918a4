/*
 * Finds the meshes a dressing pass works on, loads the texture brightness means that passes hand
 * to their shaders, and swaps material overrides so that a swap can be undone. The replaced
 * override moves into the mesh's own kept_overrides under the caller's key, so a pass must restore
 * with the key it replaced with. Trouble with the metrics file is logged and leaves entries out;
 * the caller still gets a usable map.
 */
#include "game/world/dress_surface_common.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/visual_instance.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game::dress {

Node3D* scene_root(Room& world) {
  if (world.scene_id == "S00") return world.study_visual ? world.study_visual->room_shell : nullptr;
  return world.memory_scene;
}

MeshInstance3D* mesh_at(const Node* root, const std::string& path) {
  return root ? dynamic_cast<MeshInstance3D*>(root->get_node(path)) : nullptr;
}

std::string hex_rgb(Color c) { return c.to_hex(false); }

const char* shading_name(Shading shading) { return shading == Shading::unshaded ? "unshaded" : "lit"; }

TextureMetrics load_texture_metrics(const ResourceRoots& roots, const std::string& folder) {
  TextureMetrics metrics;
  const std::string path = folder + "/texture-metrics.json";
  std::string text, error;
  if (!roots.read_text(path, &text, &error)) {
    log::warn("surface textures: " + error);
    return metrics;
  }
  // With exceptions off, malformed text gives a discarded value, which is not an object, so the
  // next check catches it too.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    log::warn(path + ": expected an object keyed by texture name");
    return metrics;
  }
  for (const auto& [name, value] : j.items()) {
    const auto lin = value.is_object() ? value.find("mean_luma_linear") : value.end();
    const auto srgb = value.is_object() ? value.find("mean_luma_srgb") : value.end();
    // One bad entry is dropped and the rest are kept; metric_of then answers 0.5 for the dropped
    // name.
    if (!value.is_object() || lin == value.end() || srgb == value.end() || !lin->is_number() || !srgb->is_number()) {
      log::warn(path + ": " + name + ": expected numbers mean_luma_linear and mean_luma_srgb");
      continue;
    }
    metrics[name] = {lin->get<double>(), srgb->get<double>()};
  }
  return metrics;
}

TextureMetric metric_of(const TextureMetrics& metrics, const std::string& name) {
  auto it = metrics.find(name);
  return it == metrics.end() ? TextureMetric{} : it->second;
}

void replace_override(MeshInstance3D& mesh, const std::string& key, std::shared_ptr<Material> material) {
  // try_emplace leaves an existing entry alone: after A, B, C under one key, A is still the one
  // kept. A null override is kept as well, so restoring it clears the slot.
  mesh.kept_overrides.try_emplace(key, mesh.material_override);
  mesh.material_override = std::move(material);
}

bool restore_override(MeshInstance3D& mesh, const std::string& key) {
  auto it = mesh.kept_overrides.find(key);
  if (it == mesh.kept_overrides.end()) return false;
  mesh.material_override = std::move(it->second);
  mesh.kept_overrides.erase(it);
  return true;
}

std::string surface_shader_path(const std::string& folder, bool unlit) {
  return folder + "/materials/" + (unlit ? "surface-unlit" : "surface-lit") + ".shader";
}

std::string surface_texture_path(const std::string& folder, const std::string& name) {
  return folder + "/textures/" + name + ".png";
}

}  // namespace yt::game::dress
