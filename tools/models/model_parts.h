#pragma once
// A model as the tool builds it: named parts, each one flat-coloured mesh under a parent.
#include <string>
#include <vector>

#include "tools/models/mesh_shapes.h"

namespace yt::models {

struct Part {
  std::string name;
  int parent = -1;  // index of the parent part, -1 for the model's root node
  Vec3 translation;
  Mesh mesh;        // may be empty: a pivot or a group
  std::string colour = "ffffff";  // sRGB hex; written as a linear base colour
  float roughness = 0.85f;
  float metallic = 0.0f;
  float alpha = 1.0f;  // below 1: a blended material (window glass)
};

struct Model {
  std::string path;  // resource path under the generated root
  std::string root;  // name of the root node
  std::vector<Part> parts;
  std::string purpose;  // one line for the model table
};

// Adds a part and returns its index, so children can name it as their parent.
int add_part(Model& model, Part part);

std::vector<Model> build_models();

}  // namespace yt::models
