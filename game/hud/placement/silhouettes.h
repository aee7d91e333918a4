#pragma once
// Figure silhouettes: for each figure image, the horizontal bands of its painted body in
// pixels of the source image, and the world quads those bands cover on a placed figure.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace yt::game {

struct SilhouetteBand {
  float top = 0, bottom = 0, left = 0, right = 0;  // source image pixels
};

// Image resource path -> its bands, top to bottom.
using SilhouetteTable = std::unordered_map<std::string, std::vector<SilhouetteBand>>;

// Adds the entries of a silhouette file's "sources" object (path -> {"bands": [[top, bottom,
// left, right], ...]}); an entry already in the table stays. Malformed parts are skipped with
// a message naming `file_name` and the key in *errors.
void merge_silhouettes(SilhouetteTable& table, const nlohmann::json& sources, const std::string& file_name,
                       std::vector<std::string>* errors);

// How a figure image is shown: the region of its source (x, y, width, height), mirroring,
// world units per pixel and its global transform.
struct FigureImage {
  glm::vec4 region{0.0f};
  bool mirrored = false;
  float pixel_size = 0.01f;
  glm::mat4 global{1.0f};
};

// The world quads (left-top, left-bottom, right-bottom, right-top) of the bands clipped to
// the region; bands outside it are left out. Every point is raised to at least `floor_y`.
std::vector<std::array<glm::vec3, 4>> band_quads(const std::vector<SilhouetteBand>& bands, const FigureImage& image,
                                                 float floor_y);

}  // namespace yt::game
