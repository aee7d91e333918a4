// What the player sees of a built room from the seat, measured in the drawn view: each piece is
// told apart by drawing the room with and without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/resources.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "game/verify/world_run.h"
#include "game/world/node_helpers.h"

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

}  // namespace
}  // namespace yt::test
