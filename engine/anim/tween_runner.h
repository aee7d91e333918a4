#pragma once
// Steps every live tween once per frame with the game's frame time. Owned by whoever owns
// the frame (the game controller, a test); never global.
//
// Paused mode: tweens created while the runner is paused start paused, so a sequence that
// begins under the pause menu holds still until the menu closes. Leaving paused mode resumes
// exactly those tweens, unless someone paused or played them explicitly since. Tweens that
// were already running are left alone either way: the owner pauses the ones it means to.
#include <cstddef>
#include <vector>

#include "engine/anim/tween.h"

namespace yt {

class TweenRunner {
 public:
  // What a tween created while the runner is paused does.
  enum class WhilePaused { hold, run };

  TweenRunner() = default;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // A new empty tween, stepped from the next step() on. `run` is for animations of the pause
  // menu itself, which must move while everything else holds.
  TweenHandle create(WhilePaused while_paused = WhilePaused::hold);

  // Advances every live tween by `dt`; finished and killed tweens are dropped. Tweens created
  // during the step are first stepped on the next one.
  void step(double dt);

  void set_paused(bool paused);
  bool paused() const { return paused_; }

  // Null-safe helpers for owners that keep a handle which may be empty.
  static void pause(const TweenHandle& tween) {
    if (tween) tween->pause();
  }
  static void resume(const TweenHandle& tween) {
    if (tween) tween->play();
  }
  static void kill(TweenHandle& tween) {  // kills and clears the handle
    if (tween) tween->kill();
    tween.reset();
  }
  static bool is_running(const TweenHandle& tween) { return tween && tween->is_running(); }

  void kill_all();
  size_t count() const;  // live tweens, including those created during this frame
  // Some live tween runs (is not paused): the frames change by themselves.
  bool animating() const;

 private:
  std::vector<TweenHandle> tweens_;
  std::vector<TweenHandle> added_;  // created while stepping
  bool paused_ = false;
  bool stepping_ = false;
};

}  // namespace yt
