// The dressing passes over the real rooms: each build stores its audits on the scene root, and
// a rebuild of the same room stores the same audits.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/resources.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::test {
namespace {

const Node* audit_root(const game::Room& world) {
  if (world.scene_id == "S00") return world.study_visual ? world.study_visual->room_shell : nullptr;
  return world.memory_scene;
}

class BuiltScenes : public ::testing::TestWithParam<const char*> {
 protected:
  // Builds the scene; the node its audits are kept on, null when the scene has none.
  const Node* build() {
    world.build(GetParam(), {}, {});
    return audit_root(world);
  }
  game::Room world{ResourceRoots::standard()};
};

TEST_P(BuiltScenes, SurfaceTexturesRebuildAlike) {
  const Node* root = build();
  if (!root) GTEST_SKIP() << "no authored scene";
  const Variant audit = root->meta("surface_texture_audit");
  ASSERT_FALSE(audit.is_null());
  world.build(GetParam(), {}, {});
  EXPECT_EQ(audit_root(world)->meta("surface_texture_audit"), audit);
}

// The detail pass leaves glossy, glowing or see-through parts alone; every part the rooms name
// as a target is authored matte, so that none of them is left out of the pass.
TEST_P(BuiltScenes, EveryDetailTargetIsAuthoredForThePass) {
  const Node* root = build();
  if (!root) GTEST_SKIP() << "no authored scene";
  const Variant audit = root->meta("surface_detail_audit");
  ASSERT_TRUE(audit["ok"].as_bool()) << audit.to_json().dump();
  for (const Variant& row : audit["skipped"].as_array())
    EXPECT_EQ(row["reason"].as_string(), "hidden by current staging; do not alter") << row["path"].as_string();
  EXPECT_FALSE(audit["applied"].as_array().empty());
}

TEST(BuiltStudy, FloorAndTableAreTextured) {
  game::Room world(ResourceRoots::standard());
  world.build("S00", {}, {});
  ASSERT_NE(world.study_visual, nullptr);
  std::vector<std::string> applied;
  for (const Variant& row : audit_root(world)->meta("surface_texture_audit")["applied"].as_array())
    applied.push_back(row["path"].as_string());
  for (const char* path : {"Architecture/Floor", "Architecture/BackWall", "MainTable/TableTop"})
    EXPECT_NE(std::find(applied.begin(), applied.end(), path), applied.end()) << path;
}

INSTANTIATE_TEST_SUITE_P(Scenes, BuiltScenes, ::testing::Values("S00", "S01", "S02", "S03", "S04", "S05", "S06"));

}  // namespace
}  // namespace yt::test
