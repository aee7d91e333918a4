#pragma once
// The view's follow motion: a critically damped spring that glides the camera's pitch and yaw
// towards a target, solved exactly per frame so the glide does not depend on the frame rate.
#include <glm/vec2.hpp>

namespace yt::game {

struct LookLimits {
  float pitch_min = -48.0f, pitch_max = 24.0f;
  float yaw_min = -70.0f, yaw_max = 70.0f;
};

// Angles are (pitch, yaw) in degrees; velocity in degrees per second.
struct LookState {
  glm::vec2 target{0.0f};
  glm::vec2 velocity{0.0f};
  glm::vec2 applied{0.0f};
};

inline constexpr float kLookResponse = 18.0f;     // spring stiffness per second
inline constexpr float kDragDegreesPerPixel = 0.12f;
inline constexpr float kArrowDegreesPerSecond = 48.0f;

glm::vec2 clamp_look(glm::vec2 angles, const LookLimits& limits);

// Target and applied angles become the camera's current angles; the velocity stops.
void sync_look(LookState& state, glm::vec2 camera_angles);

// Moves the target by a pointer delta already in degrees (dx turns yaw, dy turns pitch).
void turn_look_target(LookState& state, glm::vec2 delta_degrees, const LookLimits& limits);

// One frame of the spring from the current camera angles towards the target, after the keyboard
// delta (degrees, x = yaw direction, y = pitch direction) moved the target. Returns the new
// camera angles and records them as applied.
glm::vec2 advance_look(LookState& state, glm::vec2 camera_angles, float dt, glm::vec2 key_delta,
                       const LookLimits& limits, float stiffness = kLookResponse);

}  // namespace yt::game
