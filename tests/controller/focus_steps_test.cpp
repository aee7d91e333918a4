// Moving the focus between a menu's or a paper's controls with the arrow keys and Tab.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include "game/controller/focus_steps.h"

namespace yt::game {
namespace {

// A menu as the game lays it out in a short window: a column of wide buttons, one row of two
// side by side, a slider row, and the photo's five faces in a row beneath.
const std::vector<Rect2> kScreen = {
    {400, 100, 480, 42},  // 0 继续
    {400, 150, 230, 42},  // 1 自动播放 (left of a shared row)
    {650, 150, 230, 42},  // 2 回顾
    {480, 200, 400, 24},  // 3 a slider, indented by its label
    {400, 250, 480, 42},  // 4 离开游戏
    {100, 400, 60, 80},   // 5..9 faces, left to right, at slightly different heights
    {300, 420, 60, 80},
    {500, 410, 60, 80},
    {700, 415, 60, 80},
    {900, 405, 60, 80},
};

TEST(FocusSteps, ArrowsGoToTheNearestInLineAndTabWalksTheOrder) {
  struct Case {
    int from;
    FocusMove move;
    int to;
    const char* why;
  };
  const Case cases[] = {
      {0, FocusMove::down, 1, "from a wide button down to the row below's first entry"},
      {1, FocusMove::right, 2, "across a shared row"},
      {2, FocusMove::left, 1, "and back"},
      {2, FocusMove::down, 3, "the slider below, not the far face"},
      {3, FocusMove::up, 2, "up to the entry overlapping it most nearly"},
      {1, FocusMove::up, 0, "up from a half row"},
      {0, FocusMove::up, 0, "nothing above: stays"},
      {9, FocusMove::right, 9, "nothing to the right: stays"},
      {6, FocusMove::right, 7, "faces left to right though their heights differ"},
      {7, FocusMove::left, 6, "and right to left"},
      {4, FocusMove::down, 7, "from the last menu row down to the face below it"},
      {0, FocusMove::next, 1, "Tab: the next in order"},
      {9, FocusMove::next, 0, "Tab wraps to the first"},
      {0, FocusMove::previous, 9, "Shift+Tab wraps to the last"},
      {-1, FocusMove::down, 0, "no focus yet: the first"},
      {-1, FocusMove::previous, 9, "no focus yet, backwards: the last"},
      {42, FocusMove::left, 0, "a focus that is gone: the first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(step_focus(kScreen, c.from, c.move), c.to);
  }
  EXPECT_EQ(step_focus({}, 0, FocusMove::down), -1);
  EXPECT_EQ(step_focus({{0, 0, 10, 10}}, 0, FocusMove::next), 0) << "one target: Tab stays on it";
}

TEST(FocusSteps, KeysNameTheirMoves) {
  EXPECT_EQ(focus_move_for_key(SDL_SCANCODE_UP, false), FocusMove::up);
  EXPECT_EQ(focus_move_for_key(SDL_SCANCODE_RIGHT, true), FocusMove::right);
  EXPECT_EQ(focus_move_for_key(SDL_SCANCODE_TAB, false), FocusMove::next);
  EXPECT_EQ(focus_move_for_key(SDL_SCANCODE_TAB, true), FocusMove::previous);
  EXPECT_EQ(focus_move_for_key(SDL_SCANCODE_SPACE, false), std::nullopt);
}

}  // namespace
}  // namespace yt::game
