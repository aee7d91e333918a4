/*
 * Writes scene documents in JSON to a temporary directory, loads them through yt::load_scene and
 * checks either the node tree or the error text. Each test calls use_dir() before loading, so that
 * the resource roots point at its directory. Scene names are passed without an extension: loading
 * "room" reads room.json. Good documents are checked for node types, values, instancing and
 * placeholders, and bad ones for messages that say where the fault is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/scene/collision.h"
#include "engine/scene/lights.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/visual_instance.h"

namespace {

// Gives each test a directory of its own, named after the process id and the test, so that test
// processes running side by side do not share files.
class SceneFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("yetan_scene_" + std::to_string(::getpid()) + "_" +
                                                    testing::UnitTest::GetInstance()->current_test_info()->name());
    // A parameterised test name contains a slash, as in "ErrorNamesTheFileAndTheJsonPath/0", which
    // adds a directory level. That is why the whole chain is created here.
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The path is relative to the test directory, and missing parent directories are made first
  // because opening a file does not create them. The temporary stream closes at the end of its
  // statement, so the text is on disk before a load reads it.
  void write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
  }
  // Wraps a bare root value in a valid format and version header, so that any error comes from the
  // root itself. The file is always bad.json, which the case of a scene instancing itself depends
  // on. The failed-load check does not abort, so the message is returned either way.
  std::string load_error(const std::string& root_json) {
    write("bad.json", R"({"format": "yetan-scene", "version": 1, "root": )" + root_json + "}");
    std::string error;
    EXPECT_FALSE(yt::load_scene("bad", roots, &error));
    return error;
  }
  std::filesystem::path dir;
  yt::ResourceRoots roots{{}};
  // Has to run after SetUp() has filled in dir, and before the first load.
  void use_dir() { roots = yt::ResourceRoots({dir}); }
};

// A document that touches many features at once: metadata, primitive and array meshes, materials,
// a light, a collider without a name, and a sprite with a region. The "Tri" mesh has nine numbers,
// three vertices, and no indices. The tests look nodes up by the names given here, so renaming one
// breaks them.
constexpr const char* kRoom = R"({
  "format": "yetan-scene", "version": 1,
  "root": {
    "type": "Node3D", "name": "Room", "metadata": {"scene_id": "S01"},
    "children": [
      {"type": "WorldEnvironment", "name": "Env", "background": "202d2c", "ambient_color": "ffffff",
       "ambient_energy": 0.4, "tonemap": "filmic"},
      {"type": "Node3D", "name": "Geometry", "children": [
        {"type": "MeshInstance3D", "name": "Floor", "position": [0, -0.1, 0],
         "mesh": {"primitive": "box", "size": [7.8, 0.2, 7.2]},
         "material": {"albedo": "66503e", "roughness": 0.88}},
        {"type": "MeshInstance3D", "name": "Lamp", "rotation_degrees": [0, 30, 0], "cast_shadow": false,
         "mesh": {"primitive": "cylinder", "radius": 0.34, "height": 0.35, "radial_segments": 12},
         "material": {"albedo": "ddbd78", "emission": "ffd18b", "emission_energy": 0.5, "shading": "unshaded"}},
        {"type": "MeshInstance3D", "name": "Tri",
         "mesh": {"array": {"positions": [0,0,0, 1,0,0, 0,1,0], "colors": ["ff0000", "00ff00", "0000ff"]}}}
      ]},
      {"type": "OmniLight3D", "name": "Key", "position": [-2.2, 2.4, 1.4], "color": "ffd39b",
       "energy": 1.2, "range": 6, "shadow": true},
      {"type": "StaticBody3D", "name": "Interaction", "metadata": {"item_id": "cup"}, "children": [
        {"type": "CollisionShape3D", "shape": {"type": "box", "size": [0.17, 0.26, 0.17]}, "position": [0, 0.115, 0]}
      ]},
      {"type": "Node3D", "name": "Anchors", "children": [
        {"type": "Node3D", "name": "Eye", "position": [0, 1.48, 3], "metadata": {"fov_degrees": 52}}
      ]},
      {"type": "Sprite3D", "name": "Figure", "texture": "figures/su.png", "region": [10, 20, 300, 600],
       "pixel_size": 0.0016, "alpha_cut": "discard", "filter": "nearest", "flip_h": true}
    ]
  }
})";

TEST_F(SceneFiles, LoadsRealNodesThatRoundTripThroughJson) {
  use_dir();
  write("assets/memories/S01/scene.json", kRoom);
  std::string error;
  auto root = yt::load_scene("assets/memories/S01/scene", roots, &error);
  ASSERT_TRUE(root) << error;
  EXPECT_EQ(root->meta("scene_id").as_string(), "S01");
  // Node paths are relative to the loaded root, so the root's own name "Room" is not part of them.
  auto* floor = root->get_node_as<yt::MeshInstance3D>("Geometry/Floor");
  ASSERT_TRUE(floor);
  EXPECT_NEAR(floor->mesh->aabb().size.x, 7.8f, 1e-5f);
  auto* lamp = root->get_node_as<yt::MeshInstance3D>("Geometry/Lamp");
  ASSERT_TRUE(lamp);
  EXPECT_FALSE(lamp->cast_shadow);
  // The override is held through a base material pointer, so the standard fields need a checked
  // cast.
  auto* lamp_mat = dynamic_cast<yt::StandardMaterial*>(lamp->material_override.get());
  ASSERT_TRUE(lamp_mat);
  // The document has no switch for emission; giving an emission colour must turn it on.
  EXPECT_TRUE(lamp_mat->emission_enabled);
  EXPECT_EQ(lamp_mat->shading, yt::Shading::unshaded);
  auto* key = root->get_node_as<yt::OmniLight3D>("Key");
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->shadow);
  EXPECT_FLOAT_EQ(key->range, 6);
  auto* body = root->get_node_as<yt::StaticBody3D>("Interaction");
  ASSERT_TRUE(body);
  // The collider answers a ray cast and names its item.
  auto hit = yt::cast_ray(*root, {0, 0.1f, 2}, {0, 0, -1}, 12);
  // The shape is 0.26 high and centred at y = 0.115, so it spans -0.015 to 0.245 and the ray at y
  // = 0.1 meets it. The metadata belongs to the body, not to the shape, so the hit has to report
  // the body as its collider.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->meta("item_id").as_string(), "cup");
  EXPECT_EQ(root->get_node("Anchors/Eye")->meta("fov_degrees").as_double(), 52);
  auto* fig = root->get_node_as<yt::Sprite3D>("Figure");
  ASSERT_TRUE(fig);
  // Nothing in the document enables the region explicitly; the presence of "region" does.
  EXPECT_TRUE(fig->region_enabled);
  EXPECT_EQ(fig->look.alpha_cut, yt::AlphaCut::discard);

  // Written out and read again, the document is the same.
  const nlohmann::json first = yt::scene_to_json(*root);
  // The comparison is between two exported documents, not with kRoom, so the hand-written text may
  // leave out fields or format them differently. What it proves is that export loses nothing that
  // a second load and export would show.
  auto again = yt::parse_scene(first.dump(), "again.json", roots, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(yt::scene_to_json(*again), first);
}

// The instance is renamed, placed and given metadata by the document that uses it, and its extra
// child joins the children the part already has. "Seat" must therefore survive beside "Extra".
TEST_F(SceneFiles, InstancesTakeOverridesAndChildren) {
  use_dir();
  write("parts/chair.json", R"({"format": "yetan-scene", "version": 1, "root":
    {"type": "Node3D", "name": "Chair", "children": [
      {"type": "MeshInstance3D", "name": "Seat", "position": [0, 0.45, 0], "mesh": {"primitive": "box", "size": [0.6, 0.08, 0.6]}}]}})");
  write("room.json", R"({"format": "yetan-scene", "version": 1, "root": {"type": "Node3D", "name": "Room", "children": [
    {"instance": "parts/chair", "name": "HanMuChair", "position": [-0.6, 0, -1], "rotation_degrees": [0, 180, 0],
     "metadata": {"seat": true}, "children": [{"type": "Node3D", "name": "Extra"}]}]}})");
  std::string error;
  auto root = yt::load_scene("room", roots, &error);
  ASSERT_TRUE(root) << error;
  auto* chair = root->get_node_as<yt::Node3D>("HanMuChair");
  ASSERT_TRUE(chair);
  EXPECT_TRUE(chair->meta("seat").as_bool());
  EXPECT_TRUE(chair->get_node("Seat"));
  EXPECT_TRUE(chair->get_node("Extra"));
  // The seat lies on the chair's own Y axis, so the half turn leaves it there and its global x is
  // just the instance's -0.6.
  EXPECT_NEAR(chair->get_node_as<yt::Node3D>("Seat")->global_position().x, -0.6f, 1e-5f);
}

// A missing asset must not fail the load. A node's model becomes a child called MissingModel,
// while a mesh's model is replaced by a mesh with one surface that the node can draw.
TEST_F(SceneFiles, MissingModelsAndTexturesShowAsPlaceholders) {
  use_dir();
  write("room.json", R"({"format": "yetan-scene", "version": 1, "root": {"type": "Node3D", "children": [
    {"type": "Node3D", "name": "Window", "model": "models/gone.glb"},
    {"type": "MeshInstance3D", "name": "Sheet", "mesh": {"model": "models/gone.glb"},
     "material": {"albedo_texture": "textures/gone.png"}}]}})");
  std::string error;
  auto root = yt::load_scene("room", roots, &error);
  ASSERT_TRUE(root) << error;
  auto* stand_in = root->get_node_as<yt::MeshInstance3D>("Window/MissingModel");
  ASSERT_TRUE(stand_in);
  auto* m = dynamic_cast<yt::StandardMaterial*>(stand_in->active_material(0).get());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->albedo.to_hex(), "ff00ff");
  auto* sheet = root->get_node_as<yt::MeshInstance3D>("Sheet");
  ASSERT_TRUE(sheet && sheet->mesh);
  EXPECT_EQ(sheet->mesh->surfaces.size(), 1u);
}

// One malformed root value, passed to load_error(), and the text its message must contain.
struct BadCase {
  const char* root;
  const char* expected;  // part of the message
};

// SceneFiles already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadScenes : public SceneFiles, public testing::WithParamInterface<BadCase> {};

TEST_P(BadScenes, ErrorNamesTheFileAndTheJsonPath) {
  use_dir();
  const std::string error = load_error(GetParam().root);
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Paths start at the document's top, and array elements appear by position. In the indices case
// three vertices allow 0 to 2, so the value 3 at position 2 is reported as indices/2. Misspelled
// fields and fields of another node type are errors, not ignored. The self-instancing case works
// because load_error() saves it as bad.json, the very scene it names, so loading must stop at a
// nesting limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScenes,
    testing::Values(
        BadCase{R"({"type": "Teapot"})", "/root/type: unknown node type \"Teapot\""},
        BadCase{R"({"type": "Node3D", "children": [{"type": "Node3D", "postion": [0, 0, 0]}]})",
                "/root/children/0/postion: unknown field"},
        BadCase{R"({"type": "OmniLight3D", "range": "far"})", "/root/range: expected a number"},
        BadCase{R"({"type": "Node3D", "position": [1, 2]})", "/root/position: expected an array of 3 numbers"},
        BadCase{R"({"type": "MeshInstance3D", "mesh": {"primitive": "cube"}})", "/root/mesh/primitive: expected one of"},
        BadCase{R"({"type": "MeshInstance3D", "material": {"albedo": "brown"}})", "/root/material/albedo: expected a colour"},
        BadCase{R"({"type": "Node3D", "range": 3})", "/root/range: unknown field"},  // a light's field on a Node3D
        BadCase{R"({"name": "NoType"})", "/root/type: missing"},
        BadCase{R"({"type": "MeshInstance3D", "mesh": {"array": {"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0, 1, 3]}}})",
                "/root/mesh/array/indices/2: expected a vertex number below 3"},
        BadCase{R"({"instance": "bad"})", "too deeply"},  // a scene instancing itself
        BadCase{R"({"instance": "nowhere"})", "cannot instance nowhere.json"}));

// These failures come before any node is built: broken syntax, an unsupported version, a file that
// does not exist and a name that climbs out of the roots. The version error's path is /version,
// outside /root.
TEST_F(SceneFiles, BrokenDocuments) {
  use_dir();
  std::string error;
  write("a.json", "{ not json");
  EXPECT_FALSE(yt::load_scene("a", roots, &error));
  EXPECT_NE(error.find("a.json: not valid JSON"), std::string::npos) << error;
  write("b.json", R"({"format": "yetan-scene", "version": 2, "root": {"type": "Node"}})");
  EXPECT_FALSE(yt::load_scene("b", roots, &error));
  EXPECT_NE(error.find("b.json: /version: expected 1"), std::string::npos) << error;
  EXPECT_FALSE(yt::load_scene("missing", roots, &error));
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
  EXPECT_FALSE(yt::load_scene("../outside", roots, &error));  // never leaves the roots
}

}  // namespace
