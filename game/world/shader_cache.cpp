/*
 * Looks up shaders and texture metrics by path and loads what is absent. A shader that cannot be
 * read is kept as a null entry, so later lookups neither read the file nor warn again.
 */
#include "game/world/shader_cache.h"

#include "engine/core/log.h"

namespace yt::game {

std::shared_ptr<Shader> ShaderCache::file(const std::string& path) {
  auto it = shaders_.find(path);
  if (it != shaders_.end()) return it->second;
  auto shader = std::make_shared<Shader>();
  std::string error;
  if (!roots_.read_text(path, &shader->code, &error)) {
    log::warn("shader: " + error);
    shader = nullptr;
  } else {
    shader->name = path;
  }
  return shaders_[path] = shader;
}

// The returned reference survives later insertions, since map nodes do not move.
const dress::TextureMetrics& ShaderCache::texture_metrics(const std::string& folder) {
  auto it = metrics_.find(folder);
  if (it == metrics_.end()) it = metrics_.emplace(folder, dress::load_texture_metrics(roots_, folder)).first;
  return it->second;
}

}  // namespace yt::game
