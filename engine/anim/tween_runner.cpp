/*
 * Advances a list of shared tweens by the frame time and drops those that are no longer valid.
 * Tweens made by callbacks during a step collect in a second list, which is merged in once the
 * walk is over. The paused flag does not stop step(): it only decides whether a new tween starts
 * held, and clearing it releases the held ones.
 */
#include "engine/anim/tween_runner.h"

#include <algorithm>

namespace yt {

TweenHandle TweenRunner::create(WhilePaused while_paused) {
  TweenHandle t = Tween::make();
  if (paused_ && while_paused == WhilePaused::hold) {
    t->pause();
    // Must follow pause(), which clears this flag.
    t->paused_by_runner_ = true;
  }
  (stepping_ ? added_ : tweens_).push_back(t);
  return t;
}

void TweenRunner::step(double dt) {
  stepping_ = true;
  // Index loop: the vector does not grow while stepping (new tweens wait in added_), and
  // each tween is kept alive by this vector while its callbacks run.
  for (size_t i = 0; i < tweens_.size(); ++i) tweens_[i]->step(dt);
  stepping_ = false;
  std::erase_if(tweens_, [](const TweenHandle& t) { return !t->is_valid(); });
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

void TweenRunner::set_paused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  if (paused) return;
  auto resume = [](const TweenHandle& t) {
    if (t->paused_by_runner_) t->play();
  };
  std::for_each(tweens_.begin(), tweens_.end(), resume);
  std::for_each(added_.begin(), added_.end(), resume);
}

void TweenRunner::kill_all() {
  for (auto& t : tweens_) t->kill();
  for (auto& t : added_) t->kill();
  // During a step the walk still indexes these lists, so killed tweens stay in them and are erased
  // at the end of this step or the next.
  if (!stepping_) {
    tweens_.clear();
    added_.clear();
  }
}

size_t TweenRunner::count() const {
  auto live = [](const TweenHandle& t) { return t->is_valid(); };
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                             std::count_if(added_.begin(), added_.end(), live));
}

bool TweenRunner::animating() const {
  auto running = [](const TweenHandle& t) { return t->is_running(); };
  return std::any_of(tweens_.begin(), tweens_.end(), running) || std::any_of(added_.begin(), added_.end(), running);
}

}  // namespace yt
