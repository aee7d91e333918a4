/*
 * Builds scenes by id and checks two passes that add electrical props, A and B, mainly through the
 * audit each leaves as metadata on the scene root. build() runs the passes, then the tests compare
 * the audit and the added nodes with the furniture or wall that carries them. Calling apply()
 * directly afterwards shows that a repeat adds nothing, or what happens once a support is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/lights.h"
#include "engine/scene/visual_instance.h"
#include "game/world/dress_electric_props_a.h"
#include "game/world/dress_electric_props_b.h"
#include "game/world/study_visual.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

namespace EA = game::ElectricPropsA;
namespace EB = game::ElectricPropsB;
using ::testing::Contains;

int children_named(const Node& root, const std::string& name) {
  int n = 0;
  // Each match adds 1, so a second root left by a repeated run shows up as 2, which finding a
  // child by name would not reveal.
  for (auto& c : root.children()) n += c->name() == name;
  return n;
}

// Nothing the fixtures add may light up or be picked.
void expect_inert(Node& props) {
  props.visit([](Node& n) {
    EXPECT_EQ(dynamic_cast<Light3D*>(&n), nullptr) << n.name();
    EXPECT_FALSE(n.has_meta("item_id")) << n.name();
    // Matching part of the type name covers every class with "Collision" in it, without naming the
    // classes here.
    EXPECT_EQ(std::string(n.type_name()).find("Collision"), std::string::npos) << n.name();
  });
}

class ElectricPropsTest : public WorldTest {};

TEST_F(ElectricPropsTest, PackingRoomGetsOneWallSetAndOneStoppedFan) {
  world->build("S06", {}, "P06");
  Node3D& root = *world->memory_scene;
  const Variant audit = root.meta("electric_props_a_audit");
  ASSERT_TRUE(audit["applied"].as_bool()) << audit.to_json().dump();
  EXPECT_EQ(audit["meshes"].as_int(), 28);
  // More than 56 triangles for 28 meshes means they cannot all be flat two-triangle quads.
  EXPECT_GT(audit["base_triangles"].as_int(), 28 * 2);
  // This must stop the test on a wrong count, because the next lines index both groups. They also
  // rely on the order: wall set first, fan second.
  ASSERT_EQ(audit["groups"].as_array().size(), 2u);
  EXPECT_EQ(audit["groups"].as_array()[1]["node"].as_string(), "StaticWallFan");
  EXPECT_NEAR(audit["groups"].as_array()[0]["rotation_degrees"].as_array()[1].as_double(), 90.0, 1e-3);
  // A second run adds nothing and reports the same.
  EXPECT_EQ(Variant(EA::apply(*world)), audit);
  EXPECT_EQ(children_named(root, EA::ROOT_NAME), 1);
  expect_inert(*root.find_child(EA::ROOT_NAME, false));
  // B leaves the packing room alone.
  EXPECT_TRUE(root.meta("electric_props_b_audit")["skipped"].as_bool());
}

TEST_F(ElectricPropsTest, StudyRadioStandsOnTheLowCabinet) {
  world->build("S00", {});
  Node3D& root = *world->study_visual;
  ASSERT_TRUE(root.meta("electric_props_a_audit")["ok"].as_bool());
  auto* radio = root.get_node_as<Node3D>(std::string(EA::ROOT_NAME) + "/CabinetRadio");
  auto* top = world->study_visual->room_shell->get_node_as<MeshInstance3D>("LowCabinet/Top");
  ASSERT_TRUE(radio && top);
  const Aabb top_box = top->local_aabb().transformed(top->global_transform());
  // Both boxes are compared in world space: the radio's origin lies on the upper face of the
  // cabinet top, and 0.155 in from its low x edge.
  EXPECT_NEAR(radio->global_position().y, top_box.end().y, 1e-4);
  EXPECT_NEAR(radio->global_position().x, top_box.position.x + 0.155f, 1e-4);
  EXPECT_NE(root.get_node(std::string(EA::ROOT_NAME) + "/StudyWallElectrical/OutletPlate"), nullptr);
}

TEST_F(ElectricPropsTest, StudyWithoutLowCabinetAddsNothing) {
  world->build("S00", {});
  Node3D& root = *world->study_visual;
  // The build has already added the props. They go first, or the last check would find the old
  // root instead of testing what apply() does without a cabinet.
  root.remove_child(root.find_child(EA::ROOT_NAME, false));
  Node* cabinet = world->study_visual->room_shell->get_node("LowCabinet");
  cabinet->parent()->remove_child(cabinet);
  const Variant audit(EA::apply(*world));
  EXPECT_FALSE(audit["ok"].as_bool());
  EXPECT_EQ(root.find_child(EA::ROOT_NAME, false), nullptr);
}

TEST_F(ElectricPropsTest, GameNightLeadsRunFromTheStripToTheConsole) {
  world->build("S04", {}, "P04");
  Node3D& root = *world->memory_scene;
  ASSERT_TRUE(root.meta("electric_props_a_audit")["applied"].as_bool());
  auto* leads = root.get_node_as<Node3D>(std::string(EA::ROOT_NAME) + "/ConnectedPowerLeads");
  ASSERT_NE(leads, nullptr);
  int console_wires = 0;
  // rfind with position 0 matches only at the start of the name, so this counts the children whose
  // names begin with the prefix.
  for (auto& c : leads->children()) console_wires += c->name().rfind("ConsolePowerLead", 0) == 0;
  EXPECT_EQ(console_wires, 3);
  EXPECT_TRUE(root.meta("electric_props_b_audit")["skipped"].as_bool());
}

TEST_F(ElectricPropsTest, ScenesOutsideTheirListAreLeftAlone) {
  world->build("S02", {}, "P02");
  Node3D& root = *world->memory_scene;
  const Variant a = root.meta("electric_props_a_audit");
  // A scene off the list still succeeds: ok is true and applied is false. A missing support, as in
  // the study without its cabinet, gives ok false.
  EXPECT_TRUE(a["ok"].as_bool());
  EXPECT_FALSE(a["applied"].as_bool());
  EXPECT_EQ(root.find_child(EA::ROOT_NAME, false), nullptr);
}

TEST_F(ElectricPropsTest, WallFixturesOfBStandOnTheWallFront) {
  world->build("S02", {}, "P02");
  Node3D& root = *world->memory_scene;
  const Variant audit = root.meta("electric_props_b_audit");
  ASSERT_TRUE(audit["ok"].as_bool()) << audit.to_json().dump();
  ASSERT_EQ(audit["groups"].as_array().size(), 3u);
  auto* wall = root.get_node_as<MeshInstance3D>("Geometry/Architecture/BackWall");
  const float front = wall->local_aabb().transformed(wall->global_transform()).end().z;
  for (const Variant& row : audit["groups"].as_array()) {
    // The gap of 0.001 is ten times the tolerance, so a fixture flush with the wall would fail.
    // With a wall front at z = -2.35, the expected position is -2.349.
    EXPECT_NEAR(row["position_world"].as_array()[2].as_double(), front + 0.001, 1e-4) << row["node"].as_string();
    EXPECT_EQ(row["support"].as_string(), "Geometry/Architecture/BackWall");
  }
  EXPECT_EQ(audit["groups"].as_array()[0]["kind"].as_string(), "unpowered_wall_fan");
  EXPECT_EQ(Variant(EB::apply(*world)), audit);
  EXPECT_EQ(children_named(root, EB::ROOT_NAME), 1);
  expect_inert(*root.find_child(EB::ROOT_NAME, false));
}

TEST_F(ElectricPropsTest, AMissingShelfAddsNotEvenTheSwitch) {
  // The scene is put together by hand instead of by build(), so that it has a usable wall but a
  // BookShelf node with no meshes under it. One missing support must hold back the whole set,
  // including what the wall alone could carry.
  world->scene_id = "S01";
  auto* scene = world->add<Node3D>("Scene");
  world->memory_scene = scene;
  auto* geometry = scene->add<Node3D>("Geometry");
  add_box(*geometry, {0, 1.3f, -2.4f}, {4, 2.6f, 0.1f}, make_color_material(Color::hex("808080")), "BackWall");
  geometry->add<Node3D>("BookShelf");
  const Variant audit(EB::apply(*world));
  EXPECT_FALSE(audit["ok"].as_bool());
  std::vector<std::string> missing;
  for (const Variant& m : audit["missing"].as_array()) missing.push_back(m.as_string());
  // Contains lets the audit list other missing supports as well.
  EXPECT_THAT(missing, Contains("BookShelf usable horizontal shelf"));
  EXPECT_EQ(scene->find_child(EB::ROOT_NAME, false), nullptr);
}

TEST_F(ElectricPropsTest, GenericRoomsCarryNoElectricAudits) {
  // This comes before build(), which is what attaches the audits. S06 with P06 is the room that
  // gets 28 meshes in the first test, so finding none here is down to the generic rooms.
  use_generic_rooms();
  world->build("S06", {}, "P06");
  world->visit([](Node& n) {
    EXPECT_FALSE(n.has_meta("electric_props_a_audit")) << n.name();
    EXPECT_NE(n.name(), EA::ROOT_NAME);
  });
}

}  // namespace
}  // namespace yt::test
