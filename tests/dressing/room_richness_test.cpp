#include <gtest/gtest.h>

#include "game/world/dress_fittings_richness.h"
#include "game/world/node_helpers.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

namespace RR = game::RoomRichness;

class RoomRichnessTest : public WorldTest {};

TEST_F(RoomRichnessTest, PackingRoomCurtainsBecomeARodWithPleatedPanels) {
  world->build("S06", {}, "P07");
  Node3D& scene = *world->memory_scene;
  const Variant audit = scene.meta("room_richness_audit");
  ASSERT_EQ(audit["added"].as_array().size(), 1u) << audit.to_json().dump();
  EXPECT_EQ(audit["added"].as_array()[0].as_string(), "Geometry/Window/CurtainStructure");
  EXPECT_FALSE(game::node3d_at(&scene, "Geometry/Window/CurtainLeft")->visible());
  EXPECT_FALSE(game::node3d_at(&scene, "Geometry/Window/CurtainRight")->visible());
  EXPECT_NE(scene.get_node("Geometry/Window/CurtainStructure/Rod"), nullptr);
  // Marked: a second run adds nothing.
  EXPECT_TRUE(Variant(RR::apply_s06(scene, world->roots()))["added"].as_array().empty());
  int structures = 0;
  for (auto& c : game::node3d_at(&scene, "Geometry/Window")->children()) structures += c->name() == "CurtainStructure";
  EXPECT_EQ(structures, 1);
}

TEST_F(RoomRichnessTest, AWindowWithOneCurtainGetsNothing) {
  Node3D scene("S06");
  auto* window = scene.add<Node3D>("Geometry")->add<Node3D>("Window");
  window->add<Node3D>("CurtainLeft");
  const Variant audit(RR::apply_s06(scene, world->roots()));
  ASSERT_EQ(audit["missing"].as_array().size(), 1u);
  EXPECT_EQ(audit["missing"].as_array()[0].as_string(), "Geometry/Window/CurtainRight");
  EXPECT_TRUE(game::node3d_at(window, "CurtainLeft")->visible());
  EXPECT_EQ(window->child_count(), 1u);
  EXPECT_FALSE(scene.has_meta(RR::S06_MARK));
}

}  // namespace
}  // namespace yt::test
