/*
 * Looks at the dressing passes together: which audits a scene carries after a build, and whether a
 * rebuild stores equal ones. It also tests game::ThinCard, first through the S02 build and then on
 * small hand-made trees where the numbers can be followed. With generic rooms no audit may appear
 * on any node.
 */
#include <gtest/gtest.h>

#include "engine/scene/visual_instance.h"
#include "game/world/dress_fittings_card.h"
#include "game/world/dress_lighting_upgrade.h"
#include "game/world/node_helpers.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

// The audits of this area that each scene stores after a build.
const std::map<std::string, std::vector<std::string>> kAudits = {
    {"S00", {"lighting_upgrade_audit", "electric_props_a_audit", "electric_props_b_audit"}},
    {"S02", {"lighting_upgrade_audit", "electric_props_a_audit", "electric_props_b_audit", "thin_card_audit",
             "room_decor_audit"}},
    {"S04", {"lighting_upgrade_audit", "electric_props_a_audit", "room_decor_audit"}},
    {"S06", {"lighting_upgrade_audit", "electric_props_a_audit", "front_seat_audit", "room_decor_audit", "room_richness_audit"}},
};
// Needs an entry for each scene in kAudits, because at() throws on an unknown key.
const std::map<std::string, std::string> kSteps = {{"S00", "P01"}, {"S02", "P02"}, {"S04", "P04"}, {"S06", "P07"}};

class DressingSequence : public WorldTest {};

TEST_F(DressingSequence, AFreshRebuildStoresTheSameAudits) {
  for (const auto& [scene, keys] : kAudits) {
    world->build(scene, {}, kSteps.at(scene));
    std::map<std::string, Variant> first;
    for (const std::string& key : keys) {
      const Variant& audit = game::LightingUpgrade::scene_root(*world)->meta(key);
      EXPECT_FALSE(audit.is_null()) << scene << " " << key;
      // Copies the audit out of the scene, since the reference above points into metadata that
      // belongs to the first build.
      first[key] = audit;
    }
    world->build(scene, {}, kSteps.at(scene));
    for (const std::string& key : keys)
      EXPECT_EQ(game::LightingUpgrade::scene_root(*world)->meta(key), first[key]) << scene << " " << key;
  }
}

TEST_F(DressingSequence, ThePracticeCardIsThinAndLiesOnTheTable) {
  world->build("S02", {}, "P02");
  EXPECT_EQ(world->memory_scene->meta("thin_card_audit")["changed"].as_array().size(), 1u);
  // The fit itself, on a card 2 mm thick floating above a table top at 0.85.
  Node3D scene("S02");
  // The table top is 0.1 high around 0.8, so its surface is at 0.85. The card body is 0.002 thick
  // around 0.86, so its underside starts at 0.859, 9 mm above the table.
  auto* geometry = scene.add<Node3D>("Geometry");
  add_box(*geometry->add<Node3D>("PracticeTable"), {0, 0.8f, 0}, {1.6f, 0.1f, 1}, make_color_material(Color::hex("7a4a32")),
          "TableTop");
  auto* card = geometry->add<Node3D>("PracticeCard");
  card->set_position({-0.25f, 0.86f, 0.1f});
  auto* body = add_box(*card, {0, 0, 0}, {0.18f, 0.002f, 0.25f}, make_color_material(Color::hex("efe8d8")), "CardBody");
  for (const char* face : {"FaceSuccess", "FaceFailure", "Back"}) card->add<Node3D>(face)->set_position({0, 0.001f, 0});
  const Variant audit(game::ThinCard::apply(scene, "S02"));
  ASSERT_EQ(audit["changed"].as_array().size(), 1u);
  const Aabb box = body->local_aabb().transformed(body->global_transform());
  EXPECT_NEAR(box.size.y, game::ThinCard::THICKNESS, 1e-6);
  // The underside has to land on the table surface, while the width checked next must stay 0.18:
  // only the thickness changes.
  EXPECT_NEAR(box.position.y, 0.85f, 1e-5);
  EXPECT_NEAR(box.size.x, 0.18f, 1e-6);
  for (const char* face : {"FaceSuccess", "FaceFailure", "Back"})
    EXPECT_NEAR(game::node3d_at(card, face)->global_position().y, 0.85f + game::ThinCard::THICKNESS + 0.0001f, 1e-5);
  // Marked: a second run changes nothing.
  body->set_position({0, 0.01f, 0});
  EXPECT_TRUE(Variant(game::ThinCard::apply(scene, "S02"))["changed"].as_array().empty());
  EXPECT_FLOAT_EQ(body->position().y, 0.01f);
}

TEST_F(DressingSequence, ACardWithoutItsTableIsReported) {
  Node3D scene("S02");
  // The card is there but no table, so the pass has no surface to lay it on.
  scene.add<Node3D>("Geometry")->add<Node3D>("PracticeCard");
  const Variant audit(game::ThinCard::apply(scene, "S02"));
  ASSERT_EQ(audit["missing"].as_array().size(), 1u);
  EXPECT_EQ(audit["missing"].as_array()[0].as_string(), "PracticeCard/TableTop");
  EXPECT_FALSE(scene.has_meta(game::ThinCard::MARK));
  // For another scene the result is an empty dictionary, without even a "missing" list.
  EXPECT_TRUE(Variant(game::ThinCard::apply(scene, "S03")).as_dict().empty());
}

TEST_F(DressingSequence, GenericRoomsCarryNoAuditAtAll) {
  use_generic_rooms();
  for (const auto& [scene, step] : kSteps) {
    if (scene == "S00") continue;
    world->build(scene, {}, step);
    world->visit([&](Node& n) {
      // Matches on the "_audit" part of the key, so audits that kAudits does not list are caught
      // too.
      for (const auto& [key, value] : n.metadata()) EXPECT_EQ(key.find("_audit"), std::string::npos) << scene << " " << key;
    });
  }
}

}  // namespace
}  // namespace yt::test
