#include "engine/render/mesh_lod.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

namespace yt {

namespace {

// No level strays further than half the mesh's extent: beyond that it is no longer the shape.
constexpr float kMaxRelativeError = 0.5f;

// Whole triangles whose three indices name existing vertices; a stray index drops its own
// triangle only, never shifts the triangles after it.
std::vector<std::uint32_t> valid_triangles(std::span<const std::uint32_t> indices, size_t vertex_count) {
  std::vector<std::uint32_t> out;
  out.reserve(indices.size() - indices.size() % 3);
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    if (indices[t] >= vertex_count || indices[t + 1] >= vertex_count || indices[t + 2] >= vertex_count) continue;
    out.insert(out.end(), {indices[t], indices[t + 1], indices[t + 2]});
  }
  return out;
}

// Drops the triangles a simplification left without area (two corners on one spot, such as
// the copies of a vertex along a texture seam).
void drop_degenerate(std::vector<std::uint32_t>* indices, std::span<const glm::vec3> positions) {
  size_t kept = 0;
  for (size_t t = 0; t + 2 < indices->size(); t += 3) {
    const std::uint32_t a = (*indices)[t], b = (*indices)[t + 1], c = (*indices)[t + 2];
    if (a == b || b == c || a == c) continue;
    if (positions[a] == positions[b] || positions[b] == positions[c] || positions[a] == positions[c]) continue;
    (*indices)[kept++] = a;
    (*indices)[kept++] = b;
    (*indices)[kept++] = c;
  }
  indices->resize(kept);
}

// The positions with every group of corners closer than `tolerance` moved onto one of them.
// Copies of a vertex along a texture seam or a hard edge are often a rounding apart (the
// sine of a full turn is not zero); the simplifier must see them as one spot, or it treats
// the seam as an open border, moves its two sides apart and opens cracks.
std::vector<glm::vec3> welded_positions(std::span<const glm::vec3> positions, float tolerance) {
  std::vector<glm::vec3> out(positions.begin(), positions.end());
  if (!(tolerance > 0)) return out;
  auto cell_of = [&](glm::vec3 p) { return glm::ivec3(glm::floor(p / tolerance)); };
  auto key = [](glm::ivec3 c) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.x)) * 73856093u) ^
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.y)) * 19349663u << 21) ^
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.z)) * 83492791u << 42);
  };
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells;  // representatives by cell
  cells.reserve(positions.size());
  for (std::uint32_t i = 0; i < positions.size(); ++i) {
    const glm::vec3 p = positions[i];
    const glm::ivec3 c = cell_of(p);
    bool found = false;
    for (int dz = -1; dz <= 1 && !found; ++dz)
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          auto it = cells.find(key(c + glm::ivec3(dx, dy, dz)));
          if (it == cells.end()) continue;
          for (std::uint32_t r : it->second) {
            if (glm::all(glm::lessThanEqual(glm::abs(positions[r] - p), glm::vec3(tolerance)))) {
              out[i] = positions[r];
              found = true;
              break;
            }
          }
        }
    if (!found) cells[key(c)].push_back(i);
  }
  return out;
}

// Cuts every level into facing clusters, in place.
void cut_levels_into_clusters(SurfaceLods* lods, std::span<const glm::vec3> positions) {
  for (LodLevel& level : lods->levels) {
    std::vector<FacingCluster> clusters = cut_into_clusters(&lods->indices, level.first, level.count, positions);
    level.first_cluster = static_cast<std::uint32_t>(lods->clusters.size());
    level.cluster_count = static_cast<std::uint32_t>(clusters.size());
    lods->clusters.insert(lods->clusters.end(), clusters.begin(), clusters.end());
  }
}

}  // namespace

SurfaceLods build_surface_lods(std::span<const glm::vec3> positions, std::span<const std::uint32_t> indices,
                               const LodOptions& options) {
  SurfaceLods out;
  std::vector<std::uint32_t> full = valid_triangles(indices, positions.size());
  if (!full.empty()) meshopt_optimizeVertexCache(full.data(), full.data(), full.size(), positions.size());
  out.levels.push_back({0, static_cast<std::uint32_t>(full.size()), 0.0f});
  out.indices = full;
  const size_t triangles = full.size() / 3;
  if (triangles < options.min_triangles || options.ratio <= 0 || options.ratio >= 1) {
    if (options.facing_clusters) cut_levels_into_clusters(&out, positions);
    return out;
  }

  const float extent = meshopt_simplifyScale(&positions[0].x, positions.size(), sizeof(glm::vec3));
  const std::vector<glm::vec3> welded = welded_positions(positions, extent * 1e-5f);
  const float* xyz = &welded[0].x;
  std::vector<std::uint32_t> level(full.size());
  size_t previous = triangles;
  float previous_error = 0;
  for (int l = 1; l < options.max_levels; ++l) {
    const size_t target = static_cast<size_t>(static_cast<float>(previous) * options.ratio);
    if (target < options.floor_triangles) break;
    float relative_error = 0;
    // Each level is simplified from the full surface, so its error is measured against it.
    // Open borders stay put: where two surfaces of a mesh meet, neither may pull away.
    const size_t n = meshopt_simplify(level.data(), full.data(), full.size(), xyz, positions.size(),
                                      sizeof(glm::vec3), target * 3, kMaxRelativeError, meshopt_SimplifyLockBorder,
                                      &relative_error);
    std::vector<std::uint32_t> simplified(level.begin(), level.begin() + static_cast<std::ptrdiff_t>(n));
    drop_degenerate(&simplified, welded);
    const size_t got = simplified.size() / 3;
    // Stuck on the surface's shape (seams, borders): a level that saves little is not worth one.
    if (got < options.floor_triangles || static_cast<float>(got) > static_cast<float>(previous) * 0.95f) break;
    meshopt_optimizeVertexCache(simplified.data(), simplified.data(), simplified.size(), positions.size());
    const float error = std::max(previous_error, relative_error * extent);
    out.levels.push_back({static_cast<std::uint32_t>(out.indices.size()), static_cast<std::uint32_t>(simplified.size()), error});
    out.indices.insert(out.indices.end(), simplified.begin(), simplified.end());
    previous = got;
    previous_error = error;
  }
  if (options.facing_clusters) cut_levels_into_clusters(&out, positions);
  return out;
}

bool surface_shares_vertices(const MeshSurface& s) {
  return s.normals.size() == s.positions.size() && !s.indices.empty();
}

std::vector<LodLevel> surface_lod_levels(const MeshSurface& s, const LodOptions& options) {
  if (surface_shares_vertices(s)) return build_surface_lods(s.positions, s.indices, options).levels;
  // Drawn as a plain list: with normals, every vertex in order; without, one flat triangle per
  // valid index triple.
  const bool in_order = s.indices.empty() || s.normals.size() == s.positions.size();
  const size_t count = in_order ? s.positions.size() - s.positions.size() % 3
                                : valid_triangles(s.indices, s.positions.size()).size();
  return {LodLevel{0, static_cast<std::uint32_t>(count), 0.0f}};
}

float pixels_per_unit(const glm::mat4& projection, float view_height, float distance) {
  const float focal = std::abs(projection[1][1]) * view_height * 0.5f;
  const bool perspective = projection[2][3] != 0.0f;
  if (!perspective) return focal;
  if (!(distance > 0.0f)) return std::numeric_limits<float>::infinity();
  return focal / distance;
}

size_t choose_lod(std::span<const LodLevel> levels, float scale, float distance, const glm::mat4& projection,
                  float view_height, float max_error_px) {
  const float px = pixels_per_unit(projection, view_height, distance) * scale;
  if (!std::isfinite(px)) return 0;
  for (size_t i = levels.size(); i-- > 1;)
    if (levels[i].error * px <= max_error_px) return i;
  return 0;
}

float max_axis_scale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

const std::vector<LodLevel>& LodTable::levels(const std::shared_ptr<Mesh>& mesh, size_t surface) {
  static const std::vector<LodLevel> kNone;
  if (!mesh) return kNone;
  Entry& e = entries_[mesh.get()];
  if (e.owner.lock() != mesh || e.version != mesh->version() || e.surfaces.size() != mesh->surfaces.size()) {
    e.owner = mesh;
    e.version = mesh->version();
    e.surfaces.clear();
    for (const MeshSurface& s : mesh->surfaces) e.surfaces.push_back(surface_lod_levels(s));
  }
  return surface < e.surfaces.size() ? e.surfaces[surface] : kNone;
}

void LodTable::purge() {
  std::erase_if(entries_, [](const auto& kv) { return kv.second.owner.expired(); });
}

}  // namespace yt
