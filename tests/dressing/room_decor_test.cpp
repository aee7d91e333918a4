/*
 * Checks how game::RoomDecor installs a decor package under a scene root, and when it refuses. The
 * first test uses the packages that world->build installs for four memories. The others write a
 * small package to a temporary folder and apply it to a hand-made S02 tree, where a refusal must
 * leave the placeholder visible and attach nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/visual_instance.h"
#include "game/world/dress_fittings_decor.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

namespace RD = game::RoomDecor;

class RoomDecorTest : public WorldTest {};

TEST_F(RoomDecorTest, EachDecoratedMemoryInstallsItsPackageOnce) {
  for (const auto& [scene, step] : {std::pair{"S02", "P02"}, {"S03", "P03"}, {"S04", "P04"}, {"S06", "P06"}}) {
    world->build(scene, {}, step);
    Node3D& root = *world->memory_scene;
    const Variant audit = root.meta("room_decor_audit");
    EXPECT_TRUE(audit["ok"].as_bool()) << scene << " " << audit.to_json().dump();
    EXPECT_EQ(audit["attachment"].as_string(), RD::NODE);
    ASSERT_NE(root.find_child(RD::NODE, false), nullptr) << scene;
    // The build has already installed the package, so this second call has to recognise it and say
    // so.
    const Variant again(RD::apply(root, scene, world->roots()));
    EXPECT_TRUE(again["already_installed"].as_bool());
    // Counted by name, since the find_child check above would pass with two packages as well.
    int packages = 0;
    for (auto& c : root.children()) packages += c->name() == RD::NODE;
    EXPECT_EQ(packages, 1) << scene;
  }
}

// A scene and a package written to a temporary folder.
class DecorPackage : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The process id keeps test programs running at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("yetan_decor_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "decor");
    // This is the eye position that an accepted package must name in its metadata; Poster below is
    // the placeholder to be hidden.
    scene.add<Node3D>("Anchors")->add<Node3D>("Eye")->set_position({0, 1.3f, 1.5f});
    scene.add<Node3D>("Geometry")->add<Node3D>("Poster");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The metadata is pasted in as raw JSON, so it must be a complete object. The file name carries
  // the scene id that run() passes. The root's own name does not survive: its Plant is later found
  // under RoomDecorV1.
  void write_package(const std::string& metadata) {
    std::ofstream(dir / "decor" / "S02-decor.json")
        << R"({"format": "yetan-scene", "version": 1, "root": {"type": "Node3D", "name": "Package", "metadata": )"
        << metadata << R"(, "children": [{"type": "Node3D", "name": "Plant"}]}})";
  }
  Variant run() {
    // The temporary folder is the only root, so no package from the source tree can be picked up.
    const ResourceRoots roots({dir});
    return Variant(RD::apply(scene, "S02", roots, "decor"));
  }
  std::filesystem::path dir;
  Node3D scene{"S02"};
};

TEST_F(DecorPackage, HidesItsPlaceholdersAndSkipsOnesTheSceneLacks) {
  write_package(R"({"textures_ready": true, "required_eye_position": [0, 1.3, 1.5],
      "required_eye_rotation_degrees": [0, 0, 0], "required_nodes": ["Geometry"],
      "hide_nodes": ["Geometry/Poster", "Geometry/NoSuchNode"]})");
  const Variant audit = run();
  ASSERT_TRUE(audit["ok"].as_bool()) << audit.to_json().dump();
  EXPECT_FALSE(scene.get_node_as<Node3D>("Geometry/Poster")->visible());
  // Two nodes are listed to hide but the scene has only Poster, so one entry is recorded and the
  // absent one is no error.
  ASSERT_EQ(audit["hidden_decor_placeholders"].as_array().size(), 1u);
  EXPECT_NE(scene.get_node("RoomDecorV1/Plant"), nullptr);
  EXPECT_FALSE(audit["eye_and_actor_anchors_edited"].as_bool());
}

struct RefusalCase {
  const char* name;
  const char* metadata;
  const char* reason;
};

// Reuses the package fixture and adds the parameter through WithParamInterface, as DecorPackage
// already brings in the test base class.
class DecorRefusal : public DecorPackage, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DecorRefusal, ARefusedPackageChangesNothing) {
  write_package(GetParam().metadata);
  const Variant audit = run();
  EXPECT_FALSE(audit["ok"].as_bool());
  EXPECT_EQ(audit["reason"].as_string(), GetParam().reason);
  EXPECT_TRUE(scene.get_node_as<Node3D>("Geometry/Poster")->visible());
  EXPECT_EQ(scene.find_child("RoomDecorV1", false), nullptr);
}

// Each case breaks one condition. NoArt gives no eye fields at all and is still refused for its
// art. EyeMoved asks for a height of 1.302 where the scene has 1.3, so a difference of 0.002 is
// already too much. NodeMissing matches the eye but requires a window that the scene lacks.
INSTANTIATE_TEST_SUITE_P(
    Packages, DecorRefusal,
    ::testing::Values(
        RefusalCase{"NoArt", R"({"textures_ready": false, "hide_nodes": ["Geometry/Poster"]})", "art PNG binding pending"},
        RefusalCase{"EyeMoved",
                    R"({"textures_ready": true, "required_eye_position": [0, 1.302, 1.5],
                        "required_eye_rotation_degrees": [0, 0, 0], "hide_nodes": ["Geometry/Poster"]})",
                    "environment stage differs from documented snapshot"},
        RefusalCase{"NodeMissing",
                    R"({"textures_ready": true, "required_eye_position": [0, 1.3, 1.5],
                        "required_eye_rotation_degrees": [0, 0, 0], "required_nodes": ["Geometry/Window"],
                        "hide_nodes": ["Geometry/Poster"]})",
                    "required wall/window/decor node missing: Geometry/Window"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yt::test
