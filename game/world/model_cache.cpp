/*
 * Reads and parses a model file once per path, then hands out independent copies of the cached
 * tree. The three public lookups go through entry, which loads on first use, so even exists may
 * read the file. Copies have their own nodes but share meshes and materials by pointer, so editing
 * a shared mesh would change the other copies too.
 */
#include "game/world/model_cache.h"

#include "engine/core/log.h"
#include "engine/scene/gltf.h"
#include "engine/scene/visual_instance.h"
#include "game/world/sha256.h"

namespace yt::game {

std::unique_ptr<Node3D> clone_model_tree(const Node3D& source) {
  std::unique_ptr<Node3D> copy;
  if (auto* mesh = dynamic_cast<const MeshInstance3D*>(&source)) {
    auto m = std::make_unique<MeshInstance3D>(source.name(), mesh->mesh);
    m->material_override = mesh->material_override;
    m->surface_overrides = mesh->surface_overrides;
    m->cast_shadow = mesh->cast_shadow;
    copy = std::move(m);
  } else {
    copy = std::make_unique<Node3D>(source.name());
  }
  copy->set_transform(source.transform());
  copy->set_visible(source.visible());
  for (const auto& [key, value] : source.metadata()) copy->set_meta(key, value);
  // Children that are not Node3D are dropped together with whatever hangs below them.
  for (const auto& c : source.children())
    if (auto* child = dynamic_cast<const Node3D*>(c.get())) copy->add_child(clone_model_tree(*child));
  return copy;
}

ModelCache::Entry& ModelCache::entry(const std::string& path) {
  auto it = entries_.find(path);
  if (it != entries_.end()) return it->second;
  Entry e;
  std::string bytes, error;
  if (roots_.read_text(path, &bytes, &error)) {
    e.model = parse_glb(bytes, path, &error);
    e.found = e.model != nullptr;
    if (e.found) e.digest = sha256_hex(bytes);
  }
  // A failure is cached as well: the warning appears once, the file is not tried again, and
  // instance still has an empty node to copy.
  if (!e.found) {
    log::warn("world: " + error);
    e.model = std::make_unique<Node3D>();
  }
  return entries_.emplace(path, std::move(e)).first->second;
}

std::unique_ptr<Node3D> ModelCache::instance(const std::string& path) { return clone_model_tree(*entry(path).model); }
const std::string& ModelCache::digest(const std::string& path) { return entry(path).digest; }
bool ModelCache::exists(const std::string& path) { return entry(path).found; }

}  // namespace yt::game
