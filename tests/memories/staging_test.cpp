// The staging fits of the memory rooms, their pure geometry, the interface environment and the
// fallbacks for memories whose authored scene is missing or incomplete.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/camera3d.h"
#include "engine/scene/lights.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "game/world/memory_visual.h"
#include "game/world/node_helpers.h"
#include "game/world/s01_s02_spaces.h"
#include "game/world/s04_stage.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

namespace MV = game::MemoryVisual;
using game::node3d_at;

// Signed distance of p from the vertical plane through `contact` facing `eye`.
float towards_eye(glm::vec3 p, glm::vec3 contact, glm::vec3 eye) {
  // Dropping the height makes the plane vertical, so p.y has no influence on the result. Positive
  // means nearer the eye than the contact, negative means behind it. The eye must not stand
  // exactly above the contact, since the normal would then have zero length and normalize would
  // give no usable direction.
  glm::vec3 n(eye.x - contact.x, 0, eye.z - contact.z);
  return glm::dot(p - contact, glm::normalize(n));
}

TEST(ClipBehindPlane, KeepsThePartAwayFromTheEye) {
  // A flat square with sides of 2 in the plane y = 0, its corners listed in order around the
  // outline, so that a cut can insert new points between neighbours.
  const std::vector<glm::vec3> square = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  struct Case {
    glm::vec3 point, normal;
    size_t corners;
    float max_z;
  };
  // The normal points towards the side that is cut off. With the plane at z = 0 and the margin
  // 0.002, the kept half ends at z = -0.002: two old corners plus two new ones make 4. With the
  // plane at z = 5 the square lies wholly behind it and keeps its largest z of 1. With the plane
  // at z = -5 nothing is left.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, 4, -0.002f},   // half of it, cut 2 mm behind the plane
      {{0, 0, 5}, {0, 0, 1}, 4, 1.0f},      // all of it
      {{0, 0, -5}, {0, 0, 1}, 0, 0.0f},     // none
  };
  for (const Case& c : cases) {
    const auto kept = game::clip_behind_plane(square, c.point, c.normal, 0.002f);
    ASSERT_EQ(kept.size(), c.corners);
    // For the case that keeps nothing this loop does not run, so its max_z of 0 is a mere filler
    // and the corner count carries the check.
    for (glm::vec3 p : kept) EXPECT_LE(p.z, c.max_z + 1e-6f);
  }
  // A slanted cut through one corner leaves a five-sided outline.
  const glm::vec3 n = glm::normalize(glm::vec3(1, 0, 1));
  // The plane keeps points with x + z up to 1.6. Only the corner (1, 0, 1), with a sum of 2, is
  // cut off, and the points (1, 0, 0.6) and (0.6, 0, 1) take its place: 4 - 1 + 2 = 5.
  EXPECT_EQ(game::clip_behind_plane(square, {0.8f, 0, 0.8f}, n, 0.0f).size(), 5u);
}

TEST(FittedFrontProfile, EachPointLiesOnTheNearestFiguresPlanePushedTowardsTheEye) {
  // The contacts are given from left to right, each at a different depth, so neighbouring planes
  // differ and the midpoint rule below has something to decide.
  const std::vector<glm::vec3> contacts = {{-0.8f, 0, 0.1f}, {0.0f, 0, 0.2f}, {0.9f, 0, 0.05f}};
  const glm::vec3 eye(-0.4f, 1.0f, 4.0f);
  const auto front = game::S04Stage::fitted_front_profile(contacts, eye, 1.375f, 0.002f);
  // Three figures give seven points: the two ends at plus and minus the half width, one point per
  // figure at indices 1, 3 and 5, and a midpoint between neighbours at 2 and 4.
  ASSERT_EQ(front.size(), 7u);
  EXPECT_FLOAT_EQ(front.front().x, -1.375f);
  EXPECT_FLOAT_EQ(front.back().x, 1.375f);
  // Maps each profile point to the figure whose plane it must lie on. The ends have no figure of
  // their own and take the plane of the outermost one: point 0 goes with figure 0, point 6 with
  // figure 2.
  const size_t owner[] = {0, 0, 9, 1, 9, 2, 2};  // 9: a midpoint
  for (size_t i = 0; i < 7; ++i) {
    if (owner[i] == 9) continue;
    EXPECT_NEAR(towards_eye(front[i], contacts[owner[i]], eye), 0.002f, 1e-5) << i;
  }
  // A midpoint takes the plane lying further back of its two neighbours: it is on one of them
  // and behind the other.
  for (size_t i : {2u, 4u}) {
    // Integer division finds the neighbours: i = 2 compares figures 0 and 1, i = 4 compares
    // figures 1 and 2.
    const float a = towards_eye(front[i], contacts[i / 2 - 1], eye);
    const float b = towards_eye(front[i], contacts[i / 2], eye);
    // The larger of the two distances has to equal the push of 0.002, which puts the point on one
    // pushed plane. The smaller one must stay below it, so the point does not stick out in front
    // of the other figure.
    EXPECT_NEAR(std::max(a, b), 0.002f, 1e-5) << i;
    EXPECT_LT(std::min(a, b), 0.002f) << i;
  }
  // One contact has no neighbour to span a profile with. The result is then an empty list, which a
  // caller has to expect.
  EXPECT_TRUE(game::S04Stage::fitted_front_profile({{0, 0, 0}}, eye, 1.0f, 0.0f).empty());
}

TEST(EnvironmentSettings, ComeFromTheFirstSourceThatIsPresent) {
  struct Case {
    const char* json;
    bool present;
    const char* background;
    float energy;
  };
  // The rows pin the order of precedence. A preview background beats the recommended environment
  // beside it, so 445566 wins over 000000. A colour that cannot be parsed is passed over for the
  // next key, here "background". When no source is found, or the document is an array rather than
  // an object, present is false and the defaults are 202d2c with no ambient energy.
  const Case cases[] = {
      {R"({})", false, "202d2c", 0.0f},
      {R"({"environment":{"background_color":"112233","ambient_energy":0.5}})", true, "112233", 0.5f},
      {R"({"lighting":{"environment_by_integrator":{"preview_background":"445566"},"recommended_environment":{"background":"000000"}}})", true, "445566", 0.0f},
      {R"({"lighting":{"recommended_environment":{"background":"778899","ambient_energy":0.2}}})", true, "778899", 0.2f},
      {R"({"lighting":{"background":"aabbcc"}})", true, "aabbcc", 0.0f},
      {R"({"environment":{"background_color":"not a colour","background":"102030"}})", true, "102030", 0.0f},
      {R"([1, 2])", false, "202d2c", 0.0f},
  };
  for (const Case& c : cases) {
    const auto s = MV::environment_settings(nlohmann::json::parse(c.json));
    // The JSON text is streamed into each failure message because all rows share these assertions
    // and the line number alone would not tell which row failed.
    EXPECT_EQ(s.present, c.present) << c.json;
    EXPECT_EQ(s.background, Color::hex(c.background)) << c.json;
    EXPECT_FLOAT_EQ(s.ambient_energy, c.energy) << c.json;
  }
}

TEST_F(WorldTest, TheInterfaceEnvironmentIsTheSceneEnvironment) {
  world->build("S03", {}, "P05A");
  // The environment is looked up by position, so it has to be the first child of the memory scene.
  // A node inserted before it would make the cast give null.
  auto* env = dynamic_cast<WorldEnvironment*>(world->memory_scene->child(0));
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(env->name(), "MemoryEnvironment");
  EXPECT_EQ(env->environment.tonemap, ToneMap::linear);
  EXPECT_FALSE(world->memory_scene->meta("interface")["environment"].as_dict().empty());
}

TEST_F(WorldTest, TheGameNightEyeStandsBehindTheSofa) {
  world->build("S04", {}, "P06");
  ASSERT_NE(world->scene_eye, nullptr);
  EXPECT_LT(glm::distance(world->scene_eye->global_position(), glm::vec3(0.18f, 1.3f, 3.95f)), 1e-5f);
  EXPECT_NEAR(world->scene_eye->global_rotation_degrees().x, -12.0f, 1e-3);
  EXPECT_DOUBLE_EQ(world->scene_eye->meta("fov_degrees").as_double(), 46.0);
  EXPECT_EQ(world->memory_scene->meta("s04_reference_stage").as_string(), "furniture-v2");
  // The selection label reads on the television screen.
  auto* label = dynamic_cast<Label3D*>(
      world->memory_scene->get_node("Geometry/Television/SelectionScreen/CharacterSelection"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "选人 同一角色\n韩屿→●←苏晴");
  EXPECT_EQ(label->font_size(), 72);
  EXPECT_FLOAT_EQ(label->look.pixel_size, 0.001f);
}

TEST_F(WorldTest, TheSofaFrontMeetsTheThreeSofaFiguresFromTheEye) {
  world->build("S04", {}, "P06");
  auto* seat = dynamic_cast<MeshInstance3D*>(world->memory_scene->get_node("Geometry/Sofa/Seat"));
  ASSERT_NE(seat, nullptr);
  const VariantArray& front = seat->meta("front_profile_world").as_array();
  // The count must be checked before indexing below: two ends, three sitters and two midpoints,
  // the layout the pure geometry test pins down.
  ASSERT_EQ(front.size(), 7u);
  const glm::vec3 eye = world->scene_eye->global_position();
  const char* sitters[] = {"HanYu", "SuQing", "ZhengQi"};
  // The sitters are listed in the order of the profile, left to right. For k = 0, 1, 2 the index 1
  // + 2k picks points 1, 3 and 5, the ones that belong to a figure and are not midpoints.
  for (size_t k = 0; k < 3; ++k) {
    const glm::vec3 contact = node3d_at(world->memory_scene, std::string("Anchors/Actors/") + sitters[k])->global_position();
    // The profile point at this figure is 2 mm behind the plane its quad stands in, so the
    // painted legs are drawn over the seat's front face.
    EXPECT_NEAR(towards_eye(front[1 + 2 * k].as_vec3(), contact, eye), -0.002f, 1e-4) << sitters[k];
  }
  // A box has a straight front edge and could not follow the seven profile points, so the seat
  // must have been given another mesh.
  EXPECT_FALSE(seat->mesh->primitive.kind == PrimitiveShape::Kind::box);
}

TEST_F(WorldTest, TheGameNightChairBackStandsOnItsSeat) {
  world->build("S04", {}, "P06");
  Node* chair = world->memory_scene->get_node("Geometry/Seating/HanMuChair");
  ASSERT_NE(chair, nullptr);
  auto* seat = dynamic_cast<MeshInstance3D*>(chair->get_node("Seat"));
  auto* back = dynamic_cast<MeshInstance3D*>(chair->get_node("Back"));
  ASSERT_TRUE(seat && back && back->mesh);
  // Asserted rather than expected, because the size read next describes the back only while its
  // primitive is a box.
  ASSERT_EQ(back->mesh->primitive.kind, PrimitiveShape::Kind::box);
  const glm::vec3 size = back->mesh->primitive.size;
  EXPECT_NEAR(size.x, 0.6f, 1e-6);
  EXPECT_NEAR(size.y, 0.48f, 1e-6);
  EXPECT_NEAR(size.z, 0.055f, 1e-6);
  EXPECT_NEAR(back->position().z, -0.25f, 1e-6);
  // The seat's position is its centre, so half its height is added to reach the top. The height
  // comes from the size stored as metadata, not from the mesh.
  const float seat_top = seat->position().y + seat->meta("chair_seat_size").as_vec3().y * 0.5f;
  // The back is centred on its position as well: 0.48 high, it reaches 0.24 below its centre, and
  // that lower edge must meet the seat top without a gap or overlap.
  EXPECT_NEAR(back->position().y - size.y * 0.5f, seat_top, 1e-5) << "the back starts where the seat ends";
}

TEST(S04Entries, MirrorTheBrothersUnlessHanMuSitsOnTheFloor) {
  // 韩暮 appears twice, once on the chair and once on the floor, to show that the flip depends on
  // the pose as well as on the id. 苏晴 shares the seated pose with the brothers yet stays
  // unflipped, so the pose alone does not decide it either.
  std::vector<game::FigureEntry> entries(4);
  const char* ids[] = {"韩暮", "韩屿", "苏晴", "韩暮"};
  const char* poses[] = {"seated_controller", "seated_controller", "seated_controller", "floor_seated_controller"};
  for (size_t i = 0; i < 4; ++i) entries[i].id = ids[i], entries[i].pose = poses[i];
  const auto out = game::S04Stage::character_entries(entries);
  EXPECT_TRUE(out[0].flip_h);
  EXPECT_TRUE(out[1].flip_h);
  EXPECT_FALSE(out[2].flip_h);
  EXPECT_FALSE(out[3].flip_h);
  EXPECT_FALSE(entries[0].flip_h);  // a copy: the entries themselves stay
}

TEST_F(WorldTest, TheHotelAccessoriesLieOnTheFloorBesideTheBedAndOnTheDoor) {
  world->build("S05", {}, "P08");
  Node3D& scene = *world->memory_scene;
  // The rug rests on the floor beside the bed, not floating above it and not under the bed.
  auto rug = game::world_mesh_bounds(*node3d_at(&scene, "Geometry/BedsideRug"));
  auto bed = game::world_mesh_bounds(*node3d_at(&scene, "Geometry/Bed/Frame"));
  ASSERT_TRUE(rug && bed);
  EXPECT_NEAR(rug->position.y, 0.0f, 1e-4f);
  // Compares the rug's lowest x with the frame's highest x, so the two boxes may not overlap at
  // all along x and the rug lies on the bed's +x side.
  EXPECT_GT(rug->position.x, bed->end().x);
  // The new hardware replaces the leaf's own handle and lock plate, and its plates lie on the
  // leaf's two faces.
  Node3D* leaf = node3d_at(&scene, "Geometry/Doorway/OpenLeaf");
  for (const char* hidden : {"Handle", "LockPlate"}) EXPECT_FALSE(node3d_at(leaf, hidden)->visible()) << hidden;
  auto* slab = leaf->get_node_as<MeshInstance3D>("Leaf");
  // Both faces are worked out in the leaf's own space by adding the slab's position to its local
  // box, so the angle at which the door stands open does not matter. This holds as long as the
  // slab itself is neither turned nor scaled within the leaf.
  const float leaf_front = slab->position().z + slab->local_aabb().end().z;
  const float leaf_back = slab->position().z + slab->local_aabb().position.z;
  for (const auto& [plate, face] : {std::pair{"DoorLeafHardware/FrontBackplate", leaf_front},
                                    std::pair{"DoorLeafHardware/BackBackplate", leaf_back}}) {
    auto* mesh = leaf->get_node_as<MeshInstance3D>(plate);
    ASSERT_NE(mesh, nullptr) << plate;
    const Aabb box = mesh->local_aabb();
    // Picks the side of the plate that touches the door. On the front, where the face has a
    // positive z, that is the plate's lowest z; on the back it is the highest. The sign test
    // relies on the leaf's two faces lying on either side of z = 0.
    const float near_face = face > 0 ? mesh->position().z + box.position.z : mesh->position().z + box.end().z;
    EXPECT_NEAR(near_face, face, 1e-4f) << plate;
  }
}

TEST_F(WorldTest, CabinSeatsEndBehindThePaintedFigures) {
  world->build("S01", {}, "P04");
  const glm::vec3 eye = world->scene_eye->global_position();
  EXPECT_NEAR(eye.z, 1.65f, 1e-5);
  EXPECT_DOUBLE_EQ(world->scene_eye->meta("fov_degrees").as_double(), 50.0);
  for (const char* name : {"HanMu", "HanYu", "ZhengQi", "SuQing"}) {
    Node3D* chair = node3d_at(world->memory_scene, std::string("Geometry/Chair") + name);
    ASSERT_NE(chair, nullptr) << name;
    const glm::vec3 contact = node3d_at(world->memory_scene, std::string("Anchors/Actors/") + name)->global_position();
    auto* seat = dynamic_cast<MeshInstance3D*>(chair->get_node("Seat"));
    const VariantArray& top = seat->meta("clipped_top_world").as_array();
    // Fewer than three corners would mean the clipping had removed the whole seat top, and the
    // loop below could then pass without checking a surface.
    ASSERT_GE(top.size(), 3u) << name;
    // Each remaining corner lies at least 2 mm behind the figure's plane, with 0.01 mm allowed for
    // rounding. Distance from a plane is linear, so checking the corners covers the whole top.
    for (const Variant& p : top) EXPECT_LE(towards_eye(p.as_vec3(), contact, eye), -0.002f + 1e-5f) << name;
    for (const char* leg : {"FrontLegL", "FrontLegR"}) {
      auto* l = dynamic_cast<MeshInstance3D*>(chair->get_node(leg));
      // The box is moved into world space first, because the contact and the eye are world
      // positions.
      const Aabb b = l->local_aabb().transformed(l->global_transform());
      // The legs may reach the plane itself, without the 2 mm margin of the seat top. Testing all
      // eight corners is enough, since no point of a box lies further forward than its foremost
      // corner.
      for (int i = 0; i < 8; ++i) EXPECT_LE(towards_eye(b.corner(i), contact, eye), 1e-4f) << name << " " << leg;
    }
  }
}

// A resource tree of its own: the generated content plus a scratch source root whose memory
// scenes each test writes.
class MemoryFallback : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep the folders apart, so tests running in parallel do not
    // overwrite each other's scenes.
    dir = std::filesystem::temp_directory_path() / ("yetan_memories_" + std::to_string(::getpid()) + "_" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An output stream does not create folders, so the one for S03 has to exist before write_s03
    // is called. A test that writes another scene makes its own folder.
    std::filesystem::create_directories(dir / "assets/memories/S03");
    roots = std::make_unique<ResourceRoots>(std::vector<std::filesystem::path>{YETAN_GEN_ROOT, dir});
    world = std::make_unique<game::Room>(*roots);
  }
  void TearDown() override {
    // The room goes before the folder is deleted, so it is not alive while its resource root
    // disappears.
    world.reset();
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the file
  // is complete before the room reads it.
  void write_s03(const std::string& text) { std::ofstream(dir / "assets/memories/S03/scene.json") << text; }
  std::string build_and_log(const std::string& scene) {
    ::testing::internal::CaptureStderr();
    world->build(scene, {}, "P05A");
    return ::testing::internal::GetCapturedStderr();
  }

  std::filesystem::path dir;
  // Declared before world so that it is destroyed after it. The room is built from this object and
  // must not outlive it.
  std::unique_ptr<ResourceRoots> roots;
  std::unique_ptr<game::Room> world;
};

TEST_F(MemoryFallback, NoAuthoredSceneBuildsTheGenericRoomSilently) {
  const std::string log = build_and_log("S03");
  EXPECT_EQ(world->memory_scene, nullptr);
  EXPECT_EQ(world->scene_eye, nullptr);
  EXPECT_EQ(world->props.count("watch"), 1u);
  // SetUp leaves an S03 folder without a scene.json. That counts as a normal state and not as an
  // error, so no memory message may appear in the log.
  EXPECT_EQ(log.find("memory:"), std::string::npos) << log;
}

TEST_F(MemoryFallback, AMalformedSceneIsReportedAndTheGenericRoomBuilt) {
  // The key "postion" is misspelt on purpose. The scene is otherwise well formed, so this shows
  // that an unknown key rejects the whole scene instead of being ignored.
  write_s03(R"({"format": "yetan-scene", "version": 1, "root": {"type": "Node3D", "name": "S03", "postion": [0, 0, 0]}})");
  const std::string log = build_and_log("S03");
  EXPECT_EQ(world->memory_scene, nullptr);
  EXPECT_EQ(world->props.count("watch"), 1u);
  // The message has to name both the file and the offending key, so that an author can find the
  // slip.
  EXPECT_NE(log.find("assets/memories/S03/scene.json"), std::string::npos) << log;
  EXPECT_NE(log.find("postion"), std::string::npos) << log;
}

TEST_F(MemoryFallback, AMissingEyeIsLoggedAndTheCameraKeepsItsDefaults) {
  write_s03(R"({"format": "yetan-scene", "version": 1, "root": {"type": "Node3D", "name": "S03", "children": [
    {"type": "Node3D", "name": "Geometry"},
    {"type": "Node3D", "name": "Anchors", "children": [
      {"type": "Node3D", "name": "Actors", "children": [
        {"type": "Node3D", "name": "HanYu", "position": [0.5, 0, 0.4],
         "metadata": {"actor_id": "韩屿", "anchor_kind": "floor", "pose": "standing"}}]},
      {"type": "Node3D", "name": "Interactions", "children": [
        {"type": "Node3D", "name": "Watch", "position": [0.2, 0.9, 0.3], "metadata": {"item_id": "watch"}}]}]}]}})");
  const std::string log = build_and_log("S03");
  // Unlike a malformed scene, one without an eye is kept. Only the camera falls back, while the
  // anchors go on being used.
  ASSERT_NE(world->memory_scene, nullptr);
  EXPECT_EQ(world->scene_eye, nullptr);  // the controller's default S03 view applies
  EXPECT_NE(log.find("assets/memories/S03/scene.json: missing node \"Anchors/Eye\""), std::string::npos) << log;
  // The rest of the room still works: the watch stands on its anchor, 韩屿 on his marker.
  EXPECT_LT(glm::distance(world->props.at("watch")->global_position(), glm::vec3(0.2f, 0.9f, 0.3f)), 1e-5f);
  EXPECT_LT(glm::distance(world->actors.at("韩屿")->global_position(), glm::vec3(0.5f, 0, 0.4f)), 1e-5f);
}

TEST_F(MemoryFallback, MissingScenesOfTheHotelGiveThePrimitiveHotel) {
  const std::string log = build_and_log("S05");
  EXPECT_EQ(world->memory_scene, nullptr);
  EXPECT_TRUE(world->props.empty());
  EXPECT_THAT(world->actors, ::testing::SizeIs(2));
  ASSERT_NE(world->room->find_child("S05Doorway", false), nullptr);
  ASSERT_NE(world->room->find_child("CorridorCeilingLight", false), nullptr);
  for (auto& [name, actor] : world->actors) {
    EXPECT_FALSE(actor->meta("static_sprite").as_bool()) << name;  // primitive figures breathe
    // The primitive hotel places its two figures at slightly different depths: 韩暮 at -2.65, the
    // other at -2.6.
    EXPECT_NEAR(actor->global_position().z, name == "韩暮" ? -2.65f : -2.6f, 1e-5);
  }
  EXPECT_FALSE(world->room->metadata().count("lighting_upgrade_audit"));
}

}  // namespace
}  // namespace yt::test

namespace yt::test {
namespace {

TEST_F(MemoryFallback, RunningThePlacementAgainLeavesAPaperWithoutAnchorWhereItWas) {
  std::filesystem::create_directories(dir / "assets/memories/S02");
  std::ofstream(dir / "assets/memories/S02/scene.json") << R"({"format": "yetan-scene", "version": 1, "root":
    {"type": "Node3D", "name": "S02", "children": [
      {"type": "Node3D", "name": "Geometry", "children": [
        {"type": "Node3D", "name": "PracticePapers", "position": [0, 0.85, 0.47], "children": [
          {"type": "Node3D", "name": "UpperSheet"}, {"type": "Node3D", "name": "LowerSheet"}]}]},
      {"type": "Node3D", "name": "Anchors", "children": [
        {"type": "Node3D", "name": "Eye", "position": [0, 1.3, 1.3], "metadata": {"fov_degrees": 50}}]}]}})";
  ::testing::internal::CaptureStderr();
  world->build("S02", {}, "P05A");
  ::testing::internal::GetCapturedStderr();
  ASSERT_NE(world->memory_scene, nullptr);
  const glm::vec3 once = world->props.at("paper")->global_position();
  // The scene has no anchor for the paper, so it keeps the x of 0.2 it was given and is shifted by
  // 0.15, which leaves 0.05.
  EXPECT_NEAR(once.x, 0.2f - 0.15f, 1e-5);  // the populator's place, moved off the scene's papers
  // The build has already placed the paper once. If the shift were added on each run, x would go
  // from 0.05 to -0.10 and then to -0.25; two more runs must leave it unchanged.
  game::MemoryVisual::apply_runtime(*world, "P05A");
  game::MemoryVisual::apply_runtime(*world, "P05A");
  EXPECT_LT(glm::distance(world->props.at("paper")->global_position(), once), 1e-6f);
}

}  // namespace
}  // namespace yt::test

namespace yt::test {
namespace {

TEST_F(WorldTest, HanMuSitsOnTheRugMatchingHisPaintingFromTheEye) {
  world->build("S04", {}, "P06");
  Node3D* mu = world->actors.at("韩暮");
  // The seated figure and its chair are switched off together with the floor figure being switched
  // on. If one of the three were left out, he would be seen twice, not at all, or with an empty
  // chair beside him.
  EXPECT_FALSE(node3d_at(mu, "CharacterVisual")->visible());
  EXPECT_TRUE(node3d_at(mu, "FloorVisual")->visible());
  EXPECT_FALSE(node3d_at(world->memory_scene, "Geometry/Seating/HanMuChair")->visible());
  const Variant& reg = mu->meta("floor_registration");
  EXPECT_TRUE(reg["chair_hidden"].as_bool());
  // Soles on the rug, hair in the upright plane.
  for (const char* sole : {"left_sole", "right_sole"}) EXPECT_NEAR(reg["marks"][sole].as_vec3().y, 0.015f, 1e-3) << sole;
  EXPECT_NEAR(reg["marks"]["hair"].as_vec3().z, 0.25f, 1e-3);
  // Seen from the eye, each mark is where the painting puts it.
  Camera3D eye("Eye");
  // The expected positions below are pixels of a 640 by 400 picture, so the test camera needs
  // exactly this size, along with the eye's transform and its field of view of 46 degrees.
  eye.viewport_size = {640, 400};
  eye.set_global_transform(world->scene_eye->global_transform());
  eye.fov_degrees = 46.0f;
  const glm::vec3 hip = reg["marks"]["hip"].as_vec3();
  // The painting's point works out as 178 + 0.12 * 764 = 269.68 across and 121 + 0.12 * 930 =
  // 232.6 down. The projected hip may miss it by no more than 0.05 pixels.
  EXPECT_LT(glm::distance(eye.unproject_position(hip), glm::vec2(178, 121) + 0.12f * glm::vec2(764, 930)), 0.05f);
  // Bubbles find his head, and his controller is in his painted hands, still pickable.
  EXPECT_EQ(world->speech_bounds("韩暮").size(), 4u);
  EXPECT_EQ(world->speech_bounds("韩暮", true).size(), 4u);
  const glm::vec3 pad = world->props.at("controller_mu")->global_position();
  // The prop's origin sits 0.02 below the controller mark, so the mark is lowered by that much
  // before comparing.
  EXPECT_LT(glm::distance(pad, reg["marks"]["controller"].as_vec3() - glm::vec3(0, 0.02f, 0)), 1e-5f);
}

}  // namespace
}  // namespace yt::test
