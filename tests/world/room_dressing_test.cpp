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

// A test case's name: its room and the last part of the node path it checks.
std::string room_and_leaf(const char* room, const std::string& path) {
  return std::string(room) + "_" + path.substr(path.rfind('/') + 1);
}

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


// Every chair of every room, the generic fallback rooms included: its back stands on the seat's
// top (a gap shows as soon as the player turns), its legs run from the floor up to the seat's
// underside and stand under it, and a stretcher between the legs ends in them.
struct ChairRoom {
  const char* name;
  const char* room;
  const char* step;
  bool generic;
};

class Chairs : public WorldTest, public ::testing::WithParamInterface<ChairRoom> {};

TEST_P(Chairs, StandOnTheFloorWithTheirBacksOnTheirSeats) {
  constexpr float kTouch = 0.003f;
  if (GetParam().generic) use_generic_rooms();
  world->build(GetParam().room, {}, GetParam().step);
  int chairs = 0;
  world->room->visit([&](Node& n) {
    auto* chair = dynamic_cast<Node3D*>(&n);
    auto* seat = chair ? chair->get_node_as<MeshInstance3D>("Seat") : nullptr;
    auto* back = chair ? chair->get_node_as<MeshInstance3D>("Back") : nullptr;
    if (!seat || !back || n.name().find("Chair") == std::string::npos) return;
    ++chairs;
    const std::string path = n.path_from(world->room);
    const glm::mat4 to_chair = glm::inverse(chair->global_transform());
    auto in_chair = [&](const MeshInstance3D& m) { return m.local_aabb().transformed(to_chair * m.global_transform()); };
    auto overlaps = [](const Aabb& a, const Aabb& b, int axis) {
      return a.position[axis] < b.end()[axis] && b.position[axis] < a.end()[axis];
    };
    const Aabb s = in_chair(*seat), b = in_chair(*back);
    EXPECT_NEAR(b.position.y, s.end().y, kTouch) << path << ": back bottom vs seat top";
    EXPECT_TRUE(overlaps(b, s, 0) && overlaps(b, s, 2)) << path << ": the back stands beside the seat";

    std::vector<MeshInstance3D*> legs;
    for (auto& c : chair->children())
      if (auto* m = dynamic_cast<MeshInstance3D*>(c.get()); m && m->name().find("Leg") != std::string::npos) legs.push_back(m);
    EXPECT_GE(legs.size(), 4u) << path;
    for (MeshInstance3D* leg : legs) {
      const Aabb l = in_chair(*leg);
      const std::string what = path + "/" + leg->name();
      EXPECT_NEAR(leg->local_aabb().transformed(leg->global_transform()).position.y, 0.0f, kTouch) << what << ": off the floor";
      EXPECT_GE(l.end().y, s.position.y - kTouch) << what << ": short of the seat";
      for (int axis : {0, 2}) {
        EXPECT_GE(l.position[axis], s.position[axis] - kTouch) << what << ": outside the seat on axis " << axis;
        EXPECT_LE(l.end()[axis], s.end()[axis] + kTouch) << what << ": outside the seat on axis " << axis;
      }
    }
    if (auto* stretcher = chair->get_node_as<MeshInstance3D>("Stretcher")) {
      const SolidBox bar = solid_box(*stretcher, *world->room);
      const auto ends_in = std::count_if(legs.begin(), legs.end(), [&](MeshInstance3D* leg) {
        return gap_between(bar, solid_box(*leg, *world->room)) <= 0.0f;
      });
      EXPECT_GE(ends_in, 2) << path << "/Stretcher: its ends miss the legs";
    }
  });
  EXPECT_GT(chairs, 0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, Chairs,
                         ::testing::Values(ChairRoom{"Study", "S00", "", false}, ChairRoom{"Cabin", "S01", "P04", false},
                                           ChairRoom{"GameNight", "S04", "P06", false},
                                           ChairRoom{"PackingRoom", "S06", "P07", false},
                                           ChairRoom{"GenericCabin", "S01", "P04", true}),
                         [](const ::testing::TestParamInfo<ChairRoom>& info) { return std::string(info.param.name); });


// Clock hands turn about the middle of the face: each starts at the centre and points outwards,
// not a bar through the centre.
struct WallClock {
  const char* room;
  const char* clock;  // the clock's group under the room
};

class ClockHands : public WorldTest, public ::testing::WithParamInterface<WallClock> {};

TEST_P(ClockHands, StartAtTheMiddleOfTheFace) {
  world->build(GetParam().room, {}, "");
  const std::string clock = GetParam().clock;
  const std::vector<SolidBox> boxes = solid_boxes(*world->room);
  const auto face = std::find_if(boxes.begin(), boxes.end(), [&](const SolidBox& b) { return b.path == clock + "/Face"; });
  ASSERT_NE(face, boxes.end()) << clock;
  int hands = 0;
  for (const SolidBox& b : boxes) {
    const std::string name = b.path.substr(b.path.rfind('/') + 1);
    if (!starts_with(b.path, clock + "/") || (name.find("Hour") == std::string::npos && name.find("Minute") == std::string::npos))
      continue;
    ++hands;
    int along = 0;
    for (int i = 1; i < 3; ++i)
      if (b.half[i] > b.half[along]) along = i;
    // The face's normal is the hand's thinnest axis; distances are taken in the face's plane.
    const int thin = thinnest_axis(b);
    auto in_plane = [&](glm::vec3 v) { return v - b.axis[thin] * glm::dot(v, b.axis[thin]); };
    const glm::vec3 end_a = b.centre + b.axis[along] * b.half[along], end_b = b.centre - b.axis[along] * b.half[along];
    const float start = std::min(glm::length(in_plane(end_a - face->centre)), glm::length(in_plane(end_b - face->centre)));
    EXPECT_LT(start, 0.012f) << b.path;
  }
  EXPECT_GE(hands, 2) << clock;
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, ClockHands,
    ::testing::Values(WallClock{"S00", "StudyVisual/StudyRoomShell/Architecture/WallClock"}, WallClock{"S02", "S02/Geometry/WallClock"},
                      WallClock{"S03", "S03/Geometry/WallClocks/ClockA"}, WallClock{"S03", "S03/Geometry/WallClocks/ClockB"},
                      WallClock{"S03", "S03/Geometry/WallClocks/ClockC"}, WallClock{"S03", "S03/Geometry/WallClocks/ClockD"},
                      WallClock{"S03", "S03/Geometry/WallClocks/ClockE"}, WallClock{"S03", "S03/Geometry/WallClocks/ClockF"},
                      WallClock{"S03", "S03/Geometry/WallClocks/ClockG"}),
    [](const ::testing::TestParamInfo<WallClock>& info) { return room_and_leaf(info.param.room, info.param.clock); });


// Small things on shelves and cabinet tops stand on them: not sunk in, not hovering above.
struct RestingOn {
  const char* room;
  const char* piece;    // a mesh under the room's scene
  const char* support;  // the mesh it stands on
};

class Resting : public WorldTest, public ::testing::WithParamInterface<RestingOn> {};

TEST_P(Resting, StandsOnItsSupport) {
  world->build(GetParam().room, {}, "");
  Node3D& scene = *world->memory_scene;
  const Aabb piece = world_box(scene, GetParam().piece), support = world_box(scene, GetParam().support);
  EXPECT_NEAR(piece.position.y, support.end().y, 1e-4f);
  for (int axis : {0, 2}) {
    EXPECT_GE(piece.position[axis], support.position[axis]) << "off the edge on axis " << axis;
    EXPECT_LE(piece.end()[axis], support.end()[axis]) << "off the edge on axis " << axis;
  }
}

INSTANTIATE_TEST_SUITE_P(Shelves, Resting,
                         ::testing::Values(RestingOn{"S02", "RoomDecorV1/WallShelf/JarA", "RoomDecorV1/WallShelf/Board"},
                                           RestingOn{"S02", "RoomDecorV1/WallShelf/TinBox", "RoomDecorV1/WallShelf/Board"},
                                           RestingOn{"S03", "Geometry/BackShelf/AlarmA", "Geometry/RearCabinet/Top"},
                                           RestingOn{"S03", "Geometry/BackShelf/AlarmB", "Geometry/RearCabinet/Top"},
                                           RestingOn{"S03", "Geometry/BackShelf/Radio", "Geometry/RearCabinet/Top"}),
                         [](const ::testing::TestParamInfo<RestingOn>& info) { return room_and_leaf(info.param.room, info.param.piece); });


// What hangs on a wall (clocks, pictures, posters, a lamp's backplate) hangs flat on it: the part
// nearest the wall touches it, none sinks into it, and none (a clock hand turned the wrong way)
// sticks out of it further than such a thing is deep.
struct HungOnWall {
  const char* room;
  const char* piece;  // a mesh or a group under the room
  const char* wall;   // a mesh under the room
};

class WallHung : public WorldTest, public ::testing::WithParamInterface<HungOnWall> {};

TEST_P(WallHung, TouchesItsWall) {
  constexpr float kDeepest = 0.08f;
  world->build(GetParam().room, {}, "");
  const std::vector<SolidBox> boxes = solid_boxes(*world->room);
  const auto wall = std::find_if(boxes.begin(), boxes.end(), [&](const SolidBox& b) { return b.path == GetParam().wall; });
  ASSERT_NE(wall, boxes.end()) << GetParam().wall;
  const int thin = thinnest_axis(*wall);
  const glm::vec3 normal = wall->axis[thin];
  const std::string piece = GetParam().piece;
  float nearest = 1e9f;
  int parts = 0;
  for (const SolidBox& b : boxes) {
    if (!starts_with(b.path, piece) || (b.path.size() > piece.size() && b.path[piece.size()] != '/')) continue;
    ++parts;
    const float gap = gap_between(b, *wall);
    EXPECT_GE(gap, -1e-4f) << b.path << " sinks into the wall";
    const float out = std::abs(glm::dot(b.centre - wall->centre, normal)) + extent_along(b, normal) - wall->half[thin];
    EXPECT_LE(out, kDeepest) << b.path << " sticks out of the wall";
    nearest = std::min(nearest, gap);
  }
  ASSERT_GT(parts, 0) << piece;
  EXPECT_LE(nearest, 1e-4f) << piece << " stands off the wall";
}

INSTANTIATE_TEST_SUITE_P(
    OnWalls, WallHung,
    ::testing::Values(
        HungOnWall{"S00", "StudyVisual/StudyRoomShell/Architecture/WallClock", "StudyVisual/StudyRoomShell/Architecture/BackWall"},
        HungOnWall{"S00", "StudyVisual/StudyRoomShell/S00PostersV1/HarbourFilmPoster", "StudyVisual/StudyRoomShell/Architecture/BackWall"},
        HungOnWall{"S00", "StudyVisual/StudyRoomShell/S00PostersV1/CoastMapPoster", "StudyVisual/StudyRoomShell/Architecture/BackWall"},
        HungOnWall{"S01", "S01/Geometry/SconceBackplate", "S01/Geometry/BackWall"},
        HungOnWall{"S02", "S02/Geometry/WallClock", "S02/Geometry/Architecture/BackWall"},
        HungOnWall{"S02", "S02/Geometry/Calendar", "S02/Geometry/Architecture/BackWall"},
        HungOnWall{"S03", "S03/Geometry/WallClocks/ClockA", "S03/Geometry/Architecture/BackWall"},
        HungOnWall{"S03", "S03/Geometry/WallClocks/ClockC", "S03/Geometry/Architecture/BackWall"},
        HungOnWall{"S03", "S03/Geometry/WallClocks/ClockF", "S03/Geometry/Architecture/BackWall"},
        HungOnWall{"S04", "S04/Geometry/WallCalendar", "S04/Geometry/RoomShell/BackWall"},
        HungOnWall{"S05", "S05/Geometry/Corridor/Picture", "S05/Geometry/Corridor/FarWall"},
        HungOnWall{"S06", "S06/Geometry/Calendar", "S06/Geometry/RoomShell/BackWall"}),
    [](const ::testing::TestParamInfo<HungOnWall>& info) { return room_and_leaf(info.param.room, info.param.piece); });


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

// Nothing the eye can see flickers: no two pieces of different colours share a face plane over a
// patch larger than a few square centimetres (a television bezel flush with the tube's top, a
// chair back flush with its legs' sides).
TEST_P(ClosedRooms, NoTwoColoursShareAVisibleFacePlane) {
  world->build(GetParam().room, {}, GetParam().step);
  const glm::vec3 eye = camera_for(GetParam().room).global_position();
  std::vector<std::string> fights;
  for (const SharedFace& f : fighting_faces(solid_boxes(*world->room), eye, 0.002f))
    fights.push_back(f.a + " / " + f.b + " (" + std::to_string(f.area) + " m2)");
  EXPECT_THAT(fights, IsEmpty());
}

// Every piece touches some other piece: a stretcher that missed its legs, a jar above its shelf or
// a cabinet door off its hinge shows as a gap of a few millimetres against the room behind it.
// Only two pieces stand free on purpose: the selection label in front of the game-night screen
// and a sheet of paper out of sight behind the sofa, both where the game-night staging puts them.
TEST_P(ClosedRooms, NoPieceHangsInTheAir) {
  constexpr float kTouch = 0.003f;
  const std::vector<std::string> standing_free = {"S04/Geometry/Television/SelectionScreen/CharacterSelection",
                                                  "S04/S04RoomDetail/FloorPaperB"};
  world->build(GetParam().room, {}, GetParam().step);
  const std::vector<SolidBox> boxes = solid_boxes(*world->room);
  std::vector<std::string> floating;
  for (const SolidBox& b : boxes) {
    if (std::find(standing_free.begin(), standing_free.end(), b.path) != standing_free.end()) continue;
    float nearest = 1e9f;
    for (const SolidBox& other : boxes)
      if (&other != &b) nearest = std::min(nearest, gap_between(b, other));
    if (nearest > kTouch) floating.push_back(b.path + " (" + std::to_string(nearest) + " m)");
  }
  EXPECT_THAT(floating, IsEmpty());
}

// Whole assemblies too: a shelf unit, a curtain rod with its brackets, a clock with its pendulum
// box touch the wall, floor or furniture that carries them (a door's clearance in its frame, 3 mm,
// is the widest gap allowed). The night outside the study window stands off the room on purpose.
TEST_P(ClosedRooms, NoAssemblyStandsOffWhatCarriesIt) {
  constexpr float kTouch = 0.004f;
  world->build(GetParam().room, {}, GetParam().step);
  const std::vector<SolidBox> boxes = solid_boxes(*world->room);
  std::vector<std::string> floating;
  world->room->visit([&](Node& n) {
    const std::string group = n.path_from(world->room);
    if (&n == world->room || group == "StudyVisual/NightExterior") return;
    std::vector<const SolidBox*> inside, outside;
    for (const SolidBox& b : boxes) (starts_with(b.path, group + "/") ? inside : outside).push_back(&b);
    if (inside.size() < 2 || outside.empty()) return;
    float nearest = 1e9f;
    for (const SolidBox* a : inside)
      for (const SolidBox* b : outside) nearest = std::min(nearest, gap_between(*a, *b));
    if (nearest > kTouch) floating.push_back(group + " (" + std::to_string(nearest) + " m)");
  });
  EXPECT_THAT(floating, IsEmpty());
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
