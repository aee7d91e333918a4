/*
 * Checks the props of the study after a build: that models rest on the surface below them, that
 * story flags change their layout, and that applying a visual again adds nothing. Resting is
 * measured with world bounds, where `position` is the lowest corner and `end()` the highest. Flags
 * are passed to `build`, so a test that compares two states builds the room twice and fetches its
 * nodes again. The digest function behind the models' `model_sha256` metadata is tested by itself.
 */
#include <gtest/gtest.h>

#include "engine/scene/collision.h"
#include "game/world/node_helpers.h"
#include "game/world/props_visual.h"
#include "game/world/sha256.h"
#include "game/world/study_visual.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

// Gives false both when the keys model is absent and when it is present but hidden.
bool node3d_at_keys_visible(game::Room& world) {
  Node3D* keys = game::node3d_at(world.props.at("keys"), "KeysV1Visual");
  return keys && keys->visible();
}

int count_named(Node& root, const std::string& name) {
  int n = 0;
  root.visit([&](Node& c) { n += c.name() == name; });
  return n;
}

// The inputs cover padding alone, a message within one block, and one that runs on: 1000 bytes are
// 15 blocks of 64 and 40 left over, so state must carry from block to block.
TEST(Sha256, KnownDigests) {
  EXPECT_EQ(game::sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(game::sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(game::sha256_hex(std::string(1000, 'a')),
            "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

// The build has already applied these visuals, so the calls below are the second run. Each must
// find its own earlier model by name instead of adding another.
TEST_F(WorldTest, RunningAVisualTwiceAddsNoSecondModel) {
  world->build("S00", flags({"zheng_arrived"}), "P06");
  Node3D& keys = *world->props.at("keys");
  game::MealFit::apply(*world);
  game::KeysTrayVisual::apply(*world, keys, true);
  game::CupVisual::apply(*world, *world->props.at("cup"));
  EXPECT_EQ(count_named(*world->study_visual->meal, "MealVisualShell"), 1);
  EXPECT_EQ(count_named(keys, "TrayV2Visual"), 1);
  EXPECT_EQ(count_named(keys, "KeysV1Visual"), 1);
  EXPECT_EQ(count_named(*world->props.at("cup"), "CupV4Visual"), 1);
}

TEST_F(WorldTest, KeysLieInTheTrayOnlyOnceZhengQiHasArrived) {
  world->build("S00", {}, "P05B");
  EXPECT_FALSE(node3d_at_keys_visible(*world));
  world->build("S00", flags({"zheng_arrived"}), "P06");
  EXPECT_TRUE(node3d_at_keys_visible(*world));
}

// The keys lie on the tray's well, not buried in its dish: their lowest point is the well's top
// and no part of the tray rises through them, bar the low lip round the well.
TEST_F(WorldTest, KeysRestOnTheTraysWell) {
  world->build("S00", flags({"zheng_arrived"}), "P06");
  Node3D& prop = *world->props.at("keys");
  Node3D* keys = game::node3d_at(&prop, "KeysV1Visual");
  Node3D* tray = game::node3d_at(&prop, "TrayV2Visual");
  ASSERT_TRUE(keys && tray);
  const auto key_box = game::world_mesh_bounds(*keys);
  auto* well = dynamic_cast<Node3D*>(tray->get_node("Well"));
  ASSERT_TRUE(key_box && well);
  const auto well_box = game::world_mesh_bounds(*well);
  ASSERT_TRUE(well_box);
  EXPECT_NEAR(key_box->position.y, well_box->end().y, 2e-4) << "keys from " << key_box->position.y << ", well top "
                                                             << well_box->end().y;
  // The tray itself is skipped because its bounds take in every part, the lip included. Parts
  // without a mesh have no bounds and are passed over.
  tray->visit([&](Node& n) {
    auto* part = dynamic_cast<Node3D*>(&n);
    if (!part || part == tray || n.name() == "Lip") return;
    if (auto box = game::world_mesh_bounds(*part)) {
      EXPECT_LE(box->end().y, key_box->position.y + 2e-4) << n.name();
    }
  });
}

// 0.83 is the height of the table top. Scaling a model about an origin away from its base would
// lift or sink it, so the lower edge is measured after the 0.8 scale is applied.
TEST_F(WorldTest, ScaledControllerAndTinStillRestOnTheTable) {
  world->build("S00", {}, "P01");
  const auto tin = game::world_mesh_bounds(*world->props.at("cards"));
  ASSERT_TRUE(tin);
  EXPECT_NEAR(tin->position.y, 0.83f, 0.003f);
  EXPECT_NEAR(world->props.at("cards")->scale().x, 0.8f, 1e-5);
  const auto pad = game::world_mesh_bounds(*world->props.at("controller"));
  ASSERT_TRUE(pad);
  EXPECT_NEAR(pad->position.y, 0.83f, 0.02f);
  EXPECT_FALSE(world->props.at("cards")->meta("model_sha256").as_string().empty());
  // A SHA-256 digest is 32 bytes, so 64 hexadecimal digits.
  EXPECT_EQ(world->props.at("cards")->meta("model_sha256").as_string().size(), 64u);
}

TEST_F(WorldTest, MedicalNoteEndsAsOnePageOnTheTable) {
  world->build("S00", {}, "P01");
  Node3D& medical = *world->props.at("medical");
  EXPECT_NEAR(medical.global_position().x, 0.75f, 1e-4);
  // 0.2 mm above the table top at 0.83.
  EXPECT_NEAR(medical.global_position().y, 0.8302f, 1e-3);
  ASSERT_NE(medical.get_node("VisualShell/Cover"), nullptr);
  // Each shape must have the size of the single page, and its body must carry the item id that
  // ties it to this prop.
  for (CollisionShape3D* shape : collect_shapes(medical)) {
    EXPECT_EQ(shape->shape.size, glm::vec3(0.15f, 0.012f, 0.2f));
    EXPECT_EQ(shape->body()->meta("item_id").as_string(), "medical");
  }
}

// Spreading moves the lower sheet 0.145 along x and widens the one collider by 0.12, from 0.56 to
// 0.68. The unspread build comes first, so the second must replace its layout and leave no second
// shape behind.
TEST_F(WorldTest, SpreadPapersMoveTheLowerSheetAndGrowTheCollider) {
  for (bool spread : {false, true}) {
    world->build("S00", spread ? flags({"papers_spread"}) : flags({}), "P05A");
    Node3D& papers = *world->props.at("paper");
    EXPECT_EQ(papers.meta("papers_spread").as_bool(), spread);
    auto shapes = collect_shapes(papers);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_NEAR(shapes[0]->shape.size.x, spread ? 0.68f : 0.56f, 1e-5);
    EXPECT_NEAR(game::node3d_at(&papers, "LowerSheet")->position().x, spread ? 0.18f : 0.035f, 1e-5);
  }
}

}  // namespace
}  // namespace yt::test
