/*
 * Reads per-image band tables from JSON and turns an image's bands into quads in world space.
 * merge_silhouettes fills a caller-owned table and can be called once per file, with earlier files
 * taking precedence. band_quads then works on one image's bands: it clips them in source pixels
 * first and transforms only the surviving corners.
 */
#include "game/hud/placement/silhouettes.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/math/transform.h"

namespace yt::game {

namespace {

// The four numbers map by position onto top, bottom, left, right. On failure *band is left as it
// was.
bool read_band(const nlohmann::json& row, SilhouetteBand* band) {
  if (!row.is_array() || row.size() != 4) return false;
  for (const auto& v : row)
    if (!v.is_number()) return false;
  *band = {row[0].get<float>(), row[1].get<float>(), row[2].get<float>(), row[3].get<float>()};
  return true;
}

}  // namespace

void merge_silhouettes(SilhouetteTable& table, const nlohmann::json& sources, const std::string& file_name,
                       std::vector<std::string>* errors) {
  auto complain = [&](const std::string& what) {
    if (errors) errors->push_back(file_name + ": " + what);
  };
  if (!sources.is_object()) {
    complain("\"sources\" must be an object of image paths");
    return;
  }
  for (auto it = sources.begin(); it != sources.end(); ++it) {
    // This check comes before validation, so a malformed repeat of a known key is passed over
    // without a message.
    if (table.count(it.key())) continue;
    const auto& entry = it.value();
    if (!entry.is_object() || !entry.contains("bands") || !entry["bands"].is_array()) {
      complain("sources/" + it.key() + ": expected an object with an array \"bands\"");
      continue;
    }
    std::vector<SilhouetteBand> bands;
    const auto& rows = entry["bands"];
    for (size_t i = 0; i < rows.size(); ++i) {
      SilhouetteBand band;
      if (read_band(rows[i], &band))
        bands.push_back(band);
      else
        complain("sources/" + it.key() + "/bands/" + std::to_string(i) + ": expected four numbers");
    }
    // Reached even when every row was rejected. The key then holds an empty list, which still
    // blocks a later file's entry for the same image.
    table.emplace(it.key(), std::move(bands));
  }
}

std::vector<std::array<glm::vec3, 4>> band_quads(const std::vector<SilhouetteBand>& bands, const FigureImage& image,
                                                 float floor_y) {
  std::vector<std::array<glm::vec3, 4>> out;
  out.reserve(bands.size());
  const float region_left = image.region.x, region_top = image.region.y;
  const float region_right = region_left + image.region.z, region_bottom = region_top + image.region.w;
  const float cx = region_left + 0.5f * image.region.z, cy = region_top + 0.5f * image.region.w;
  // Pixel offsets are taken from the region's centre, and y is flipped because image rows count
  // downwards. With cx = 50, px = 60 gives x = 10, or -11 when mirrored.
  auto to_world = [&](float px, float py) {
    float x = px - cx;
    if (image.mirrored) x = -x - 1.0f;
    const float y = cy - py;
    glm::vec3 p = transform_point(image.global, glm::vec3(x, y, 0.0f) * image.pixel_size);
    p.y = std::max(p.y, floor_y);
    return p;
  };
  for (const SilhouetteBand& b : bands) {
    const float left = std::max(region_left, b.left), right = std::min(region_right, b.right);
    const float top = std::max(region_top, b.top), bottom = std::min(region_bottom, b.bottom);
    // A band outside the region, or only touching its edge, has no extent left. With a region from
    // 10 to 110, a band from 0 to 50 becomes 10 to 50.
    if (right <= left || bottom <= top) continue;
    out.push_back({to_world(left, top), to_world(left, bottom), to_world(right, bottom), to_world(right, top)});
  }
  return out;
}

}  // namespace yt::game
