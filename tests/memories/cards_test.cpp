// The drawing cards of the cabin (S01, P04) and the practice card of the old living room (S02):
// what each staged phase and the reveal change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "game/world/held_props.h"
#include "game/world/memory_visual.h"
#include "game/world/node_helpers.h"
#include "game/world/practice_cards.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

using game::node3d_at;

// Builds S01 at step P04 and keeps the set of cards and the height of the table top, read from the
// world bounds of the table's mesh. A failed ASSERT in SetUp keeps the test body from running, so
// the tests use set and table_top without checking them again.
class DrawCards : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    world->build("S01", {}, "P04");
    set = node3d_at(world->room, "DrawCards");
    ASSERT_NE(set, nullptr);
    auto table = game::world_mesh_bounds(*node3d_at(world->memory_scene, "Geometry/Table/TopMiddleColor"), false);
    ASSERT_TRUE(table.has_value());
    table_top = table->end().y;
  }
  Node3D* card(const char* owner) { return node3d_at(set, owner); }
  bool shows(const char* owner, const char* side) { return node3d_at(card(owner), side)->visible(); }
  // Gives the texture path on 苏晴's painted quad, or an empty string when the quad is missing.
  // Comparing paths tells which figure is drawn.
  std::string su_figure() {
    auto* quad = dynamic_cast<Sprite3D*>(world->actors.at("苏晴")->find_child("CharacterVisual", false));
    return quad ? quad->texture : std::string();
  }

  Node3D* set = nullptr;
  float table_top = 0.0f;
};

TEST_F(DrawCards, StayHiddenUntilStagedAndCarryTheirOwnersValues) {
  EXPECT_FALSE(set->visible());
  // Asserted, because the loop below indexes the five children. They must stand in the order of
  // DRAW_CARD_OWNERS.
  ASSERT_EQ(set->child_count(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(set->child(i)->name(), game::DRAW_CARD_OWNERS[i]);
  EXPECT_EQ(card("苏晴")->meta("value").as_string(), "鬼");
  EXPECT_EQ(card("韩屿")->meta("value").as_string(), "2");
}

TEST_F(DrawCards, ShownIsAFaceUpRowOnTheCardsAnchor) {
  world->stage_draw_cards("shown");
  EXPECT_TRUE(set->visible());
  EXPECT_EQ(set->meta("phase").as_string(), "shown");
  Node3D* anchor = node3d_at(world->memory_scene, "Anchors/Interactions/Cards");
  glm::vec3 centre(0.0f);
  for (const char* owner : game::DRAW_CARD_OWNERS) {
    EXPECT_TRUE(shows(owner, "Face")) << owner;
    EXPECT_FALSE(shows(owner, "Back")) << owner;
    // The cards lie 0.0003 above the table top. The tolerance is 0.00001, so a card level with the
    // top would fail too.
    EXPECT_NEAR(card(owner)->global_position().y, table_top + 0.0003f, 1e-5) << owner;
    // Each card adds a fifth of its position, so the sum ends as the mean of the five. Only its x
    // and z are compared with the anchor, as the height was checked against the table.
    centre += card(owner)->global_position() / 5.0f;
  }
  EXPECT_NEAR(centre.x, anchor->global_position().x, 1e-4);
  EXPECT_NEAR(centre.z, anchor->global_position().z, 1e-4);
}

TEST_F(DrawCards, ShuffleIsAFaceDownStackRisingCardByCard) {
  world->stage_draw_cards("shuffle");
  // Starts below the table, so the first card passes; after that each card must lie strictly
  // higher than the one before it in DRAW_CARD_OWNERS.
  float last = -1.0f;
  for (const char* owner : game::DRAW_CARD_OWNERS) {
    EXPECT_TRUE(shows(owner, "Back")) << owner;
    EXPECT_FALSE(shows(owner, "Face")) << owner;
    EXPECT_NEAR(card(owner)->global_position().x, card("唐若衡")->global_position().x, 1e-5);
    EXPECT_GT(card(owner)->global_position().y, last) << owner;
    last = card(owner)->global_position().y;
  }
}

// 唐若衡's card has a fixed place, while 韩暮, 韩屿 and 郑绮 get theirs on the way from the origin to their
// figure, at 0.75 of its x and 0.7 of its z: a figure at x = 1, z = -1 would have its card at x =
// 0.75, z = -0.7.
TEST_F(DrawCards, DealtGivesEachPlaceItsCardAndSuQingKeepsTheJoker) {
  world->stage_draw_cards("dealt");
  const glm::vec3 mine = card("唐若衡")->global_position();
  EXPECT_NEAR(mine.x, 0.0f, 1e-5);
  EXPECT_NEAR(mine.z, 0.92f, 1e-5);
  for (const char* owner : {"韩暮", "韩屿", "郑绮"}) {
    const glm::vec3 at = world->actors.at(owner)->global_position();
    EXPECT_NEAR(card(owner)->global_position().x, 0.75f * at.x, 1e-4) << owner;
    EXPECT_NEAR(card(owner)->global_position().z, 0.7f * at.z, 1e-4) << owner;
    EXPECT_TRUE(card(owner)->visible()) << owner;
  }
  // 苏晴 has her card in hand, which shows in three places that must agree: her card on the table is
  // hidden, her actor carries the flag, and her figure is the closed hold.
  EXPECT_FALSE(card("苏晴")->visible());
  EXPECT_TRUE(world->actors.at("苏晴")->meta("holding_small_joker").as_bool());
  EXPECT_EQ(su_figure(), game::SuCardHold::CLOSED);
}

TEST_F(DrawCards, ShownAfterDealtGivesSuQingHerOrdinaryFigureAndCardBack) {
  // Taken before the deal, because returning to the shown phase must bring back exactly this
  // figure.
  const std::string seated = su_figure();
  world->stage_draw_cards("dealt");
  world->stage_draw_cards("shown");
  EXPECT_TRUE(card("苏晴")->visible());
  EXPECT_FALSE(world->actors.at("苏晴")->meta("holding_small_joker").as_bool());
  EXPECT_EQ(su_figure(), seated);
}

TEST_F(DrawCards, AnUnknownPhaseLaysOutTheFaceUpRow) {
  world->stage_draw_cards("shown");
  // The places of the shown row are kept as the measure for the unknown phase, which must match
  // them card by card.
  std::vector<glm::vec3> row;
  for (const char* owner : game::DRAW_CARD_OWNERS) row.push_back(card(owner)->global_position());
  world->stage_draw_cards("fanned");
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_LT(glm::distance(card(game::DRAW_CARD_OWNERS[i])->global_position(), row[i]), 1e-5f);
    EXPECT_TRUE(shows(game::DRAW_CARD_OWNERS[i], "Face"));
  }
}

// S02 has no set of drawing cards, so staging must neither create one nor touch the actor.
// has_meta asks that the flag be absent, which is stricter than its being false.
TEST_F(WorldTest, StagingCardsOutsideTheDrawChangesNothing) {
  world->build("S02", {}, "P05A");
  world->stage_draw_cards("dealt");
  EXPECT_EQ(world->room->find_child("DrawCards"), nullptr);
  EXPECT_FALSE(world->actors.at("韩屿")->has_meta("holding_small_joker"));
}

// For a step, face is the node that must show after the reveal and other the one that must stay
// hidden.
struct RevealCase {
  std::string step;
  const char* face;
  const char* other;
};

class PracticeCardReveal : public WorldTest, public ::testing::WithParamInterface<RevealCase> {};

// The reveal takes no argument: the face follows from the step the world was built with, P05A
// giving FaceSuccess and P05B FaceFailure. Until then the back alone is visible.
TEST_P(PracticeCardReveal, ShowsTheFaceOfTheStep) {
  world->build("S02", {}, GetParam().step);
  Node3D* card = node3d_at(world->memory_scene, "Geometry/PracticeCard");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(node3d_at(card, "Back")->visible());
  EXPECT_FALSE(node3d_at(card, "FaceSuccess")->visible());
  EXPECT_FALSE(node3d_at(card, "FaceFailure")->visible());
  world->reveal_practice_card();
  EXPECT_FALSE(node3d_at(card, "Back")->visible());
  EXPECT_TRUE(node3d_at(card, GetParam().face)->visible());
  EXPECT_FALSE(node3d_at(card, GetParam().other)->visible());
  // The placeholder card under the box stays hidden: the scene draws the card.
  EXPECT_FALSE(node3d_at(world->props.at("cards"), "PracticeCard")->is_visible_in_tree());
}

INSTANTIATE_TEST_SUITE_P(Steps, PracticeCardReveal,
                         ::testing::Values(RevealCase{"P05A", "FaceSuccess", "FaceFailure"},
                                           RevealCase{"P05B", "FaceFailure", "FaceSuccess"}),
                         [](const auto& info) { return info.param.step; });

TEST_F(WorldTest, PracticeCardFacesCarryTheirPictures) {
  world->build("S02", {}, "P05A");
  const Variant& report = world->memory_scene->meta("playing_card_faces");
  // Three pictures are applied, one for each front and one for the back.
  ASSERT_EQ(report["applied"].as_array().size(), 3u);
  EXPECT_FALSE(report["story_values_changed"].as_bool());
  const std::pair<const char*, const char*> faces[] = {{"FaceSuccess", "5-spades"}, {"FaceFailure", "7-diamonds"}, {"Back", "back"}};
  for (const auto& [name, code] : faces) {
    auto* mesh = dynamic_cast<MeshInstance3D*>(world->memory_scene->get_node(std::string("Geometry/PracticeCard/") + name));
    ASSERT_NE(mesh, nullptr);
    auto m = std::dynamic_pointer_cast<StandardMaterial>(mesh->active_material(0));
    ASSERT_NE(m, nullptr);
    // The material must name the path that CardFaces gives for the code, and the last check in the
    // loop asks the resource roots for that file, so a path that leads nowhere fails here.
    EXPECT_EQ(m->albedo_texture, game::CardFaces::texture(code)) << name;
    // Nearest filtering keeps the picture's pixels hard-edged, and without repeat a coordinate
    // past the edge does not wrap round to the other side.
    EXPECT_EQ(m->filter, Filter::nearest);
    EXPECT_FALSE(m->repeat);
    EXPECT_TRUE(world->roots().exists(m->albedo_texture)) << m->albedo_texture;
  }
}

// The switch to generic rooms has to come before the build, which then leaves memory_scene null.
// The placeholder card under the cards prop must do the reveal by itself.
TEST_F(WorldTest, WithoutTheAuthoredRoomRevealingShowsOnlyThePlaceholderFace) {
  use_generic_rooms();
  for (const char* step : {"P05A", "P05B"}) {
    world->build("S02", {}, step);
    ASSERT_EQ(world->memory_scene, nullptr);
    Node3D* card = node3d_at(world->props.at("cards"), "PracticeCard");
    ASSERT_NE(card, nullptr);
    auto* face = dynamic_cast<Label3D*>(card->find_child("Face", false));
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->visible());
    // The text is already set while the face is hidden, so the reveal only has to show it. The
    // values match the authored faces: spades 5 for P05A and diamonds 7 for P05B.
    EXPECT_EQ(face->text(), std::string(step) == "P05B" ? "♦7" : "♠5");
    world->reveal_practice_card();
    EXPECT_TRUE(face->visible());
    EXPECT_FALSE(node3d_at(card, "Back")->visible());
  }
}

}  // namespace
}  // namespace yt::test
