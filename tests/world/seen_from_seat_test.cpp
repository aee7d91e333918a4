// What the player sees of a built room from the seat, measured in the drawn view: each piece is
// told apart by drawing the room with and without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/resources.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "engine/render/image.h"
#include "game/verify/world_run.h"
#include "game/world/character_visual.h"
#include "game/world/close_ups.h"
#include "game/world/node_helpers.h"
#include "game/world/practice_cards.h"
#include "tests/world/figure_pixels.h"

namespace yt::test {
namespace {

bool differs(const Image& a, const Image& b, int x, int y) {
  if (x < 0 || y < 0 || x >= a.width || y >= a.height) return false;
  const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
  return std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
             std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 24;
}

class SeenFromTheSeat : public ::testing::Test {
 protected:
  void SetUp() override {
    context.roots = &ResourceRoots::standard();
    context.app.width = 320;
    context.app.height = 200;
    context.app.fixed_dt = 1.0 / 60.0;
    std::vector<std::string> why;
    ASSERT_TRUE(run.open(context, &why)) << (why.empty() ? "" : why.front());
  }
  // The picture with `node` hidden.
  Image without(Node3D& node) {
    node.hide();
    Image img = run.draw();
    node.show();
    return img;
  }
  game::verify::CheckContext context;
  game::verify::WorldRun run;
};

// 郑绮's keys lie on top of the tray: looking at the tray from the seat, taking them away
// changes what is drawn there.
TEST_F(SeenFromTheSeat, KeysInTheTrayShow) {
  run.world->build("S00", {{"zheng_arrived", true}}, "P06");
  run.study_camera();
  Node3D& tray = *run.world->props.at("keys");
  Node3D* keys = game::node3d_at(&tray, "KeysV1Visual");
  ASSERT_NE(keys, nullptr);
  run.camera->look_at(tray.global_position());
  const Image shown = run.draw();
  const Image hidden = without(*keys);
  const auto box = game::world_mesh_bounds(*keys);
  ASSERT_TRUE(box);
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec2 p = run.project(box->corner(i));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  int changed = 0;
  for (int y = int(lo.y) - 2; y <= int(hi.y) + 2; ++y)
    for (int x = int(lo.x) - 2; x <= int(hi.x) + 2; ++x) changed += differs(shown, hidden, x, y);
  EXPECT_GE(changed, 60) << "the keys change " << changed << " pixels of the view";
}

// The three friends on the sofa sit on its seat as the eye sees them: where a figure is drawn,
// the seat changes nothing (it covers no part of the body), and at the height of the hips the
// seat is drawn right up to the body on both sides.
TEST_F(SeenFromTheSeat, SofaFiguresSitOnTheSeatFrontWithNoGapAndNoOverlap) {
  run.world->build("S04", {}, "P06");
  run.game_camera();
  auto* seat = dynamic_cast<Node3D*>(run.world->memory_scene->get_node("Geometry/Sofa/Seat"));
  ASSERT_NE(seat, nullptr);
  const Image all = run.draw();
  const Image no_seat = without(*seat);
  for (const char* who : {"韩屿", "苏晴", "郑绮"}) {
    Node3D* actor = run.world->actors.at(who);
    auto* figure = dynamic_cast<Sprite3D*>(actor->find_child("CharacterVisual"));
    ASSERT_NE(figure, nullptr) << who;
    const glm::vec2 contact = run.project(actor->meta("sprite_installation")["anchor_world"].as_vec3());
    seat->hide();
    const Image neither = without(*figure);
    seat->show();
    const int cx = int(contact.x), cy = int(contact.y);
    int covered = 0, figure_pixels = 0;
    for (int y = cy - 30; y <= cy + 40; ++y)
      for (int x = cx - 90; x <= cx + 90; ++x) {
        if (!differs(no_seat, neither, x, y)) continue;  // no figure here
        ++figure_pixels;
        covered += differs(all, no_seat, x, y);  // the seat drawn over the figure
      }
    ASSERT_GT(figure_pixels, 500) << who;
    EXPECT_LE(covered, 4) << who << ": the seat covers " << covered << " pixels of the figure";
    // The figure's width at the hips, and the seat just beyond it on either side.
    int left = cx, right = cx;
    for (int x = cx - 120; x <= cx + 120; ++x)
      if (differs(no_seat, neither, x, cy)) left = std::min(left, x), right = std::max(right, x);
    for (int x : {left - 2, right + 2}) {
      bool seat_there = false;
      for (int y = cy - 1; y <= cy + 1; ++y) seat_there |= differs(all, no_seat, x, y);
      EXPECT_TRUE(seat_there) << who << ": a gap between the body and the seat at (" << x << ", " << cy << ")";
    }
  }
}

// Each line of the draw in the cabin shows its cards from the seat: laid out in a row, the
// shuffled stack (the line turns the view to it) and the five dealt cards, with the small joker
// in 苏晴's raised hand. A card is seen when taking it away changes the picture.
TEST_F(SeenFromTheSeat, EachLineOfTheDrawShowsItsCards) {
  constexpr float kTableTop = 0.8575f;
  run.world->build("S01", {}, "P04");
  struct Phase {
    const char* name;
    bool look;  // the line looks at the cards
  };
  for (const Phase& phase : {Phase{"shown", false}, Phase{"shuffle", true}, Phase{"dealt", false}}) {
    run.world->stage_draw_cards(phase.name);
    run.game_camera();
    if (phase.look) {
      const auto target = game::close_up_target(*run.world, "cards");
      ASSERT_TRUE(target) << phase.name;
      run.camera->look_at(target->point);
      run.camera->fov_degrees = target->fov_degrees;
    }
    const Image all = run.draw();
    Node3D* set = game::node3d_at(run.world->room, "DrawCards");
    ASSERT_NE(set, nullptr);
    int shown = 0;
    for (const char* owner : game::DRAW_CARD_OWNERS) {
      Node3D* card = game::node3d_at(set, owner);
      if (!card || !card->visible()) continue;
      ++shown;
      // In the stack the cards lie on each other: the stack is seen as a whole, over its top card.
      const bool stack = std::string(phase.name) == "shuffle";
      if (stack && owner != std::string("苏晴")) continue;
      const Image without_card = without(stack ? *set : *card);
      int changed = 0;
      for (int y = 0; y < all.height; ++y)
        for (int x = 0; x < all.width; ++x) changed += differs(all, without_card, x, y);
      // The card's face as the eye sees it: its top face projected, by the shoelace formula.
      const auto box = game::world_mesh_bounds(*card);
      ASSERT_TRUE(box);
      const glm::vec2 c[4] = {run.project({box->position.x, box->end().y, box->position.z}),
                              run.project({box->end().x, box->end().y, box->position.z}),
                              run.project({box->end().x, box->end().y, box->end().z}),
                              run.project({box->position.x, box->end().y, box->end().z})};
      float area = 0.0f;
      for (int k = 0; k < 4; ++k) area += c[k].x * c[(k + 1) % 4].y - c[(k + 1) % 4].x * c[k].y;
      area = std::abs(area) * 0.5f;
      EXPECT_GE(changed, 0.7f * area) << phase.name << ": of the card of " << owner << " " << changed << " of "
                                      << area << " pixels show";
    }
    EXPECT_EQ(shown, std::string(phase.name) == "dealt" ? 4 : 5) << phase.name;  // she holds hers
  }
  // The joker and the hand that holds it: the pixels where her holding picture differs from her
  // seated one, as drawn from the seat.
  Node3D* su = run.world->actors.at("苏晴");
  auto* quad = dynamic_cast<Sprite3D*>(su->find_child("CharacterVisual"));
  ASSERT_NE(quad, nullptr);
  ASSERT_TRUE(su->meta("holding_small_joker").as_bool());
  const Image holding = resource_image(quad->texture);
  const Image seated = resource_image(run.world->character_data["memories"]["S01"][0].value("path", ""));
  ASSERT_EQ(run.world->character_data["memories"]["S01"][0].value("id", ""), "苏晴");
  ASSERT_TRUE(holding.width == seated.width && holding.height == seated.height && holding.width > 0);
  const Image all = run.draw();
  const Image no_su = without(*quad);
  int joker = 0, seen = 0;
  for (int y = 0; y < holding.height; y += 2)
    for (int x = 0; x < holding.width; x += 2) {
      const size_t i = (static_cast<size_t>(y) * holding.width + x) * 4;
      if (holding.rgba[i + 3] < 128 || !differs(holding, seated, x, y)) continue;
      const glm::vec3 world = figure_pixel_world(*quad, {x + 0.5f, y + 0.5f});
      if (world.y < kTableTop + 0.03f) continue;  // her arm below the table edge is hidden by it
      ++joker;
      const glm::vec2 at = run.project(world);
      seen += differs(all, no_su, int(at.x), int(at.y));
    }
  ASSERT_GT(joker, 50);
  EXPECT_GE(seen, joker * 8 / 10) << "of the joker in her hand " << seen << " of " << joker << " samples are seen";
}

}  // namespace
}  // namespace yt::test
