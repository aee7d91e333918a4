/*
 * Splits a surface's triangles into small clusters, each with a cone bounding its normals, and
 * picks the index ranges worth drawing from a given eye. cut_into_clusters does the costly part
 * and rewrites the index list; facing_ranges then tests each cluster through cluster_faces_away.
 * The ranges refer to the reordered list, so the two must be kept together.
 */
#include "engine/render/facing_clusters.h"

#include <meshoptimizer.h>

#include <glm/geometric.hpp>

namespace yt {

namespace {
// Small clusters have narrow cones, so more of them can be skipped; each is one more range
// to hand to the driver.
constexpr size_t kClusterVertices = 48;
constexpr size_t kClusterTriangles = 32;
// Favour narrow cones over full clusters.
constexpr float kConeWeight = 0.5f;
}  // namespace

std::vector<FacingCluster> cut_into_clusters(std::vector<std::uint32_t>* indices, std::uint32_t first,
                                             std::uint32_t count, std::span<const glm::vec3> positions) {
  std::vector<FacingCluster> out;
  if (count < 3 || positions.empty() || first + count > indices->size()) return out;
  const std::uint32_t* source = indices->data() + first;
  const size_t max_meshlets = meshopt_buildMeshletsBound(count, kClusterVertices, kClusterTriangles);
  std::vector<meshopt_Meshlet> meshlets(max_meshlets);
  std::vector<unsigned int> meshlet_vertices(max_meshlets * kClusterVertices);
  std::vector<unsigned char> meshlet_triangles(max_meshlets * kClusterTriangles * 3);
  const float* xyz = &positions[0].x;
  const size_t n = meshopt_buildMeshlets(meshlets.data(), meshlet_vertices.data(), meshlet_triangles.data(), source, count,
                                         xyz, positions.size(), sizeof(glm::vec3), kClusterVertices, kClusterTriangles,
                                         kConeWeight);
  // Built aside, so the caller's indices stay as they were until the final count is known to
  // match.
  std::vector<std::uint32_t> reordered;
  reordered.reserve(count);
  out.reserve(n);
  for (size_t m = 0; m < n; ++m) {
    const meshopt_Meshlet& ml = meshlets[m];
    const meshopt_Bounds b = meshopt_computeMeshletBounds(&meshlet_vertices[ml.vertex_offset],
                                                          &meshlet_triangles[ml.triangle_offset], ml.triangle_count, xyz,
                                                          positions.size(), sizeof(glm::vec3));
    FacingCluster c;
    c.first = first + static_cast<std::uint32_t>(reordered.size());
    c.count = ml.triangle_count * 3;
    c.apex = {b.cone_apex[0], b.cone_apex[1], b.cone_apex[2]};
    c.axis = {b.cone_axis[0], b.cone_axis[1], b.cone_axis[2]};
    c.cutoff = b.cone_cutoff;
    // Two lookups: the triangle bytes index the cluster's own vertex table, which holds the mesh's
    // vertex numbers. A byte is enough, as a cluster has at most 48 vertices.
    for (unsigned t = 0; t < ml.triangle_count * 3; ++t)
      reordered.push_back(meshlet_vertices[ml.vertex_offset + meshlet_triangles[ml.triangle_offset + t]]);
    out.push_back(c);
  }
  // Whatever went wrong (it should not), the surface keeps its triangles in their old order.
  if (reordered.size() != count) return {};
  std::copy(reordered.begin(), reordered.end(), indices->begin() + first);
  return out;
}

bool cluster_faces_away(const FacingCluster& c, glm::vec3 eye) {
  // Written as a negation so that a NaN cutoff also keeps the cluster; the length test below does
  // the same for an eye exactly at the apex.
  if (!(c.cutoff < 0.9999f)) return false;
  const glm::vec3 to_apex = c.apex - eye;
  const float len = glm::length(to_apex);
  if (!(len > 0.0f)) return false;
  return glm::dot(to_apex / len, c.axis) >= c.cutoff;
}

void facing_ranges(std::span<const FacingCluster> clusters, glm::vec3 eye, std::vector<IndexRange>* out) {
  out->clear();
  for (const FacingCluster& c : clusters) {
    if (cluster_faces_away(c, eye)) continue;
    // Clusters {0, 96}, {96, 90} and {186, 60} all facing the eye become one range {0, 246}; if
    // the middle one faces away, two ranges remain.
    if (!out->empty() && out->back().first + out->back().count == c.first) out->back().count += c.count;
    else out->push_back({c.first, c.count});
  }
}

}  // namespace yt
