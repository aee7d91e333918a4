#pragma once
// Shaders read from the game's files, loaded once per world and shared by every build, so the
// renderer compiles each dressing shader once instead of after every rebuild; with them the
// texture metrics that the surface shaders' parameters come from, read once as well.
#include <map>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/scene/material.h"
#include "game/world/dress_surface_common.h"

namespace yt::game {

class ShaderCache {
 public:
  explicit ShaderCache(const ResourceRoots& roots) : roots_(roots) {}
  // The shader in the file `path`; null (reported once on stderr) when it cannot be read.
  std::shared_ptr<Shader> file(const std::string& path);
  // A shader made in code from other sources, kept under `name`; `make` runs on first use and
  // may return null (no shader; remembered too).
  template <typename Make>
  std::shared_ptr<Shader> derived(const std::string& name, Make&& make) {
    auto it = shaders_.find(name);
    if (it != shaders_.end()) return it->second;
    return shaders_[name] = make();
  }
  // <folder>/texture-metrics.json, read on first use and kept (empty when it cannot be read).
  const dress::TextureMetrics& texture_metrics(const std::string& folder);

 private:
  const ResourceRoots& roots_;
  std::map<std::string, std::shared_ptr<Shader>> shaders_;
  std::map<std::string, dress::TextureMetrics> metrics_;
};

}  // namespace yt::game
