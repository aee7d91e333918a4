/*
 * Builds scenes from the game content and checks what stands in them afterwards: props, actors,
 * colliders, labels and the speaking mark. Every test works on the fixture's `world` and calls
 * build(scene, flags, step) first, then reads the `props` and `actors` maps and the `room` node.
 * The table-driven suite pins the exact contents per scene and step; the single tests cover flags,
 * rebuilding, ray picking and animation. An item's id ties the parts together: it is the key in
 * `props` and also the "item_id" meta on the collider a ray hits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/collision.h"
#include "engine/scene/sprite3d.h"
#include "game/world/study_visual.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// A std::map is walked in key order, so two results can be compared directly with EXPECT_EQ; the
// rebuild test relies on that.
std::vector<std::string> keys_of(const std::map<std::string, Node3D*>& m) {
  std::vector<std::string> out;
  for (const auto& [k, v] : m) out.push_back(k);
  return out;
}

// The item id carried by the collider of `prop` (empty when it has none).
std::string collider_item_id(Node3D& prop) {
  // The first shape that has a body decides; shapes without one are passed over.
  for (CollisionShape3D* shape : collect_shapes(prop))
    if (auto* body = shape->body()) return body->meta("item_id").as_string();
  return {};
}

// One row of the table: build `scene` at `step` with no flags and expect exactly these props and
// actors. Scene and step also form the test's name, so a pair may appear once.
struct SceneCase {
  std::string scene;
  std::string step;
  std::vector<std::string> props;
  std::vector<std::string> actors;
};

// WithParamInterface adds GetParam() while WorldTest still supplies SetUp, so every row starts
// with a fresh world.
class WorldScenes : public WorldTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(WorldScenes, EveryItemOfTheSceneIsAPropWithItsCollider) {
  const SceneCase& c = GetParam();
  world->build(c.scene, {}, c.step);
  // The match is exact but unordered: a surplus prop fails just as a missing one does, and an
  // empty list demands an empty map.
  EXPECT_THAT(keys_of(world->props), UnorderedElementsAreArray(c.props));
  EXPECT_THAT(keys_of(world->actors), UnorderedElementsAreArray(c.actors));
  for (auto& [id, node] : world->props) {
    EXPECT_EQ(collider_item_id(*node), id) << c.scene << " " << c.step << " " << id;
    EXPECT_TRUE(world->room->is_ancestor_of(node)) << id;
  }
}

// Names come out as "S00_P01"; gtest accepts only letters, digits and underscores there. S01 has
// three rows because its contents change with the step: P02 adds the paper, P04 adds a fourth
// actor.
INSTANTIATE_TEST_SUITE_P(
    Table, WorldScenes,
    ::testing::Values(
        SceneCase{"S00", "P01",
                  {"cards", "paper", "phone", "photo", "cup", "newspaper", "case", "medical", "bill", "controller",
                   "wallet", "keys", "headphones"},
                  {"韩暮"}},
        SceneCase{"S01", "P01", {"cup"}, {"苏晴", "韩屿", "郑绮"}},
        SceneCase{"S01", "P04", {"cup"}, {"苏晴", "韩屿", "韩暮", "郑绮"}},
        SceneCase{"S01", "P02", {"cup", "paper"}, {"苏晴"}},
        SceneCase{"S02", "P05A", {"paper", "watch", "cards"}, {"韩屿"}},
        SceneCase{"S03", "P05A", {"watch"}, {"韩屿"}},
        SceneCase{"S04", "P03", {"controller", "controller_other", "controller_mu", "controller_zheng"},
                  {"韩屿", "苏晴", "韩暮", "郑绮"}},
        SceneCase{"S05", "P08", {}, {"韩暮", "郑绮"}},
        SceneCase{"S06", "P07", {"wallet"}, {"苏晴"}}),
    [](const auto& info) { return info.param.scene + "_" + info.param.step; });

TEST_F(WorldTest, ZhengQiJoinsTheActorsOnlyAfterArriving) {
  world->build("S00", {}, "P05B");
  EXPECT_THAT(keys_of(world->actors), ElementsAre("韩暮"));
  EXPECT_THAT(world->speech_bounds("郑绮"), IsEmpty());
  EXPECT_EQ(world->speech_bounds("韩暮").size(), 4u);

  // Both the flag and the step differ from the first build.
  world->build("S00", flags({"zheng_arrived"}), "P06");
  EXPECT_THAT(keys_of(world->actors), UnorderedElementsAreArray({"韩暮", "郑绮"}));
  EXPECT_EQ(world->speech_bounds("郑绮", true).size(), 4u);
}

TEST_F(WorldTest, MealShowsOnlyBetweenArrivalAndTheEndOfDinner) {
  struct Case {
    game::VisualFlags flags;
    bool visible;
  };
  // The full truth table of the two flags: arrival without the end of dinner is the one visible
  // row.
  const Case cases[] = {{flags({}), false},
                        {flags({"zheng_arrived"}), true},
                        {flags({"zheng_arrived", "meal_finished"}), false},
                        {flags({"meal_finished"}), false}};
  for (const Case& c : cases) {
    world->build("S00", c.flags, "P06");
    ASSERT_NE(world->study_visual, nullptr);
    // The meal node must exist in all four cases, so it is hidden through visibility and not left
    // out.
    ASSERT_NE(world->study_visual->meal, nullptr);
    EXPECT_EQ(world->study_visual->meal->is_visible_in_tree(), c.visible);
  }
}

TEST_F(WorldTest, BuildingTheStudyTwiceLeavesOneRoom) {
  world->build("S00", {}, "P01");
  // A copy of the names, not of the node pointers, stays comparable whatever the second build does
  // to the nodes.
  const auto props_before = keys_of(world->props);
  world->build("S00", {}, "P01");
  int rooms = 0;
  // Each child named "Room" adds 1, so a room left over from the first build would make the count
  // 2.
  for (auto& c : world->children()) rooms += c->name() == "Room";
  EXPECT_EQ(rooms, 1);
  EXPECT_EQ(keys_of(world->props), props_before);
  for (auto& [id, node] : world->props) EXPECT_TRUE(world->room->is_ancestor_of(node)) << id;
  for (auto& [id, node] : world->actors) EXPECT_TRUE(world->room->is_ancestor_of(node)) << id;
}

TEST_F(WorldTest, RaysFromTheEyeHitEachTableProp) {
  for (const std::string scene : {"S00", "S01", "S02", "S06"}) {
    // S01 is built at P02, where the table has the paper beside the cup, so two props are tried
    // there.
    world->build(scene, {}, scene == "S01" ? "P02" : "P05A");
    // Must follow build, because camera_for takes over world->scene_eye when there is one.
    Camera3D& cam = camera_for(scene);
    for (auto& [id, node] : world->props) {
      if (scene == "S00" && (id == "headphones")) continue;  // on the side cabinet, out of view
      std::vector<CollisionShape3D*> shapes = collect_shapes(*node);
      ASSERT_FALSE(shapes.empty()) << id;
      // Column 3 of the transform is its translation, so the ray aims at the origin of the prop's
      // first shape.
      const glm::vec3 target = glm::vec3(shapes[0]->global_transform()[3]);
      const glm::vec3 eye = cam.eye_position();
      // The ray runs through the whole room and not just the prop, so the id check below fails if
      // some other body is reported.
      auto hit = cast_ray(*world->room, eye, target - eye, 12.0f);
      ASSERT_TRUE(hit.has_value()) << scene << " " << id;
      EXPECT_EQ(hit->collider->meta("item_id").as_string(), id) << scene;
      EXPECT_FALSE(cam.is_position_behind(target)) << scene << " " << id;
    }
  }
}

TEST_F(WorldTest, SpeakerMarksOnlyTheNamedActor) {
  world->build("S04", {}, "P03");
  world->set_speaker("苏晴");
  for (auto& [name, actor] : world->actors) EXPECT_EQ(actor->meta("speaking").as_bool(), name == "苏晴") << name;
  // No actor in this scene has this name, so the mark must leave the previous speaker and settle
  // on nobody.
  world->set_speaker("唐若衡");
  for (auto& [name, actor] : world->actors) EXPECT_FALSE(actor->meta("speaking").as_bool()) << name;
  world->set_speaker("");
  for (auto& [name, actor] : world->actors) EXPECT_FALSE(actor->meta("speaking").as_bool()) << name;
}

TEST_F(WorldTest, PrimitiveFiguresBreatheAndSwayOnlyWhileSpeaking) {
  // Replaces the fixture's world, so it has to come before build; anything built earlier would be
  // lost.
  use_generic_rooms();
  world->build("S06", {}, "P07");
  // Kept across both animate calls, which works because no build comes between them.
  Node3D* su = world->actors.at("苏晴");
  world->animate(0.7);
  EXPECT_NE(su->scale().y, 1.0f);
  EXPECT_FLOAT_EQ(su->rotation_degrees().z, 0.0f);
  world->set_speaker("苏晴");
  world->animate(0.2);
  EXPECT_NE(su->rotation_degrees().z, 0.0f);
}

TEST_F(WorldTest, PracticeRecordHasASecondLabelOnlyAtP05B) {
  world->build("S02", {}, "P05B");
  const std::string both = game::practice_record_text(*world->props.at("paper"));
  EXPECT_NE(both.find("上纸"), std::string::npos);
  EXPECT_NE(both.find("下纸"), std::string::npos);
  // The run of spaces is part of the expected text, so a change of column spacing fails here.
  EXPECT_NE(both.find("♥7     ♦7      × 错"), std::string::npos);
  world->build("S02", {}, "P05A");
  const std::string one = game::practice_record_text(*world->props.at("paper"));
  EXPECT_NE(one.find("上纸"), std::string::npos);
  EXPECT_EQ(one.find("下纸"), std::string::npos);
}

TEST_F(WorldTest, BorrowNoteIsEmptyUntilTheStagedLineWritesIt) {
  world->build("S01", {}, "P01");
  Label3D* note = world->find_label("BorrowNote");
  // The label must already exist with empty text, while the paper prop is still absent at this
  // step.
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), "");
  EXPECT_EQ(world->props.count("paper"), 0u);
}

TEST_F(WorldTest, CallStatusWaitsHiddenOnThePhone) {
  world->build("S00", {}, "P06");
  Label3D* status = world->find_label("CallStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->visible());
  EXPECT_TRUE(world->props.at("phone")->is_ancestor_of(status));
}

}  // namespace
}  // namespace yt::test
