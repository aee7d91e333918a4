/*
 * Checks two calculations driven by time: the spring that eases the camera's angles towards a
 * target, and the count of characters shown so far along timed cues. In the look tests LookState
 * carries the target and velocity between frames while the camera angles stay with the caller, so
 * sync_look runs first and each result of advance_look is fed into the next call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/controller/look_spring.h"
#include "game/controller/reveal.h"

namespace yt::game {
namespace {

TEST(LookSpring, HeldRightArrowStopsAtTheLimitWithoutOvershoot) {
  LookState state;
  const LookLimits limits;
  glm::vec2 camera(0.0f);
  sync_look(state, camera);
  const float dt = 1.0f / 60.0f;
  float lowest = 0.0f;
  for (int frame = 0; frame < 120; ++frame) {
    camera = advance_look(state, camera, dt, {kArrowDegreesPerSecond * dt, 0.0f}, limits);
    // Keeps the furthest yaw reached, since an overshoot that swings back would not show in the
    // final angle.
    lowest = std::min(lowest, camera.y);
  }
  EXPECT_GE(lowest, limits.yaw_min);
  for (int frame = 0; frame < 120; ++frame) camera = advance_look(state, camera, dt, {}, limits);
  EXPECT_FLOAT_EQ(camera.y, -70.0f);  // settled and snapped onto the target
  EXPECT_FLOAT_EQ(state.velocity.y, 0.0f);
}

TEST(LookSpring, GlideDoesNotDependOnFrameRate) {
  const LookLimits limits;
  auto run = [&](int fps) {
    LookState state;
    glm::vec2 camera(0.0f);
    sync_look(state, camera);
    turn_look_target(state, {-20.0f, 10.0f}, limits);  // a drag: yaw +20, pitch -10
    const float dt = 1.0f / static_cast<float>(fps);
    // The same 0.2 s is cut into 6 steps at 30 fps and 24 at 120 fps, and both must land within
    // 0.001 degrees.
    for (int i = 0; i < fps / 5; ++i) camera = advance_look(state, camera, dt, {}, limits);
    return camera;  // after 0.2 s
  };
  const glm::vec2 a = run(30), b = run(120);
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_GT(a.y, 15.0f);  // most of the way there after 0.2 s at stiffness 18
  EXPECT_LT(a.y, 20.0f);
}

TEST(Reveal, CountsCharactersAlongTheCues) {
  const std::vector<RevealCue> cues = {{"你好。", 0.0, 1.0}, {"再见。", 2.0, 2.5}};
  struct Case {
    double t;
    int expected;
  };
  // A cue's characters are spread evenly from its start to its end, the first one showing at once.
  // At 0.34 s the three characters of the first cue give floor(0.34 * 3) + 1 = 2. Between cues the
  // count holds at 3, and past the last it stays at 6.
  const Case cases[] = {{-0.1, 0}, {0.0, 1}, {0.34, 2}, {0.99, 3}, {1.0, 3}, {1.9, 3}, {2.0, 4}, {2.49, 6}, {3.0, 6}};
  for (const Case& c : cases) EXPECT_EQ(revealed_characters(cues, c.t), c.expected) << "t=" << c.t;
  EXPECT_EQ(revealed_characters({}, 5.0), 0);
  // A time equal to the asked moment counts as reached, so 0.5 and 1.0 make 2.
  EXPECT_EQ(characters_at_times({0.5, 1.0, 1.5}, 1.0), 2);
}

}  // namespace
}  // namespace yt::game
