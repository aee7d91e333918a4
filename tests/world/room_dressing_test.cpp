// The dressing of the rooms as the player sees it from the eye: props stand on what carries them,
// nothing runs into them and nothing of the room hides them; the hotel's open door turns about its
// hinge post instead of about a point inside it.
#include <gmock/gmock.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "engine/scene/visual_instance.h"
#include "engine/scene/mesh.h"
#include "game/world/bed_visual.h"
#include "game/world/dress_electric_props_a.h"
#include "game/world/node_helpers.h"
#include "game/world/study_visual.h"
#include "tests/world/solid_boxes.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

using ::testing::IsEmpty;

Aabb world_box(Node& root, const std::string& path) {
  auto* mesh = dynamic_cast<MeshInstance3D*>(root.get_node(path));
  EXPECT_NE(mesh, nullptr) << path;
  return mesh ? mesh->local_aabb().transformed(mesh->global_transform()) : Aabb{};
}

glm::vec3 centre_of(Node& root, const std::string& path) { return world_box(root, path).center(); }

class RoomDressing : public WorldTest {};

TEST_F(RoomDressing, StudyRadioStandsOnTheLowCabinetInSightOfTheEye) {
  for (const auto& flags : {game::VisualFlags{}, flags({"zheng_arrived"})}) {
    world->build("S00", flags);
    game::StudyVisual& study = *world->study_visual;
    const std::string radio = std::string(game::ElectricPropsA::ROOT_NAME) + "/CabinetRadio";
    const Aabb top = world_box(*study.room_shell, "LowCabinet/Top");
    const Aabb body = world_box(study, radio + "/Case");
    EXPECT_NEAR(body.position.y, top.end().y, 1e-4f);
    EXPECT_GE(body.position.x, top.position.x);
    EXPECT_LE(body.end().x, top.end().x);
    EXPECT_GE(body.position.z, top.position.z);
    EXPECT_LE(body.end().z, top.end().z);

    const std::vector<SolidBox> boxes = solid_boxes(study);
    EXPECT_THAT(intruders(boxes, radio), IsEmpty());
    const glm::vec3 eye = game::StudyVisual::EYE;
    for (const char* part : {"/Speaker", "/TuningBand", "/PlainKnobHigh"})
      EXPECT_THAT(blockers(solid_boxes(*world->room), "StudyVisual/" + radio, eye, centre_of(study, radio + part)),
                  IsEmpty())
          << part;
  }
}

TEST_F(RoomDressing, StudySwitchAndOutletLieFlatOnTheRightWall) {
  world->build("S00", {});
  game::StudyVisual& study = *world->study_visual;
  const float wall_face = world_box(*study.room_shell, "Architecture/RightWall").position.x;
  const std::string set = std::string(game::ElectricPropsA::ROOT_NAME) + "/StudyWallElectrical/";
  for (const char* plate : {"SwitchPlate", "OutletPlate"})
    EXPECT_NEAR(world_box(study, set + plate).end().x, wall_face, 1e-4f) << plate;
}

TEST_F(RoomDressing, GameNightPlantStandsFreeOnTheWindowSillInSight) {
  world->build("S04", {}, "P06");
  Node3D& scene = *world->memory_scene;
  const std::vector<SolidBox> boxes = solid_boxes(scene);
  EXPECT_THAT(intruders(boxes, "RoomDecorV1/WindowPlant"), IsEmpty());
  EXPECT_THAT(intruders(boxes, "RoomDecorV1/WindowSill"), IsEmpty());
  const Aabb sill = world_box(scene, "RoomDecorV1/WindowSill");
  const Aabb pot = world_box(scene, "RoomDecorV1/WindowPlant/Pot");
  EXPECT_NEAR(pot.position.y, sill.end().y, 1e-4f);
  // Nothing of the room hides the plant or the bookcase it used to stand behind (the painted
  // figures, outside the scene, may: they move with the story).
  const glm::vec3 eye = world->scene_eye->global_position();
  const struct {
    const char* part;
    const char* own;
  } sights[] = {{"RoomDecorV1/WindowPlant/LeafA", "RoomDecorV1/WindowPlant"},
                {"RoomDecorV1/WindowPlant/Pot", "RoomDecorV1/WindowPlant"},
                {"Geometry/Bookshelf/Bookcase/ShelfC", "Geometry/Bookshelf"}};
  for (const auto& s : sights) EXPECT_THAT(blockers(boxes, s.own, eye, centre_of(scene, s.part)), IsEmpty()) << s.part;
}

TEST_F(RoomDressing, HotelDoorTurnsAboutTheFaceOfItsHingePost) {
  world->build("S05", {}, "P08");
  Node3D& scene = *world->memory_scene;
  const Aabb post = world_box(scene, "Geometry/Doorway/FrameRight");
  auto* slab = scene.get_node_as<MeshInstance3D>("Geometry/Doorway/OpenLeaf/Leaf");
  ASSERT_NE(slab, nullptr);
  // The hinge edge of the leaf (its end at the leaf's origin): its room-side corner stands at the
  // post's face towards the opening, on the frame's room side, and the edge stays out of the post.
  const Aabb local = slab->local_aabb();
  const glm::mat4& m = slab->global_transform();
  const glm::vec3 room_corner(m * glm::vec4(local.end().x, 0, local.end().z, 1));
  const glm::vec3 corridor_corner(m * glm::vec4(local.end().x, 0, local.position.z, 1));
  EXPECT_NEAR(room_corner.x, post.position.x, 0.005f);
  EXPECT_NEAR(room_corner.z, post.end().z, 0.005f);
  EXPECT_LT(corridor_corner.x, post.position.x);

  // Nothing runs into the leaf: not the posts, the casing, the threshold or the rug it swings over.
  EXPECT_THAT(intruders(solid_boxes(scene), "Geometry/Doorway/OpenLeaf"), IsEmpty());

  // Its hardware and the screws of the entry details turned with it: the front plate's screws
  // still sit on the plate, and the plate on the leaf's room-side face.
  for (const char* part : {"Geometry/Doorway/OpenLeaf/DoorLeafHardware/FrontBackplate",
                           "Geometry/Doorway/OpenLeaf/DoorLeafHardware/FrontBackplate/BackplateFixings/ScrewTop"}) {
    const glm::vec3 c = centre_of(scene, part);
    const glm::vec3 in_leaf = glm::vec3(glm::inverse(m) * glm::vec4(c, 1));
    EXPECT_GT(in_leaf.z, local.end().z) << part;
    EXPECT_LT(in_leaf.z, local.end().z + 0.02f) << part;
    EXPECT_GT(in_leaf.x, local.position.x) << part;
    EXPECT_LT(in_leaf.x, local.end().x) << part;
  }
}


// Turning as far as the look allows (60 degrees either way, 30 down, 20 up, plus half the view),
// every line of sight ends on something of the room: no wall is missing behind the player.
struct RoomView {
  const char* room;
  const char* step;
};

class ClosedRooms : public WorldTest, public ::testing::WithParamInterface<RoomView> {};

TEST_P(ClosedRooms, EveryLineOfSightFromTheEyeEndsOnTheRoom) {
  world->build(GetParam().room, {}, GetParam().step);
  Camera3D& cam = camera_for(GetParam().room);
  const glm::vec3 eye = cam.global_position();
  const glm::vec3 facing = cam.global_rotation_degrees();
  const float half_v = cam.fov_degrees * 0.5f;
  const float half_h = glm::degrees(std::atan(std::tan(glm::radians(half_v)) * 1.6f));
  const std::vector<SolidBox> boxes = solid_boxes(*world->room);
  std::vector<std::string> open;
  for (float yaw = -60.0f - half_h; yaw <= 60.0f + half_h; yaw += 5.0f)
    for (float pitch = -30.0f - half_v; pitch <= 20.0f + half_v; pitch += 5.0f) {
      const float y = glm::radians(facing.y + yaw), p = glm::radians(std::clamp(pitch, -89.0f, 89.0f));
      const glm::vec3 dir(-std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p));
      const glm::vec3 far = eye + dir * 40.0f;
      if (std::none_of(boxes.begin(), boxes.end(), [&](const SolidBox& b) { return crosses(b, eye, far); }))
        open.push_back("yaw " + std::to_string(static_cast<int>(yaw)) + " pitch " + std::to_string(static_cast<int>(pitch)));
    }
  EXPECT_THAT(open, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rooms, ClosedRooms,
                         ::testing::Values(RoomView{"S00", ""}, RoomView{"S01", "P04"}, RoomView{"S02", "P05B"},
                                           RoomView{"S03", ""}, RoomView{"S04", "P06"}, RoomView{"S05", "P08"},
                                           RoomView{"S06", "P07"}),
                         [](const ::testing::TestParamInfo<RoomView>& info) { return std::string(info.param.room); });


// The door fit on a doorway of its own: whichever post the leaf hangs from and whichever way it
// swings, its hinge edge ends at that post's face, on the side it swings to, and clear of both posts.
struct DoorCase {
  const char* name;
  float leaf_x;        // the leaf's slab centre from its origin (negative: it reaches towards -x)
  float yaw;           // how far it is open
  glm::vec3 pivot;     // where the scene put its origin (inside a post)
  bool hinge_on_right;
  bool swings_to_plus_z;
};

class DoorFit : public ::testing::TestWithParam<DoorCase> {};

TEST_P(DoorFit, TheLeafTurnsAboutItsHingePostsFace) {
  const DoorCase& c = GetParam();
  Node3D scene("S05");
  auto* doorway = scene.add<Node3D>("Geometry")->add<Node3D>("Doorway");
  auto add_box = [](Node3D& parent, const char* name, glm::vec3 at, glm::vec3 size) {
    auto* m = parent.add<MeshInstance3D>(name, make_box_mesh(size));
    m->set_position(at);
    return m;
  };
  add_box(*doorway, "FrameLeft", {0.65f, 1.25f, -2.08f}, {0.14f, 2.5f, 0.22f});
  add_box(*doorway, "FrameRight", {2.55f, 1.25f, -2.08f}, {0.14f, 2.5f, 0.22f});
  auto* leaf = doorway->add<Node3D>("OpenLeaf");
  leaf->set_position(c.pivot);
  leaf->set_rotation_degrees({0, c.yaw, 0});
  auto* slab = add_box(*leaf, "Leaf", {c.leaf_x, 1.2f, 0}, {1.75f, 2.4f, 0.09f});
  game::BedVisual::apply(scene);

  const Aabb post = world_box(scene, c.hinge_on_right ? "Geometry/Doorway/FrameRight" : "Geometry/Doorway/FrameLeft");
  const Aabb local = slab->local_aabb().transformed(slab->transform());
  const float hinge_x = c.leaf_x < 0 ? local.end().x : local.position.x;
  const float face_z = c.swings_to_plus_z ? local.end().z : local.position.z;
  const glm::vec3 corner(leaf->global_transform() * glm::vec4(hinge_x, 0, face_z, 1));
  EXPECT_NEAR(corner.x, c.hinge_on_right ? post.position.x : post.end().x, 0.005f);
  EXPECT_NEAR(corner.z, c.swings_to_plus_z ? post.end().z : post.position.z, 1e-4f);
  EXPECT_THAT(intruders(solid_boxes(scene), "Geometry/Doorway/OpenLeaf"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Doors, DoorFit,
    ::testing::Values(DoorCase{"RightHingeIntoTheRoom", -0.875f, 65.0f, {2.55f, 0, -2.08f}, true, true},
                      DoorCase{"RightHingeIntoTheCorridor", -0.875f, -65.0f, {2.55f, 0, -2.08f}, true, false},
                      DoorCase{"LeftHingeIntoTheRoom", 0.875f, -70.0f, {0.65f, 0, -2.08f}, false, true}),
    [](const ::testing::TestParamInfo<DoorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yt::test
