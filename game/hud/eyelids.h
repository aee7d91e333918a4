#pragma once
// Eyelids: two black lids that close over the whole window, cut into 128 columns so that the
// opening is taller in the middle than at the sides. Blinks and every cut between scenes
// animate `closure`; the black ending locks them shut.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/anim/tween_runner.h"
#include "engine/ui/control.h"

namespace yt::game {

// One column of the lids: where it starts, how wide it is and how many pixels each lid
// covers from its edge (an even number, 0 when the column is open).
struct LidColumn {
  float x = 0.0f;
  float width = 0.0f;
  float lid_height = 0.0f;
};

inline constexpr int kLidColumns = 128;

// The 128 columns of lids over a window of `size` at `closure` (0 open, 1 shut).
std::vector<LidColumn> eyelid_columns(glm::vec2 size, float closure);

class Eyelids : public Control {
 public:
  explicit Eyelids(std::string name = "Eyelids");
  const char* type_name() const override { return "Eyelids"; }

  // 0 open, 1 shut. Every assignment is clamped to 0..1 and becomes 1 while locked.
  float closure() const { return closure_; }
  void set_closure(float c);
  bool locked() const { return locked_; }
  void set_locked(bool on) { locked_ = on; }
  // Locks the lids and shuts them (the black ending).
  void lock_closed() {
    locked_ = true;
    set_closure(1.0f);
  }
  void unlock() { locked_ = false; }

  // One idle blink: shut in 0.11 s, hold 0.035 s, open in 0.17 s (sine). A running blink is
  // cancelled first.
  void blink(TweenRunner& runner);
  // Stops a running blink where it is.
  void cancel_idle();
  // The running blink, if any (the pause menu pauses and resumes it).
  const TweenHandle& idle_tween() const { return idle_tween_; }

  void draw(Painter& p) override;

 private:
  float closure_ = 0.0f;
  bool locked_ = false;
  TweenHandle idle_tween_;
};

}  // namespace yt::game
