/*
 * Exercises game::LightingUpgrade on authored rooms, a hand-made S01 room and altered scene files.
 * A build already runs the pass and stores its audit on the scene root, so tests either read that
 * audit or call revert, change the tree and run apply again. The common rule is all or nothing:
 * when a required node, material or shader is absent or unsuitable, the audit lists it under
 * "missing" and the lights, materials, ADDED group and STATE mark must be as they were before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/lights.h"
#include "engine/scene/visual_instance.h"
#include "game/world/dress_lighting_upgrade.h"
#include "game/world/study_visual.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

using game::LightingUpgrade::ADDED;
using game::LightingUpgrade::STATE;
namespace LU = game::LightingUpgrade;
using ::testing::Contains;
using ::testing::HasSubstr;

// Turns an audit list into plain strings so that gmock's Contains can search it and print it on
// failure.
std::vector<std::string> texts(const Variant& list) {
  std::vector<std::string> out;
  for (const Variant& v : list.as_array()) out.push_back(v.as_string());
  return out;
}

// Gives null when the name is absent or belongs to another type. Callers dereference the result at
// once, so the light must exist.
OmniLight3D* omni(Node3D& root, const char* name) { return dynamic_cast<OmniLight3D*>(root.find_child(name, false)); }

class LightingUpgradeTest : public WorldTest {};

TEST_F(LightingUpgradeTest, StudyGetsBrighterKeysAndAPlainPendantRecordedInTheAudit) {
  world->build("S00", {});
  Node3D& root = *world->study_visual;
  const Variant audit = root.meta("lighting_upgrade_audit");
  ASSERT_TRUE(audit["ok"].as_bool()) << audit.to_json().dump();
  // Against the authored 1.2 and 0.4 seen in the rollback test below, both lamps come out 1.25
  // times as strong.
  EXPECT_FLOAT_EQ(omni(root, "WarmLight")->energy, 1.5f);
  EXPECT_FLOAT_EQ(omni(root, "CoolLight")->energy, 0.5f);
  ASSERT_EQ(audit["lights"].as_array().size(), 2u);
  // The order of the list matters here: entry 0 has to be WarmLight, going from 1.2 to 1.5.
  EXPECT_NEAR(audit["lights"].as_array()[0]["before"]["energy"].as_double(), 1.2, 1e-6);
  EXPECT_NEAR(audit["lights"].as_array()[0]["after"]["energy"].as_double(), 1.5, 1e-6);
  EXPECT_EQ(audit["lights"].as_array()[0]["after"]["type"].as_string(), "OmniLight3D");
  ASSERT_EQ(audit["added_fixtures"].as_array().size(), 1u);
  EXPECT_EQ(audit["added_fixtures"].as_array()[0]["path"].as_string(), "LightingUpgradeV1/StudyLampShade");
  for (const char* part : {"StudyLampShade", "StudyLampFace", "StudyLampCord"})
    EXPECT_NE(root.get_node(std::string(ADDED) + "/" + part), nullptr) << part;
  // The cord reaches the ceiling's underside.
  auto* cord = root.get_node_as<MeshInstance3D>(std::string(ADDED) + "/StudyLampCord");
  // The box is taken in world space because the audit gives the ceiling's underside as a world
  // height.
  const Aabb box = cord->local_aabb().transformed(cord->global_transform());
  EXPECT_NEAR(box.end().y, audit["added_fixtures"].as_array()[0]["ceiling_bottom_y"].as_double(), 1e-3);
  EXPECT_TRUE(root.has_meta(STATE));
}

TEST_F(LightingUpgradeTest, StudyWithoutCeilingRollsBackToTheAuthoredLights) {
  world->build("S00", {});
  Node3D& root = *world->study_visual;
  // The build has already upgraded the study, and a repeated apply would only hand back the stored
  // audit. Reverting first makes the next call a real run, and the 1.2 check proves it starts from
  // the authored light.
  LU::revert(*world);
  EXPECT_FLOAT_EQ(omni(root, "WarmLight")->energy, 1.2f);
  Node* ceiling = world->study_visual->room_shell->get_node("Architecture/Ceiling");
  ceiling->parent()->remove_child(ceiling);

  const VariantDict audit = LU::apply(*world);
  EXPECT_FALSE(Variant(audit)["ok"].as_bool());
  EXPECT_TRUE(Variant(audit)["rolled_back"].as_bool());
  EXPECT_THAT(texts(Variant(audit)["missing"]), Contains("S00 Architecture/Ceiling for physical fixture"));
  // Both lamps are checked because a partial undo could restore one and leave the other raised.
  EXPECT_FLOAT_EQ(omni(root, "WarmLight")->energy, 1.2f);
  EXPECT_FLOAT_EQ(omni(root, "CoolLight")->energy, 0.4f);
  EXPECT_EQ(root.find_child(ADDED, false), nullptr);
  EXPECT_FALSE(root.has_meta(STATE));
}

TEST_F(LightingUpgradeTest, SecondRunOnTheSameRootReturnsTheStoredAuditAndAddsNothing) {
  world->build("S02", {}, "P02");
  Node3D& root = *world->memory_scene;
  const Variant first = root.meta("lighting_upgrade_audit");
  ASSERT_TRUE(first["ok"].as_bool()) << first.to_json().dump();
  auto* fill = root.get_node_as<Light3D>("Lighting/WindowWarmFill");
  // Sampled before the second run so that the same value afterwards shows the energy was not
  // raised twice.
  EXPECT_FLOAT_EQ(fill->energy, 1.55f);
  EXPECT_TRUE(fill->shadow);
  EXPECT_EQ(Variant(LU::apply(*world)), first);
  int added = 0;
  // Counts the direct children by name, since find_child returns a single node and would hide a
  // duplicate group.
  for (auto& c : root.children()) added += c->name() == ADDED;
  EXPECT_EQ(added, 1);
  EXPECT_FLOAT_EQ(fill->energy, 1.55f);
}

TEST_F(LightingUpgradeTest, RebuildingStoresTheSameAudits) {
  for (const char* scene : {"S00", "S04"}) {
    world->build(scene, {}, "P04");
    Node3D* root = LU::scene_root(*world);
    // The audit is copied and the root looked up again after the second build, so nothing relies
    // on a pointer from the first one. scene_root covers both the study of S00 and the memory
    // scene of S04.
    const Variant first = root->meta("lighting_upgrade_audit");
    world->build(scene, {}, "P04");
    EXPECT_EQ(LU::scene_root(*world)->meta("lighting_upgrade_audit"), first) << scene;
  }
}

TEST_F(LightingUpgradeTest, GameNightScreenSpillFollowsTheScreenAndThePower) {
  world->build("S04", {}, "P04");
  Node3D& root = *world->memory_scene;
  const Variant audit = root.meta("lighting_upgrade_audit");
  ASSERT_TRUE(audit["ok"].as_bool()) << audit.to_json().dump();
  EXPECT_EQ(audit["screen"]["spill"].as_string(), "LightingUpgradeV1/CRTScreenSpill");
  auto* spill = root.get_node_as<SpotLight3D>(std::string(ADDED) + "/CRTScreenSpill");
  auto* indicator = root.get_node_as<Node3D>(std::string(ADDED) + "/ConsolePowerIndicator");
  ASSERT_TRUE(spill && indicator);
  EXPECT_TRUE(spill->visible());
  // The pool spot aims at the game table.
  auto* pool = dynamic_cast<SpotLight3D*>(root.find_child("LampWarmPool", false));
  auto* top = root.get_node_as<MeshInstance3D>("Geometry/GameTable/Top");
  // The dot product of two unit vectors is the cosine of the angle between them, so 0.999 allows
  // the spot to miss the centre of the table top by about 2.5 degrees.
  const glm::vec3 to_table = glm::normalize(top->local_aabb().transformed(top->global_transform()).center() -
                                            pool->global_position());
  EXPECT_GT(glm::dot(pool->global_forward(), to_table), 0.999f);
  EXPECT_FLOAT_EQ(pool->angle_degrees, 58.0f);

  LU::set_screen_power(*world, false);
  EXPECT_FALSE(spill->visible());
  EXPECT_FALSE(indicator->visible());
  // Power alone is not enough for the spill: with the selection screen hidden it has to stay dark
  // even after power is switched on.
  root.get_node_as<Node3D>("Geometry/Television/SelectionScreen")->hide();
  LU::set_screen_power(*world, true);
  EXPECT_FALSE(spill->visible());
  root.get_node_as<Node3D>("Geometry/Television/SelectionScreen")->show();
  // Called again after show() so that the spill is worked out afresh from the screen's visibility.
  LU::set_screen_power(*world, true);
  EXPECT_TRUE(spill->visible());
  EXPECT_TRUE(indicator->visible());
}

TEST_F(LightingUpgradeTest, MissingRequiredNodeChangesNothing) {
  world->build("S04", {}, "P04");
  LU::revert(*world);
  Node3D& root = *world->memory_scene;
  auto* pool = dynamic_cast<SpotLight3D*>(root.find_child("LampWarmPool", false));
  // Recorded after the revert, so the later comparison is with the authored pool light and not the
  // upgraded one.
  const float energy = pool->energy;
  const glm::vec3 position = pool->position();
  // The console has nothing to do with the pool light, which is the point: one absent required
  // node must also stop changes elsewhere in the room.
  Node* console = root.get_node("Geometry/S04Foreground/ConsoleBase");
  console->parent()->remove_child(console);
  const Variant audit(LU::apply(*world));
  EXPECT_FALSE(audit["ok"].as_bool());
  EXPECT_TRUE(audit["rolled_back"].as_bool());
  EXPECT_THAT(texts(audit["missing"]), Contains("Geometry/S04Foreground/ConsoleBase"));
  EXPECT_FLOAT_EQ(pool->energy, energy);
  EXPECT_EQ(pool->position(), position);
  EXPECT_EQ(root.find_child(ADDED, false), nullptr);
}

TEST_F(LightingUpgradeTest, GenericRoomsCarryNoAudits) {
  use_generic_rooms();
  world->build("S02", {}, "P02");
  EXPECT_EQ(world->memory_scene, nullptr);
  // Visits the whole world because there is no memory scene to look at, and a stray mark could sit
  // on any node.
  world->visit([](Node& n) {
    EXPECT_FALSE(n.has_meta("lighting_upgrade_audit")) << n.name();
    EXPECT_FALSE(n.has_meta(STATE)) << n.name();
  });
}

// A hand-made S01 room: the flat unshaded walls become softly lit; one lit receiver fails
// the whole pass.
class SoftLitReceivers : public WorldTest {
 protected:
  // Sets scene_id and memory_scene by hand so that LU::apply takes this small tree for the current
  // S01 room without a build. The sconce face and the night window are required nodes; the four
  // room surfaces and three table parts are the receivers.
  void SetUp() override {
    WorldTest::SetUp();
    world->scene_id = "S01";
    scene = world->add<Node3D>("Scene");
    world->memory_scene = scene;
    auto* geometry = scene->add<Node3D>("Geometry");
    add_box(*geometry, {-1, 1.8f, -2}, {0.1f, 0.1f, 0.05f}, flat("e0b070"), "SconceWarmFace");
    geometry->add<Node3D>("NightWindow")->set_position({1, 1.4f, -2});
    for (const char* name : {"Floor", "BackWall", "LeftWall", "RightWall"})
      add_box(*geometry, {0, 0, 0}, {1, 1, 1}, flat("806040"), name);
    auto* table = geometry->add<Node3D>("Table");
    for (const char* name : {"Top", "TopMiddleColor", "Apron"}) add_box(*table, {0, 0, 0}, {1, 1, 1}, flat("604020"), name);
  }
  // Each call makes a new material, so no two boxes share one and a change seen on one box cannot
  // come from another. It must be unshaded, because the pass refuses a receiver that is already
  // lit.
  static std::shared_ptr<StandardMaterial> flat(const char* hex) {
    auto m = std::make_shared<StandardMaterial>();
    m->albedo = Color::hex(hex);
    m->shading = Shading::unshaded;
    return m;
  }
  // Borrowed pointer; the node lives in the world's tree.
  Node3D* scene = nullptr;
};

TEST_F(SoftLitReceivers, FlatSurfacesKeepTheirPaletteUnderPartialLight) {
  const Variant audit(LU::apply(*world));
  ASSERT_TRUE(audit["ok"].as_bool()) << audit.to_json().dump();
  // Four room surfaces plus three table parts make seven; the sconce face, though also flat, is
  // not counted.
  EXPECT_EQ(audit["receivers"].as_array().size(), 7u);
  EXPECT_EQ(audit["receivers"].as_array()[0]["change"].as_string(), "unshaded flat -> palette-preserving partial light");
  auto* floor = scene->get_node_as<MeshInstance3D>("Geometry/Floor");
  auto* lit = dynamic_cast<StandardMaterial*>(floor->material_override.get());
  ASSERT_NE(lit, nullptr);
  // Worked out from the hex value again, because the floor's override now holds the replacement
  // material.
  const Color before = Color::hex("806040");
  EXPECT_EQ(lit->shading, Shading::lit);
  // One channel is sampled for each part: red albedo at half the flat colour, green emission at
  // 0.85 of it. The emission keeps the surface in its own colour where little light falls.
  EXPECT_NEAR(lit->albedo.r, before.r * 0.5f, 1e-6);
  EXPECT_TRUE(lit->emission_enabled);
  EXPECT_NEAR(lit->emission.g, before.g * 0.85f, 1e-6);
  EXPECT_NE(scene->get_node(std::string(ADDED) + "/SconceKey"), nullptr);
  EXPECT_NE(scene->get_node(std::string(ADDED) + "/WindowBounce"), nullptr);
}

TEST_F(SoftLitReceivers, AnAlreadyLitReceiverRollsEverythingBack) {
  auto* apron = scene->get_node_as<MeshInstance3D>("Geometry/Table/Apron");
  // A single lit part among seven is enough to fail the pass.
  apron->material_override = make_color_material(Color::hex("604020"));
  auto* floor = scene->get_node_as<MeshInstance3D>("Geometry/Floor");
  const auto floor_before = floor->material_override;
  const Variant audit(LU::apply(*world));
  EXPECT_FALSE(audit["ok"].as_bool());
  EXPECT_TRUE(audit["rolled_back"].as_bool());
  EXPECT_THAT(texts(audit["missing"]), Contains("Geometry/Table/Apron expected original unlit material"));
  // Comparing shared pointers tests identity: the floor must hold the very same material object,
  // not an equal copy.
  EXPECT_EQ(floor->material_override, floor_before);
  EXPECT_EQ(scene->find_child(ADDED, false), nullptr);
  EXPECT_FALSE(scene->has_meta(STATE));
}

TEST_F(SoftLitReceivers, MissingShaderIsReportedByItsFileName) {
  // The second argument is the folder the shader is read from. HasSubstr pins only the file name
  // and leaves the rest of the message free.
  const Variant audit(LU::apply(*world, "assets/no_such_folder"));
  EXPECT_FALSE(audit["ok"].as_bool());
  EXPECT_THAT(texts(audit["missing"]), Contains(HasSubstr("surface-soft-lit")));
  EXPECT_EQ(scene->find_child(ADDED, false), nullptr);
}

// An authored room whose required node has the wrong type (a plain node where the pass reads a
// position) is treated as one whose node is missing: nothing changes, the audit says so and the
// room is built all the same.
struct WrongTypedNode {
  // Folder name under assets/memories, also passed to build as the scene.
  const char* scene;
  const char* step;
  const char* path;  // under the scene root; its last part is replaced by a plain node
};

// Writes an altered scene.json to a temporary folder and lists that folder first among the
// resource roots. The room then reads the altered copy, while other assets still come from the
// generated and source trees.
class WrongTypedRequiredNode : public ::testing::TestWithParam<WrongTypedNode> {
 protected:
  void SetUp() override {
    const WrongTypedNode& c = GetParam();
    // The process id keeps test programs running side by side apart, and the hash of the path
    // separates the cases within one process.
    dir = std::filesystem::temp_directory_path() /
          ("yetan_lighting_" + std::to_string(::getpid()) + "_" + std::to_string(std::hash<std::string>{}(c.path)));
    const std::string file = std::string("assets/memories/") + c.scene + "/scene.json";
    std::ifstream in(std::filesystem::path(YETAN_SOURCE_ROOT) / file);
    nlohmann::json scene = nlohmann::json::parse(in);
    // Stops the case here if the authored scene no longer has a node at this path; otherwise it
    // would run on an unaltered room.
    ASSERT_TRUE(replace_with_plain_node(scene["root"], c.path)) << c.path;
    std::filesystem::create_directories((dir / file).parent_path());
    std::ofstream(dir / file) << scene.dump();
    roots = std::make_unique<ResourceRoots>(
        std::vector<std::filesystem::path>{dir, YETAN_GEN_ROOT, YETAN_SOURCE_ROOT});
    world = std::make_unique<game::Room>(*roots);
  }
  void TearDown() override {
    // The room is destroyed before the folder it was built from is deleted.
    world.reset();
    std::filesystem::remove_all(dir);
  }
  // Walks `path` by child names and swaps the node at its end for a bare `Node`.
  static bool replace_with_plain_node(nlohmann::json& node, std::string path) {
    // For "Geometry/NightWindow" the slash is at 8, so the head is "Geometry" and the recursion
    // gets "NightWindow". There find returns npos, substr takes the whole text, and this is the
    // node to swap.
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    // On a node without children, operator[] adds a null entry; looping over null does nothing, so
    // the walk ends in false.
    for (nlohmann::json& child : node["children"]) {
      if (child.value("name", "") != head) continue;
      if (slash == std::string::npos) {
        // Keeps the name so that lookups by path still succeed, but drops the transform and the
        // children.
        child = {{"type", "Node"}, {"name", head}};
        return true;
      }
      // The first child with a matching name decides the result; later siblings of the same name
      // are not tried.
      return replace_with_plain_node(child, path.substr(slash + 1));
    }
    return false;
  }
  std::filesystem::path dir;
  // Declared before world, so it is destroyed after the room that was constructed from it.
  std::unique_ptr<ResourceRoots> roots;
  std::unique_ptr<game::Room> world;
};

TEST_P(WrongTypedRequiredNode, CountsAsMissingAndTheRoomStillBuilds) {
  const WrongTypedNode& c = GetParam();
  ::testing::internal::CaptureStderr();
  world->build(c.scene, {}, c.step);
  // Capture ends before the first assertion, so the log can be printed with a failure.
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(world->memory_scene, nullptr) << log;
  Node3D& root = *world->memory_scene;
  // Present but not a Node3D: together these show that the altered file was loaded and that the
  // refusal below is about the node's type.
  ASSERT_NE(root.get_node(c.path), nullptr);
  EXPECT_EQ(dynamic_cast<Node3D*>(root.get_node(c.path)), nullptr) << "the fixture keeps the node 3D";
  const Variant audit = root.meta("lighting_upgrade_audit");
  EXPECT_FALSE(audit["ok"].as_bool()) << audit.to_json().dump();
  EXPECT_TRUE(audit["rolled_back"].as_bool());
  EXPECT_THAT(texts(audit["missing"]), Contains(std::string(c.path)));
  EXPECT_EQ(root.find_child(ADDED, false), nullptr);
  EXPECT_FALSE(root.has_meta(STATE));
  EXPECT_THAT(log, HasSubstr("lighting upgrade rolled back"));
  // The rest of the room is there: the eye and the friends.
  EXPECT_NE(world->scene_eye, nullptr);
  EXPECT_FALSE(world->actors.empty());
}

// The index keeps the two S01 cases apart, since test names within a suite must be unique: S01_0,
// S01_1 and S05_2.
INSTANTIATE_TEST_SUITE_P(Rooms, WrongTypedRequiredNode,
                         ::testing::Values(WrongTypedNode{"S01", "P01", "Geometry/SconceWarmFace"},
                                           WrongTypedNode{"S01", "P04", "Geometry/NightWindow"},
                                           WrongTypedNode{"S05", "P08", "Geometry/Corridor/CeilingFixtureFace"}),
                         [](const auto& info) { return std::string(info.param.scene) + "_" + std::to_string(info.index); });

}  // namespace
}  // namespace yt::test
