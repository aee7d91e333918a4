#pragma once
// Authored scenes: JSON node trees (`*.json`, format described in SCENE_FORMAT.md next to
// this file). Loading makes real nodes; unknown node types or fields are errors naming the
// file and the JSON path; a missing model or texture is logged and shows as magenta.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/scene/sprite3d.h"

namespace yt {

struct SceneLoadOptions {
  // Given to every Label3D of the scene (the game's pixel font).
  std::shared_ptr<GlyphSource> font;
  int max_instance_depth = 16;  // scenes instancing scenes; deeper is an error (a cycle)
};

// "assets/memories/S01/scene" -> "assets/memories/S01/scene.json"; paths ending in .json stay.
std::string scene_file_path(const std::string& path);

// Null on error, with *error "file: /json/path: what was expected".
std::unique_ptr<Node> load_scene(const std::string& path, const ResourceRoots& roots = ResourceRoots::standard(),
                                 std::string* error = nullptr, const SceneLoadOptions& options = {});
std::unique_ptr<Node> parse_scene(const std::string& text, const std::string& label, const ResourceRoots& roots,
                                  std::string* error, const SceneLoadOptions& options = {});

// The tree as a scene document (instances and models written out as the nodes they made).
nlohmann::json scene_to_json(const Node& root);
bool save_scene(const std::filesystem::path& path, const Node& root, std::string* error);

}  // namespace yt
