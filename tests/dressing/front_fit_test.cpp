/*
 * Checks how the S06 packing table, chair and wallet end up fitted together, using the depths
 * recorded in front_seat_audit as the reference. Two tests read a room that world->build has
 * already dressed; the last hands FF::apply a bare tree.
 */
#include <gtest/gtest.h>

#include "engine/scene/collision.h"
#include "engine/scene/visual_instance.h"
#include "game/world/dress_fittings_front.h"
#include "game/world/node_helpers.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

namespace FF = game::FrontFit;

// Local bounds are carried through the global transform, so parents' offsets count. A path that is
// absent or not a mesh gives a default Aabb.
Aabb world_box(Node& root, const char* path) {
  auto* mesh = dynamic_cast<MeshInstance3D*>(root.get_node(path));
  return mesh ? mesh->local_aabb().transformed(mesh->global_transform()) : Aabb{};
}

class FrontFitTest : public WorldTest {};

TEST_F(FrontFitTest, PackingTableIsDeeperWithItsNearEdgeKept) {
  world->build("S06", {}, "P07");
  Node3D& scene = *world->memory_scene;
  const Variant audit = scene.meta("front_seat_audit");
  ASSERT_TRUE(audit["ok"].as_bool()) << audit.to_json().dump();
  const Aabb top = world_box(scene, "Geometry/PackingTable/Top");
  EXPECT_NEAR(top.size.z, 0.95f, 1e-4);
  EXPECT_NEAR(top.end().z, audit["near_table_edge_z"].as_double(), 1e-4);
  const float far = static_cast<float>(audit["far_table_edge_z"].as_double());
  EXPECT_NEAR(world_box(scene, "Geometry/Seating/SuQingChair/Seat").end().z, far + 0.08f, 1e-4);
  EXPECT_NEAR(game::node3d_at(&scene, "Anchors/Interactions/Wallet")->global_position().z, far + 0.1f, 1e-4);
  // A second run leaves the table as it is.
  const Variant again(FF::apply(scene));
  // A zero delta means the repeat found nothing left to move; otherwise each call would push the
  // chair further.
  EXPECT_NEAR(world_box(scene, "Geometry/PackingTable/Top").end().z, top.end().z, 1e-4);
  EXPECT_NEAR(again["chair_and_actor_delta_z"].as_double(), 0.0, 1e-4);
}

TEST_F(FrontFitTest, TheWalletStaysPickableFromTheEye) {
  world->build("S06", {}, "P07");
  Node3D* wallet = world->props.at("wallet");
  const glm::vec3 eye = world->scene_eye->global_position();
  const glm::vec3 to = wallet->global_position() - eye;
  const auto hit = cast_ray(*world->room, eye, to, 10.0f);
  // The hit must carry the wallet's own item_id, so a hit on anything in between fails.
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->meta("item_id").as_string(), "wallet");
}

TEST_F(FrontFitTest, WithoutATableNothingChanges) {
  Node3D scene("S06");
  // This PackingTable has no Top mesh to measure.
  scene.add<Node3D>("Geometry")->add<Node3D>("PackingTable");
  const Variant audit(FF::apply(scene));
  EXPECT_FALSE(audit["ok"].as_bool());
  EXPECT_EQ(scene.get_node_as<Node3D>("Geometry/PackingTable")->position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace yt::test
