#pragma once
// Writes a Model as a binary glTF file and reads it back to check it.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/models/model_parts.h"

namespace yt::models {

bool write_glb(const Model& model, const std::filesystem::path& file, std::string* error);
// Loads the file with the glTF reader and returns its node names, in node order.
bool read_node_names(const std::filesystem::path& file, std::vector<std::string>* names, std::string* error);

}  // namespace yt::models
