// Facing clusters: every level of a surface cut into clusters of the same triangles, and a
// cluster skipped only when none of its triangles faces the eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/facing_clusters.h"
#include "engine/render/mesh_lod.h"
#include "engine/scene/mesh.h"

namespace {

using Triangle = std::array<std::uint32_t, 3>;

// The triangles of a range, each turned to start at its smallest index (same winding), sorted.
std::vector<Triangle> triangles_of(const std::vector<std::uint32_t>& indices, std::uint32_t first, std::uint32_t count) {
  std::vector<Triangle> out;
  for (std::uint32_t t = first; t + 2 < first + count; t += 3) {
    Triangle tri{indices[t], indices[t + 1], indices[t + 2]};
    std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
    out.push_back(tri);
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Fixture {
  std::shared_ptr<yt::Mesh> mesh = yt::make_sphere_mesh(0.5f, 1.0f, 32, 32);
  const yt::MeshSurface& surface = mesh->surfaces[0];
  yt::SurfaceLods plain = yt::build_surface_lods(surface.positions, surface.indices);
  yt::SurfaceLods cut = [&] {
    yt::LodOptions options;
    options.facing_clusters = true;
    return yt::build_surface_lods(surface.positions, surface.indices, options);
  }();
};

TEST(FacingClusters, EveryLevelIsCutIntoClustersOfItsOwnTriangles) {
  Fixture f;
  ASSERT_EQ(f.cut.levels.size(), f.plain.levels.size());
  ASSERT_GE(f.cut.levels.size(), 3u);
  for (size_t l = 0; l < f.cut.levels.size(); ++l) {
    SCOPED_TRACE("level " + std::to_string(l));
    const yt::LodLevel& level = f.cut.levels[l];
    ASSERT_GT(level.cluster_count, 1u);
    // The clusters follow each other over exactly the level's range.
    std::uint32_t next = level.first;
    for (std::uint32_t c = level.first_cluster; c < level.first_cluster + level.cluster_count; ++c) {
      EXPECT_EQ(f.cut.clusters[c].first, next);
      EXPECT_EQ(f.cut.clusters[c].count % 3, 0u);
      next += f.cut.clusters[c].count;
    }
    EXPECT_EQ(next, level.first + level.count);
    // The same triangles, with the same winding, as the level had before it was cut.
    const yt::LodLevel& before = f.plain.levels[l];
    EXPECT_EQ(triangles_of(f.cut.indices, level.first, level.count),
              triangles_of(f.plain.indices, before.first, before.count));
  }
}

TEST(FacingClusters, AClusterIsSkippedOnlyWhenNoneOfItsTrianglesFacesTheEye) {
  Fixture f;
  const std::vector<glm::vec3>& p = f.surface.positions;
  int skipped = 0, clusters = 0;
  // Eyes all around the sphere, near and far.
  for (float distance : {0.8f, 2.0f, 12.0f}) {
    for (int k = 0; k < 24; ++k) {
      const float a = 0.7f * static_cast<float>(k), b = 0.37f * static_cast<float>(k * k % 11) - 1.8f;
      const glm::vec3 eye = distance * glm::vec3(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
      for (const yt::FacingCluster& c : f.cut.clusters) {
        ++clusters;
        if (!yt::cluster_faces_away(c, eye)) continue;
        ++skipped;
        for (std::uint32_t t = c.first; t < c.first + c.count; t += 3) {
          const glm::vec3 a0 = p[f.cut.indices[t]], a1 = p[f.cut.indices[t + 1]], a2 = p[f.cut.indices[t + 2]];
          const glm::vec3 normal = glm::cross(a1 - a0, a2 - a0);  // counter-clockwise front
          ASSERT_LE(glm::dot(normal, eye - a0), 1e-7f) << "a skipped triangle faces the eye";
        }
      }
    }
  }
  // And the cut is worth having: a good part of the clusters turn away from any one eye.
  EXPECT_GT(skipped, clusters / 5);
}

TEST(FacingClusters, NeighbouringClustersToDrawAreJoinedIntoOneRange) {
  // Four clusters in a row; the second faces away from an eye on +Z.
  auto cluster = [](std::uint32_t first, glm::vec3 axis) {
    yt::FacingCluster c;
    c.first = first;
    c.count = 30;
    c.apex = glm::vec3(0);
    c.axis = axis;
    c.cutoff = 0.5f;
    return c;
  };
  const std::vector<yt::FacingCluster> clusters = {cluster(0, {0, 0, 1}), cluster(30, {0, 0, -1}),
                                                   cluster(60, {0, 0, 1}), cluster(90, {1, 0, 0})};
  std::vector<yt::IndexRange> ranges;
  yt::facing_ranges(clusters, {0, 0, 5}, &ranges);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].first, 0u);
  EXPECT_EQ(ranges[0].count, 30u);
  EXPECT_EQ(ranges[1].first, 60u);
  EXPECT_EQ(ranges[1].count, 60u);
  // A cluster without a cone (normals all round) is always drawn.
  yt::FacingCluster round = cluster(0, {0, 0, -1});
  round.cutoff = 1.0f;
  EXPECT_FALSE(yt::cluster_faces_away(round, {0, 0, 5}));
}

}  // namespace
