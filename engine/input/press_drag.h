#pragma once
// PressDrag: a held press (a mouse button or a finger) that stays a tap until the pointer has
// gone more than `threshold` pixels from where it went down, and from then on is a drag.
//
//   PressDrag press;                     // threshold kTapThreshold
//   press.press(p);                       // button or finger down
//   glm::vec2 turn = press.move(p);       // movement to act on: zero until it is a drag
//   if (press.release()) select_at(p);    // true when the press stayed a tap
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace yt {

// Pixels a press may move and still be a tap.
inline constexpr float kTapThreshold = 12.0f;

struct PressDrag {
  float threshold = kTapThreshold;

  void press(glm::vec2 at) {
    held_ = true;
    dragged_ = false;
    down_at_ = last_at_ = at;
  }
  // The movement since the last point while the press is a drag (the first one counts from
  // where it went down); zero while it is still a tap or when nothing is held.
  glm::vec2 move(glm::vec2 to) {
    if (!held_) return glm::vec2(0.0f);
    const glm::vec2 delta = to - last_at_;
    last_at_ = to;
    if (!dragged_ && glm::distance(to, down_at_) > threshold) dragged_ = true;
    return dragged_ ? delta : glm::vec2(0.0f);
  }
  // Ends the press; true when it was held and never became a drag.
  bool release() {
    const bool tap = held_ && !dragged_;
    held_ = dragged_ = false;
    return tap;
  }
  void cancel() { held_ = dragged_ = false; }

  bool held() const { return held_; }
  bool dragging() const { return dragged_; }
  glm::vec2 down_at() const { return down_at_; }

 private:
  bool held_ = false;
  bool dragged_ = false;
  glm::vec2 down_at_{0.0f};
  glm::vec2 last_at_{0.0f};
};

}  // namespace yt
