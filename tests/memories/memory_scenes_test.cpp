// The authored memory rooms: each scene file satisfies the node contract, the world finds its
// eye, places the friends on their markers, and every item the story needs in that memory is a
// prop whose collider a click from the eye reaches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/collision.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/sprite3d.h"
#include "game/world/memory_visual.h"
#include "game/world/world.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

namespace MV = game::MemoryVisual;

// The names an actor marker may carry as its actor_id.
const std::set<std::string> kFriends = {"韩暮", "韩屿", "苏晴", "郑绮"};

// The scenes each item id may appear in, from data/item-ids.json.
std::map<std::string, std::set<std::string>> item_scenes() {
  std::string text;
  EXPECT_TRUE(ResourceRoots::standard().read_text("data/item-ids.json", &text));
  // Keyed by item id. An entry is made only when a scene is inserted, so an item listed with no
  // scenes is absent from the map, just like an unknown one.
  std::map<std::string, std::set<std::string>> out;
  const nlohmann::json data = nlohmann::json::parse(text);
  for (const auto& item : data["item_ids"])
    for (const auto& scene : item["scenes"]) out[item["id"].get<std::string>()].insert(scene.get<std::string>());
  return out;
}

// The id sits on the collision body and not on the prop itself. The first shape that has a body
// decides, and a prop without a body gives an empty string.
std::string item_of(Node3D& prop) {
  for (CollisionShape3D* shape : collect_shapes(prop))
    if (auto* body = shape->body()) return body->meta("item_id").as_string();
  return {};
}

// The parameter is the scene id, from which the paths of the scene file and of its interface file
// are both derived.
class AuthoredScene : public ::testing::TestWithParam<std::string> {};

// Loads the scene file by itself, without building a world, so a failure here points at the
// authored data and not at the code that places props and people.
TEST_P(AuthoredScene, SatisfiesTheNodeContract) {
  const std::string id = GetParam();
  std::string error;
  std::unique_ptr<Node> scene = load_scene(MV::scene_path(id), ResourceRoots::standard(), &error);
  ASSERT_NE(scene, nullptr) << error;
  EXPECT_THAT(MV::missing_contract_nodes(*scene, id), ::testing::IsEmpty());

  Node* eye = scene->get_node("Anchors/Eye");
  ASSERT_NE(eye, nullptr);
  EXPECT_TRUE(eye->meta("fov_degrees").is_number()) << id;

  Node* actors = scene->get_node("Anchors/Actors");
  ASSERT_NE(actors, nullptr) << id;
  // Each marker must name a friend and carry a kind and a numeric era; MemoryRoom later relies on
  // the id and the kind to find where a figure belongs.
  for (auto& marker : actors->children()) {
    EXPECT_TRUE(kFriends.count(marker->meta("actor_id").as_string())) << id << " " << marker->name();
    EXPECT_FALSE(marker->meta("anchor_kind").as_string().empty()) << id << " " << marker->name();
    EXPECT_TRUE(marker->meta("era_years_ago").is_number()) << id << " " << marker->name();
    if (Node* hand = marker->find_child("HandController", false)) {
      // Indexing the map with an unknown item makes an empty set, so a wrong id fails the check
      // instead of throwing.
      EXPECT_TRUE(item_scenes()[hand->meta("item_id").as_string()].count(id)) << id << " " << marker->name();
    }
  }
  // A scene may do without this group, and is then not checked for it.
  if (Node* interactions = scene->get_node("Anchors/Interactions")) {
    const auto scenes = item_scenes();
    for (auto& anchor : interactions->children()) {
      const std::string item = anchor->meta("item_id").as_string();
      // An anchor need not stand for an item; only those that name one are held against the item
      // list.
      if (item.empty()) continue;
      ASSERT_TRUE(scenes.count(item)) << id << " " << anchor->name() << ": unknown item id " << item;
      EXPECT_TRUE(scenes.at(item).count(id)) << id << " " << anchor->name() << ": " << item << " is not of this scene";
      const std::string visual = anchor->meta("visual_node").as_string();
      // The visual is optional too, but when given it is a path from the scene's root and must
      // lead to a node.
      if (!visual.empty()) {
        EXPECT_NE(scene->get_node(visual), nullptr) << id << " " << visual;
      }
    }
  }
  const std::string interface_path = MV::interface_path(id);
  std::string text;
  ASSERT_TRUE(ResourceRoots::standard().read_text(interface_path, &text)) << interface_path;
  EXPECT_TRUE(MV::environment_settings(nlohmann::json::parse(text)).present) << interface_path;
}

INSTANTIATE_TEST_SUITE_P(Memories, AuthoredScene, ::testing::Values("S01", "S02", "S03", "S04", "S05", "S06"));

// One memory at one step of the story. The step matters as well as the scene: S01 holds three
// people at P01 and four at P04. Both lists are compared in any order but in full, so an extra
// prop or person fails just as a missing one does.
struct StoryMemory {
  std::string scene;
  std::string step;
  std::vector<std::string> items;   // what the player can pick in this memory
  std::vector<std::string> people;  // who is drawn in it
};

class MemoryRoom : public WorldTest, public ::testing::WithParamInterface<StoryMemory> {};

TEST_P(MemoryRoom, BuildsTheAuthoredRoomWithItsPeopleAndPickableItems) {
  const StoryMemory& m = GetParam();
  world->build(m.scene, {}, m.step);
  ASSERT_NE(world->memory_scene, nullptr) << m.scene;
  ASSERT_NE(world->scene_eye, nullptr) << m.scene;
  EXPECT_EQ(world->memory_scene->meta("context").as_string(), m.step);

  // Indexed by actor_id because the markers' node names differ from the actors' names: 韩屿's marker
  // in S02 is called HanYu.
  std::map<std::string, Node3D*> markers;
  for (auto& c : world->memory_scene->get_node("Anchors/Actors")->children())
    markers[c->meta("actor_id").as_string()] = dynamic_cast<Node3D*>(c.get());
  std::vector<std::string> people;
  for (auto& [name, actor] : world->actors) {
    people.push_back(name);
    // Painted, with its origin under its marker: a seat contact lies a seat height above it.
    EXPECT_TRUE(actor->meta("static_sprite").as_bool()) << m.scene << " " << name;
    // Asserted, since the at() below would throw for a person without a marker.
    ASSERT_TRUE(markers.count(name)) << m.scene << " " << name;
    const Node3D& marker = *markers.at(name);
    const float drop = marker.meta("anchor_kind").as_string() == "seat_contact" ? MV::GEOMETRY_SEAT_CONTACT_Y : 0.0f;
    EXPECT_LT(glm::distance(actor->global_position(), marker.global_position() - glm::vec3(0, drop, 0)), 1e-4f)
        << m.scene << " " << name;
    // Drawn by its upright painted quad, or (韩暮 on the rug in S04) by the floor sheet.
    auto* quad = dynamic_cast<Node3D*>(actor->find_child("CharacterVisual", false));
    auto* floor = dynamic_cast<Node3D*>(actor->find_child("FloorVisual", false));
    ASSERT_NE(quad, nullptr) << m.scene << " " << name;
    EXPECT_TRUE(quad->is_visible_in_tree() || (floor && floor->is_visible_in_tree())) << m.scene << " " << name;
    // Compares two truths: the floor sheet must exist for 韩暮 in S04 and must not exist for anyone
    // else.
    EXPECT_EQ(floor != nullptr, m.scene == "S04" && name == "韩暮") << m.scene << " " << name;
  }
  EXPECT_THAT(people, ::testing::UnorderedElementsAreArray(m.people));

  std::vector<std::string> items;
  const glm::vec3 eye = world->scene_eye->global_position();
  for (auto& [id, prop] : world->props) {
    items.push_back(id);
    EXPECT_EQ(item_of(*prop), id) << m.scene;
    // A click aimed at the collider from the eye names this item, within the pick length.
    std::vector<CollisionShape3D*> shapes = collect_shapes(*prop);
    ASSERT_FALSE(shapes.empty()) << m.scene << " " << id;
    // The ray aims at the origin of the prop's first shape, and the direction is normalized so
    // that 12 is a distance in world units. It is cast into the whole room and not just at this
    // prop, so the hit has to be this item and no other collider.
    const glm::vec3 target = shapes.front()->global_position();
    const auto hit = cast_ray(*world->room, eye, glm::normalize(target - eye), 12.0f);
    ASSERT_TRUE(hit.has_value()) << m.scene << " " << id;
    EXPECT_EQ(hit->collider->meta("item_id").as_string(), id) << m.scene << " " << id;
  }
  EXPECT_THAT(items, ::testing::UnorderedElementsAreArray(m.items));
}

// The test's name joins scene and step, as in S01_P04, so a pair may appear only once. S05 lists
// no items, which asks that its props be empty.
INSTANTIATE_TEST_SUITE_P(
    Story, MemoryRoom,
    ::testing::Values(StoryMemory{"S01", "P01", {"cup"}, {"苏晴", "韩屿", "郑绮"}},
                      StoryMemory{"S01", "P04", {"cup"}, {"苏晴", "韩屿", "韩暮", "郑绮"}},
                      StoryMemory{"S02", "P05A", {"paper", "watch", "cards"}, {"韩屿"}},
                      StoryMemory{"S02", "P05B", {"paper", "watch", "cards"}, {"韩屿"}},
                      StoryMemory{"S03", "P05A", {"watch"}, {"韩屿"}},
                      StoryMemory{"S04", "P06", {"controller", "controller_other", "controller_mu", "controller_zheng"},
                                  {"韩屿", "苏晴", "韩暮", "郑绮"}},
                      StoryMemory{"S05", "P08", {}, {"韩暮", "郑绮"}},
                      StoryMemory{"S06", "P07", {"wallet"}, {"苏晴"}}),
    [](const auto& info) { return info.param.scene + "_" + info.param.step; });

// The step is P07 for all three scenes, since only the places of the props are compared and not
// who is present.
TEST_F(WorldTest, PropsWithAnAnchorStandOnIt) {
  for (const char* scene : {"S01", "S03", "S06"}) {
    world->build(scene, {}, "P07");
    Node* group = world->memory_scene->get_node("Anchors/Interactions");
    ASSERT_NE(group, nullptr);
    for (auto& c : group->children()) {
      auto* anchor = dynamic_cast<Node3D*>(c.get());
      auto it = world->props.find(anchor->meta("item_id").as_string());
      // An anchor without a prop of its id is passed over; the test speaks only of props that do
      // have an anchor.
      if (it == world->props.end()) continue;
      EXPECT_LT(glm::distance(it->second->global_position(), anchor->global_position()), 1e-4f) << scene << " " << it->first;
    }
  }
}

// Works through one seated figure by numbers: the marker lies at the seat contact height, the
// figure shares its x and z, and taking that height off puts the figure's origin at y = 0.
TEST_F(WorldTest, SeatContactMarkersPutTheFigureOriginOnTheFloor) {
  world->build("S02", {}, "P05A");
  Node3D* marker = dynamic_cast<Node3D*>(world->memory_scene->get_node("Anchors/Actors/HanYu"));
  ASSERT_NE(marker, nullptr);
  const glm::vec3 at = marker->global_position();
  EXPECT_NEAR(at.y, MV::GEOMETRY_SEAT_CONTACT_Y, 1e-4);
  const glm::vec3 actor = world->actors.at("韩屿")->global_position();
  EXPECT_NEAR(actor.x, at.x, 1e-4);
  EXPECT_NEAR(actor.z, at.z, 1e-4);
  EXPECT_NEAR(actor.y, 0.0f, 1e-4);
  EXPECT_EQ(world->actors.at("韩屿")->meta("environment_pose").as_string(), "seated");
}

// Builds the same memory twice in one world, so anything left over from the first build or added
// up by the second would show.
TEST_F(WorldTest, ABuildOfAMemoryTwiceGivesTheSamePlaces) {
  world->build("S04", {}, "P06");
  std::map<std::string, glm::vec3> first;
  // The positions are copied as values, so the comparison does not depend on nodes of the first
  // build.
  for (auto& [id, prop] : world->props) first[id] = prop->global_position();
  const glm::vec3 eye = world->scene_eye->global_position();
  world->build("S04", {}, "P06");
  for (auto& [id, prop] : world->props) EXPECT_LT(glm::distance(prop->global_position(), first[id]), 1e-5f) << id;
  EXPECT_LT(glm::distance(world->scene_eye->global_position(), eye), 1e-6f);
  int scenes = 0;
  // Adds 1 for each child of the room named S04. A count of 2 would mean that the first build's
  // scene was still there beside the second.
  for (auto& c : world->room->children()) scenes += c->name() == "S04";
  EXPECT_EQ(scenes, 1);
}

}  // namespace
}  // namespace yt::test
