// The open wallet on the packing table carries the memory's plot ("船票在你钱包里", two ferry
// tickets): when 苏晴 speaks of it, the player sees it from the seat in the running game, through
// the screen filter: a wallet-sized shape that stands out from the table, with its two pale
// tickets standing out from the leather.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/scene/node3d.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"
#include "tests/playthrough/line_walk.h"
#include "tests/playthrough/step_run_fixture.h"

namespace yt::game {
namespace {

using OpenWallet = StepRunTest;

int luma(const Pixels& px, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * px.width + x) * 4;
  return (px.rgba[i] * 3 + px.rgba[i + 1] * 6 + px.rgba[i + 2]) / 10;
}

bool differs(const Pixels& a, const Pixels& b, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
  return std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) + std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
         24;
}

// What hiding `part` changes in the window: the pixels it covers, their bounds, and how far
// its pixels lie from what is behind them in luma (on average, and lighter on average).
struct Seen {
  int pixels = 0;
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  double apart = 0, lighter = 0;
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

Seen seen_of(verify::CheckRun& run, Node3D& part) {
  const Pixels shown = run.app().read_pixels();
  part.hide();
  run.step();
  const Pixels behind = run.app().read_pixels();
  part.show();
  run.step();
  Seen s;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      if (differs(shown, behind, x, y)) {
        ++s.pixels;
        s.x0 = std::min(s.x0, x), s.y0 = std::min(s.y0, y), s.x1 = std::max(s.x1, x), s.y1 = std::max(s.y1, y);
        s.apart += std::abs(luma(shown, x, y) - luma(behind, x, y));
        s.lighter += luma(shown, x, y) - luma(behind, x, y);
      }
  if (s.pixels > 0) s.apart /= s.pixels, s.lighter /= s.pixels;
  return s;
}

TEST_P(OpenWallet, ALineAboutItShowsTheWalletAndItsTicketsFromTheSeat) {
  const glm::ivec2 window = GetParam();
  ASSERT_TRUE(open_at("P07", window));
  GameController& game = run.game();
  game._interact("wallet");
  ASSERT_TRUE(play_to_line(run, "钱包收好")) << "never reached 苏晴's line about the wallet";
  run.step(30);  // the look settles
  ASSERT_TRUE(line_on_show(game, "钱包收好"));
  ASSERT_EQ(game.story().current_scene(), "S06");
  Node3D* wallet = node3d_at(game.world().memory_scene, "Geometry/PlayerWallet/WalletV1Open");
  ASSERT_NE(wallet, nullptr);
  auto* tickets = dynamic_cast<Node3D*>(wallet->find_child("Tickets"));
  ASSERT_NE(tickets, nullptr);

  // Sizes as a 1280×800 window shows them, scaled with the window's height.
  const double scale = window.y / 800.0;
  const Seen whole = seen_of(run, *wallet);
  EXPECT_GE(whole.width(), 150 * scale) << "the wallet is " << whole.width() << "×" << whole.height() << " pixels";
  EXPECT_GE(whole.height(), 50 * scale) << "the wallet is " << whole.width() << "×" << whole.height() << " pixels";
  EXPECT_GE(whole.apart, 30.0) << "the wallet's pixels differ from the table behind them by " << whole.apart
                                << " in luma on average";
  const Seen pale = seen_of(run, *tickets);
  EXPECT_GE(pale.pixels, 400 * scale * scale) << "the tickets show " << pale.pixels << " pixels";
  EXPECT_GE(pale.lighter, 30.0) << "the tickets are only " << pale.lighter << " lighter than the wallet behind them";
}

INSTANTIATE_TEST_SUITE_P(Windows, OpenWallet,
                         ::testing::Values(glm::ivec2(1024, 680), glm::ivec2(1280, 800), glm::ivec2(1920, 1080)),
                         StepRunTest::window_name);

}  // namespace
}  // namespace yt::game
