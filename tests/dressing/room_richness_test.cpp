/*
 * Checks the extra details game::RoomRichness adds to two rooms: a curtain rod with panels in S06,
 * and entry details and backplate screws in S05. Each room is tested once as built, where a mark
 * on the scene makes a repeated apply add nothing, and once as a bare tree lacking a required
 * part. In that second case the part is reported and neither nodes nor mark may be left behind.
 */
#include <gtest/gtest.h>

#include "engine/scene/visual_instance.h"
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
  // The flat curtains are hidden and not removed, so their paths still resolve.
  EXPECT_FALSE(game::node3d_at(&scene, "Geometry/Window/CurtainLeft")->visible());
  EXPECT_FALSE(game::node3d_at(&scene, "Geometry/Window/CurtainRight")->visible());
  EXPECT_NE(scene.get_node("Geometry/Window/CurtainStructure/Rod"), nullptr);
  // Marked: a second run adds nothing.
  EXPECT_TRUE(Variant(RR::apply_s06(scene, world->roots()))["added"].as_array().empty());
  // An empty "added" list is only the pass's own report; counting the nodes confirms it.
  int structures = 0;
  for (auto& c : game::node3d_at(&scene, "Geometry/Window")->children()) structures += c->name() == "CurtainStructure";
  EXPECT_EQ(structures, 1);
}

TEST_F(RoomRichnessTest, AWindowWithOneCurtainGetsNothing) {
  Node3D scene("S06");
  auto* window = scene.add<Node3D>("Geometry")->add<Node3D>("Window");
  // Only the left curtain exists. It has to stay visible, because hiding it with no structure to
  // replace it would leave the window bare.
  window->add<Node3D>("CurtainLeft");
  const Variant audit(RR::apply_s06(scene, world->roots()));
  ASSERT_EQ(audit["missing"].as_array().size(), 1u);
  EXPECT_EQ(audit["missing"].as_array()[0].as_string(), "Geometry/Window/CurtainRight");
  EXPECT_TRUE(game::node3d_at(window, "CurtainLeft")->visible());
  EXPECT_EQ(window->child_count(), 1u);
  // Without the mark, a later run is not mistaken for a repeat.
  EXPECT_FALSE(scene.has_meta(RR::S06_MARK));
}

TEST_F(RoomRichnessTest, HotelEntryDetailsStandOnTheDoorWallAndScrewsOnBothBackplates) {
  world->build("S05", {}, "P06");
  Node3D& scene = *world->memory_scene;
  const Variant audit = scene.meta("room_richness_audit");
  EXPECT_TRUE(audit["missing"].as_array().empty()) << audit.to_json().dump();
  const std::string hardware = "Geometry/Doorway/OpenLeaf/DoorLeafHardware/";
  std::vector<std::string> added;
  for (const Variant& path : audit["added"].as_array()) added.push_back(path.as_string());
  // Compares the whole list, so the order counts as well: entry details first, then the front
  // plate, then the back plate.
  EXPECT_EQ(added, (std::vector<std::string>{"Geometry/EntryDetails", hardware + "FrontBackplate/BackplateFixings",
                                             hardware + "BackBackplate/BackplateFixings"}));

  auto* wall = scene.get_node_as<MeshInstance3D>("Geometry/DoorWallLeft");
  // The wall's greatest world z is its face towards the room, and the details have to stand
  // exactly on that plane.
  const float wall_front = wall->local_aabb().transformed(wall->global_transform()).end().z;
  EXPECT_NEAR(game::node3d_at(&scene, "Geometry/EntryDetails")->global_position().z, wall_front, 1e-5f);
  // The front screws face the room on the plate's front; the back ones are turned round onto
  // the plate's back face.
  auto* front_plate = scene.get_node_as<MeshInstance3D>(hardware + "FrontBackplate");
  auto* back_plate = scene.get_node_as<MeshInstance3D>(hardware + "BackBackplate");
  Node3D* front = game::node3d_at(front_plate, "BackplateFixings");
  Node3D* back = game::node3d_at(back_plate, "BackplateFixings");
  // Positions are compared in the plate's own space, as the fixings are its children. An Aabb's
  // position is its minimum corner, so end().z is the front face and position.z the back face.
  EXPECT_NEAR(front->position().z, front_plate->local_aabb().end().z, 1e-6f);
  EXPECT_NEAR(back->position().z, back_plate->local_aabb().position.z, 1e-6f);
  EXPECT_NEAR(front->rotation_degrees().y, 0.0f, 1e-4f);
  // The half turn makes the back screws point away from the plate; without it they would face into
  // it.
  EXPECT_NEAR(back->rotation_degrees().y, 180.0f, 1e-4f);

  // Marked: a second run adds nothing.
  EXPECT_TRUE(Variant(RR::apply_s05(scene, world->roots()))["added"].as_array().empty());
  int details = 0;
  for (auto& c : game::node3d_at(&scene, "Geometry")->children()) details += c->name() == "EntryDetails";
  EXPECT_EQ(details, 1);
}

TEST_F(RoomRichnessTest, AHotelDoorWithoutItsHardwareGetsNoEntryDetails) {
  Node3D scene("S05");
  auto* geometry = scene.add<Node3D>("Geometry");
  geometry->add<MeshInstance3D>("DoorWallLeft");
  // The wall and the door leaf are there but the leaf has no DoorLeafHardware. Wall and hardware
  // are reported as one joint entry, hence a single "missing" line.
  geometry->add<Node3D>("Doorway")->add<Node3D>("OpenLeaf");
  const Variant audit(RR::apply_s05(scene, world->roots()));
  ASSERT_EQ(audit["missing"].as_array().size(), 1u);
  EXPECT_EQ(audit["missing"].as_array()[0].as_string(), "DoorWallLeft / existing DoorLeafHardware");
  EXPECT_TRUE(audit["added"].as_array().empty());
  // The two children are the wall and the doorway added above.
  EXPECT_EQ(geometry->child_count(), 2u);
  EXPECT_FALSE(scene.has_meta(RR::S05_MARK));
}

}  // namespace
}  // namespace yt::test
