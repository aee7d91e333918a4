/*
 * Glides camera angles after a target kept in LookState. Turning moves only the target, within the
 * limits; advance_look then carries the angles after it and keeps the velocity for the next frame.
 * sync_look restarts from a given view.
 */
#include "game/controller/look_spring.h"

#include <algorithm>
#include <cmath>

namespace yt::game {

glm::vec2 clamp_look(glm::vec2 a, const LookLimits& l) {
  return {std::clamp(a.x, l.pitch_min, l.pitch_max), std::clamp(a.y, l.yaw_min, l.yaw_max)};
}

void sync_look(LookState& state, glm::vec2 camera_angles) {
  state.target = camera_angles;
  state.applied = camera_angles;
  state.velocity = glm::vec2(0.0f);
}

void turn_look_target(LookState& state, glm::vec2 delta, const LookLimits& limits) {
  // Moving the pointer right turns the view right, which is a smaller yaw; down looks down.
  state.target = clamp_look({state.target.x - delta.y, state.target.y - delta.x}, limits);
}

glm::vec2 advance_look(LookState& state, glm::vec2 theta0, float dt, glm::vec2 key_delta,
                       const LookLimits& limits, float k) {
  const glm::vec2 t0 = state.target;
  turn_look_target(state, key_delta, limits);
  const glm::vec2 t1 = state.target;
  // Needs dt above zero. The target counts as moving steadily at r, and the spring trails it by
  // 2r/k: 48 degrees per second with k = 18 gives about 5.3 degrees.
  const glm::vec2 r = (t1 - t0) / dt;
  const glm::vec2 e = theta0 - t0 + 2.0f * r / k;
  const glm::vec2 u = state.velocity - r;
  const glm::vec2 j = u + k * e;
  const float d = std::exp(-k * dt);
  glm::vec2 theta1 = t1 + (e + j * dt) * d - 2.0f * r / k;
  glm::vec2 velocity = (u - k * j * dt) * d + r;

  const glm::vec2 clamped = clamp_look(theta1, limits);
  for (int axis = 0; axis < 2; ++axis) {
    if (clamped[axis] != theta1[axis]) velocity[axis] = 0.0f;
    // An exponential approach never quite arrives, so an axis whose target rests snaps onto it
    // once close and slow.
    if (r[axis] == 0.0f && std::fabs(clamped[axis] - t1[axis]) < 0.003f && std::fabs(velocity[axis]) < 0.03f) {
      theta1[axis] = t1[axis];
      velocity[axis] = 0.0f;
    } else {
      theta1[axis] = clamped[axis];
    }
  }
  state.velocity = velocity;
  state.applied = theta1;
  return theta1;
}

}  // namespace yt::game
