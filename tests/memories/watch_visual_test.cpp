// The old watch in the two memories where it is seen: lying on the practice table (S02) and on
// its pillow in the shop display (S03).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/collision.h"
#include "game/world/node_helpers.h"
#include "game/world/watch_visual.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

using game::node3d_at;

int adapters(Node& root) {
  int n = 0;
  root.visit([&](Node& c) { n += c.name() == "QuartzWatchV3"; });
  return n;
}

TEST_F(WorldTest, TheWatchLiesOnThePracticeTableOnce) {
  world->build("S02", {}, "P05A");
  Node3D* watch = world->props.at("watch");
  EXPECT_EQ(watch->meta("presentation").as_string(), "tabletop");
  EXPECT_EQ(adapters(*watch), 1);
  auto table = game::world_mesh_bounds(*node3d_at(world->memory_scene, "Geometry/PracticeTable/TableTop"), false);
  auto model = game::world_mesh_bounds(*node3d_at(watch, "ConnectedWrist/QuartzWatchV3"));
  ASSERT_TRUE(table && model);
  EXPECT_NEAR(model->position.y, table->end().y + 0.0002f, 1e-4);
  // Only the watch shows: the placeholder wrist and sleeve are hidden.
  for (auto& c : node3d_at(watch, "ConnectedWrist")->children()) {
    if (c->name() != "QuartzWatchV3") {
      EXPECT_FALSE(static_cast<Node3D*>(c.get())->visible()) << c->name();
    }
  }
  // The collider hugs the watch with a margin, and the anchor follows the watch.
  for (CollisionShape3D* shape : collect_shapes(*watch)) {
    const glm::vec3 size = shape->shape.size;
    EXPECT_LT(size.x * size.z, 0.25f * 0.32f);
    EXPECT_GT(size.y, 0.012f);
  }
  Node3D* anchor = node3d_at(world->memory_scene, "Anchors/Interactions/WatchWrist");
  EXPECT_LT(glm::distance(anchor->global_position(), watch->global_position()), 1e-5f);
  game::WatchVisual::apply_tabletop(*world, *watch);
  EXPECT_EQ(adapters(*watch), 1);
}

TEST_F(WorldTest, TheShopsTargetWatchRestsOnItsPillowOnce) {
  world->build("S03", {}, "P05A");
  Node3D* target = node3d_at(world->memory_scene, game::WatchVisual::TARGET_PATH);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->meta("presentation").as_string(), "display");
  EXPECT_FALSE(node3d_at(target, "Case")->visible());
  auto pillow = game::world_mesh_bounds(*node3d_at(target->parent(), "Pillow"), false);
  auto model = game::world_mesh_bounds(*node3d_at(target, "QuartzWatchV3"));
  ASSERT_TRUE(pillow && model);
  EXPECT_NEAR(model->position.y, pillow->end().y + 0.0002f, 1e-4);
  game::WatchVisual::apply_display(*world, *target);
  EXPECT_EQ(adapters(*target), 1);
}

}  // namespace
}  // namespace yt::test
