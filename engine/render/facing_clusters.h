#pragma once
// Back-facing clusters of a surface, skipped before the vertices are shaded. A closed mesh
// turns about half its triangles away from the eye; the rasteriser drops them only after their
// vertices have been shaded and set up, which on a software rasteriser is a large part of a
// frame. Each level of detail is cut into small clusters of neighbouring triangles with the
// cone that holds all their normals; a cluster whose cone faces away from the eye has no
// triangle facing it and is not drawn.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace yt {

struct FacingCluster {
  std::uint32_t first = 0;  // first index (three per triangle) in the surface's index list
  std::uint32_t count = 0;
  glm::vec3 apex{0.0f};  // the cone, in the mesh's units
  glm::vec3 axis{0.0f, 0.0f, 1.0f};
  float cutoff = 1.0f;  // cos of the cone's half angle; 1 or more: never culled
};

// Reorders the triangles of indices[first, first + count) into clusters of neighbours (the
// same triangles, each once) and returns the clusters, their ranges in the same index list.
std::vector<FacingCluster> cut_into_clusters(std::vector<std::uint32_t>* indices, std::uint32_t first,
                                             std::uint32_t count, std::span<const glm::vec3> positions);

// True when every triangle of the cluster faces away from an eye at `eye` (mesh space): a
// triangle facing away shows its back, with counter-clockwise front faces.
bool cluster_faces_away(const FacingCluster& cluster, glm::vec3 eye);

struct IndexRange {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

// The index ranges to draw of `clusters` for an eye at `eye` (mesh space): the clusters that
// do not face away, neighbours joined into one range.
void facing_ranges(std::span<const FacingCluster> clusters, glm::vec3 eye, std::vector<IndexRange>* out);

}  // namespace yt
