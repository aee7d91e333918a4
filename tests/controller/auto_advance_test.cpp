// Auto-advance timing over plain data: when a line goes on by itself.
#include <gtest/gtest.h>

#include <functional>

#include "game/controller/auto_advance.h"

namespace yt::game {
namespace {

TEST(AutoAdvanceHold, GrowsWithTheLinesCharactersWithinItsBounds) {
  struct Row {
    const char* text;
    double seconds;
  };
  for (const Row& r : {Row{"", 1.0}, Row{"嗯。", 1.0}, Row{"我们五个人当年都在岛上。", 1.7},  // 12 characters
                       Row{"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 6.0}}) {
    SCOPED_TRACE(r.text);
    EXPECT_NEAR(auto_advance_hold(r.text), r.seconds, 1e-9);
  }
}

// Frames at 30 per second until the step says go, from a fresh clock on one line.
int frames_until_go(AutoAdvanceClock& clock, const std::function<bool(int)>& voice_at, const char* text,
                    const std::function<bool(int)>& can_at = [](int) { return true; }) {
  for (int f = 1; f < 10000; ++f)
    if (auto_advance_step(clock, 7, can_at(f), voice_at(f), text, 1.0 / 30.0)) return f;
  return -1;
}

TEST(AutoAdvanceStep, WaitsForTheVoiceThenTheHold) {
  const char* text = "我们五个人当年都在岛上。";  // holds 1.7 s = 51 frames
  AutoAdvanceClock clock;
  // A voice of 90 frames, then the hold.
  EXPECT_EQ(frames_until_go(clock, [](int f) { return f <= 90; }, text), 90 + 51);
  // Silent: the hold alone, counted from the line's first frame.
  AutoAdvanceClock silent;
  EXPECT_EQ(frames_until_go(silent, [](int) { return false; }, text), 51);
  // Held by anything that holds the player's continue (a staged action): the wait starts over.
  AutoAdvanceClock held;
  EXPECT_EQ(frames_until_go(held, [](int) { return false; }, text, [](int f) { return f < 20 || f > 40; }), 40 + 51);
}

TEST(AutoAdvanceStep, ANewLineStartsItsOwnWait) {
  AutoAdvanceClock clock;
  const char* text = "嗯。";  // 1 s = 30 frames
  for (int f = 0; f < 20; ++f) EXPECT_FALSE(auto_advance_step(clock, 1, true, false, text, 1.0 / 30.0));
  int f = 1;
  while (!auto_advance_step(clock, 2, true, false, text, 1.0 / 30.0)) ++f;
  EXPECT_EQ(f, 30);
}

}  // namespace
}  // namespace yt::game
