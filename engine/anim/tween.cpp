#include "engine/anim/tween.h"

#include <algorithm>

namespace yt {

namespace {
// Frame times add up with rounding error; a step that is due within this margin has ended.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

TweenStep& Tween::add_step(double duration) {
  const bool join = !groups_.empty() && !chain_next_ && (parallel_next_ || parallel_all_);
  parallel_next_ = false;
  chain_next_ = false;
  if (!join) groups_.emplace_back();
  auto step = std::make_unique<TweenStep>();
  step->duration_ = duration > 0.0 ? duration : 0.0;
  TweenStep& ref = *step;
  groups_.back().steps.push_back(std::move(step));
  return ref;
}

TweenStep& Tween::interval(double seconds) { return add_step(seconds); }

TweenStep& Tween::callback(std::function<void()> fn) {
  TweenStep& s = add_step(0.0);
  s.call_ = std::move(fn);
  return s;
}

Tween& Tween::parallel() {
  parallel_next_ = true;
  return *this;
}
Tween& Tween::set_parallel(bool all) {
  parallel_all_ = all;
  return *this;
}
Tween& Tween::chain() {
  chain_next_ = true;
  return *this;
}
Tween& Tween::bind(std::weak_ptr<const void> owner) {
  owners_.push_back(std::move(owner));
  return *this;
}

bool Tween::owner_gone() const {
  for (const auto& o : owners_)
    if (o.expired()) return true;
  return false;
}

Tween& Tween::set_trans(Trans t) {
  trans_ = t;
  return *this;
}
Tween& Tween::set_ease(Ease e) {
  ease_ = e;
  return *this;
}

void Tween::pause() {
  paused_ = true;
  paused_by_runner_ = false;
}
void Tween::play() {
  paused_ = false;
  paused_by_runner_ = false;
}
void Tween::kill() { killed_ = true; }

void Tween::finish() {
  finished_ = true;
  finished.emit();
}

bool Tween::run_group(Group& group) {
  bool all_done = true;
  // Index loops: a callback may add steps to this group or pause or kill the tween.
  for (size_t i = 0; i < group.steps.size(); ++i) {
    TweenStep& s = *group.steps[i];
    if (s.done_) continue;
    const double local = group.elapsed - s.delay_;
    if (local < -kTimeEpsilon) {
      all_done = false;
      continue;
    }
    if (!s.started_) {
      s.started_ = true;
      if (s.begin_) s.begin_();
    }
    const bool ended = local >= s.duration_ - kTimeEpsilon;
    if (s.apply_) {
      const double share = ended || s.duration_ <= 0.0 ? 1.0 : std::max(0.0, local) / s.duration_;
      s.apply_(ease_value(s.trans_.value_or(trans_), s.ease_.value_or(ease_), share));
    }
    if (!ended) {
      all_done = false;
      continue;
    }
    s.done_ = true;
    if (s.call_) {
      s.call_();
      if (!is_running()) return false;
    }
  }
  return all_done;
}

bool Tween::step(double dt) {
  if (!is_valid()) return false;
  if (paused_) return true;
  dt = std::max(0.0, dt);
  elapsed_ += dt;
  double carry = dt;
  // Time left over when a group ends flows into the next one, so a sequence of short steps
  // keeps its total length whatever the frame rate.
  while (current_ < groups_.size()) {
    Group& group = groups_[current_];
    group.elapsed += carry;
    carry = 0.0;
    if (!run_group(group)) return is_valid();
    double length = 0.0;
    for (const auto& s : group.steps) length = std::max(length, s->delay_ + s->duration_);
    carry = std::max(0.0, group.elapsed - length);
    ++current_;
  }
  finish();
  return false;
}

}  // namespace yt
