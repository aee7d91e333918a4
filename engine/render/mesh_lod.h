#pragma once
// Levels of detail of a mesh surface chosen by screen error. A surface with many triangles
// gets a short chain of simplified index lists over its own vertices (a level is just
// another range of one index buffer), each with the largest distance, in the mesh's units,
// that it moves the surface from the full one. Every frame each draw takes the coarsest
// level whose error, projected at the object's distance, stays within about a pixel of the
// picture it is drawn into (or a texel of the shadow map).
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/facing_clusters.h"
#include "engine/scene/mesh.h"

namespace yt {

struct LodLevel {
  std::uint32_t first = 0;  // first index in the surface's index list
  std::uint32_t count = 0;  // indices (three per triangle)
  float error = 0;          // how far the level strays from the full surface, mesh units
  // Its facing clusters (SurfaceLods::clusters), when they were cut: together they are the
  // level's index range.
  std::uint32_t first_cluster = 0;
  std::uint32_t cluster_count = 0;
};

struct LodOptions {
  // Surfaces with fewer triangles keep the full list alone: simplifying them saves nothing.
  std::uint32_t min_triangles = 256;
  // Each level aims at this share of the triangles of the one before it.
  float ratio = 0.7f;
  // No level goes below this many triangles.
  std::uint32_t floor_triangles = 16;
  int max_levels = 12;
  // Every level is also cut into facing clusters (for a renderer that skips those turned away).
  bool facing_clusters = false;
};

// The full index list (whole valid triangles only, ordered for the vertex cache) followed by
// its simplified levels; level 0 is the full list with error 0, errors grow with the level.
struct SurfaceLods {
  std::vector<std::uint32_t> indices;
  std::vector<LodLevel> levels;
  std::vector<FacingCluster> clusters;
};
SurfaceLods build_surface_lods(std::span<const glm::vec3> positions, std::span<const std::uint32_t> indices,
                               const LodOptions& options = {});

// The levels a renderer draws a surface with. Surfaces whose vertices are shared (indexed,
// with normals) get the chain above; others are drawn as one list of their valid triangles.
std::vector<LodLevel> surface_lod_levels(const MeshSurface& surface, const LodOptions& options = {});
bool surface_shares_vertices(const MeshSurface& surface);

// Pixels of a view `view_height` pixels tall that one unit of length covers at `distance` in
// front of the eye (any distance for an orthographic projection). Infinite at or behind the eye.
float pixels_per_unit(const glm::mat4& projection, float view_height, float distance);

// The coarsest level whose error, times `scale` (the object's largest axis scale), covers at
// most `max_error_px` pixels at `distance`. Level 0 when nothing coarser fits.
size_t choose_lod(std::span<const LodLevel> levels, float scale, float distance, const glm::mat4& projection,
                  float view_height, float max_error_px = 1.0f);

// The largest length a unit vector of the model's space gets in the world.
float max_axis_scale(const glm::mat4& model);

// The levels of each surface of the meshes a renderer without GPU meshes meets, kept while
// the mesh stays the same (same object, same version).
class LodTable {
 public:
  const std::vector<LodLevel>& levels(const std::shared_ptr<Mesh>& mesh, size_t surface);
  // Forgets meshes that no longer exist.
  void purge();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> owner;
    std::uint64_t version = 0;
    std::vector<std::vector<LodLevel>> surfaces;
  };
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace yt
