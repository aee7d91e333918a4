#pragma once
// glTF binary models (.glb): loading into mesh nodes and writing node trees back out.
//
// Loading keeps the model's node hierarchy with its names and transforms, every triangle
// primitive (positions, normals, UVs, vertex colours, indices) and a StandardMaterial per
// glTF material (base colour and texture, alpha mode, double-sidedness, emission, metallic
// and roughness, unlit). Writing takes a tree of Node3D / MeshInstance3D nodes.
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/scene/node3d.h"

namespace yt {

// Parses .glb bytes; `label` names the file in errors. Null and *error when corrupt.
std::unique_ptr<Node3D> parse_glb(const std::string& bytes, const std::string& label, std::string* error);

// Loads a model by resource path. A missing or corrupt file is an error naming the file
// (written to *error and the log); the caller still gets a node, an empty one.
std::unique_ptr<Node3D> load_glb(const std::string& path, const ResourceRoots& roots, std::string* error = nullptr);

// Writes `root` and everything below it as a .glb (materials: base colour, texture as
// embedded PNG, alpha mode, double-sidedness, emission, metallic, roughness, unlit).
bool write_glb(const std::filesystem::path& path, const Node3D& root, std::string* error);
std::string glb_bytes(const Node3D& root, std::string* error);

// The first mesh found under a loaded model (depth first), for callers that take the
// geometry of a model and drop its nodes; null when there is none.
std::shared_ptr<class Mesh> first_mesh(const Node& root);

}  // namespace yt
