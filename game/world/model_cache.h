#pragma once
// Models the world installs on every build, loaded once: each request hands out a fresh node
// tree that shares the loaded meshes and materials, so rebuilding a room reads no file again
// and uploads no geometry again.
#include <map>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/scene/node3d.h"

namespace yt::game {

class ModelCache {
 public:
  explicit ModelCache(const ResourceRoots& roots) : roots_(roots) {}

  // A new copy of the model's node tree; an empty node (the loader logged why) when the file
  // is missing or corrupt.
  std::unique_ptr<Node3D> instance(const std::string& path);
  // SHA-256 of the model file (64 lowercase hex digits); empty when it could not be read.
  const std::string& digest(const std::string& path);
  bool exists(const std::string& path);

 private:
  struct Entry {
    std::unique_ptr<Node3D> model;
    std::string digest;
    bool found = false;
  };
  Entry& entry(const std::string& path);

  const ResourceRoots& roots_;
  std::map<std::string, Entry> entries_;
};

// A copy of a tree of plain 3D nodes and mesh nodes sharing meshes and materials.
std::unique_ptr<Node3D> clone_model_tree(const Node3D& source);

}  // namespace yt::game
