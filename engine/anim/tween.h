#pragma once
// Property animations. A tween is a list of steps (a property moving between two values, a
// wait, a callback) that run one after another; steps joined with parallel() run side by
// side and the next sequential step starts when the slowest of them ends. A TweenRunner
// advances tweens with the game's frame time. Handles are shared, so an owner can keep "the
// running transition tween" and kill or pause it later.
//
//   auto t = runner.create();
//   t->property([&](float v) { lids.set_closure(v); }, 0.0f, 1.0f, 0.18).sine();
//   t->interval(0.12);
//   t->callback([&] { rebuild_world(); });
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/easing.h"
#include "engine/core/signal.h"
#include "engine/math/color.h"

namespace yt {

// Values a property step can move: numbers, glm vectors and colours.
template <class T>
T tween_lerp(const T& a, const T& b, double k) {
  if constexpr (std::is_arithmetic_v<T>) {
    return static_cast<T>(a + (b - a) * k);
  } else {
    return a + (b - a) * static_cast<float>(k);
  }
}
inline Color tween_lerp(const Color& a, const Color& b, double k) { return a.lerp(b, static_cast<float>(k)); }

class Tween;
using TweenHandle = std::shared_ptr<Tween>;

// One step of a tween; the modifiers chain: tween->property(...).sine().ease(Ease::out).
class TweenStep {
 public:
  TweenStep& trans(Trans t) {
    trans_ = t;
    return *this;
  }
  TweenStep& ease(Ease e) {
    ease_ = e;
    return *this;
  }
  TweenStep& sine() { return trans(Trans::sine); }
  TweenStep& linear() { return trans(Trans::linear); }
  // Starts the step this long after its group starts (useful inside parallel groups).
  TweenStep& delay(double seconds) {
    delay_ = seconds > 0.0 ? seconds : 0.0;
    return *this;
  }

 private:
  friend class Tween;
  double delay_ = 0.0;
  double duration_ = 0.0;
  std::optional<Trans> trans_;
  std::optional<Ease> ease_;
  std::function<void()> begin_;              // reads the start value of a "from current" step
  std::function<void(double)> apply_;        // sets the value for an eased progress 0..1
  std::function<void()> call_;               // a callback step
  bool started_ = false;
  bool done_ = false;
};

class Tween {
  struct Private {};

 public:
  explicit Tween(Private) {}
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // A free-standing tween that nothing steps but the caller (tests, tools). Game code gets
  // its tweens from a TweenRunner.
  static TweenHandle make() { return std::make_shared<Tween>(Private{}); }

  // --- building -----------------------------------------------------------------------------
  // Moves a value from `from` to `to` over `duration` seconds, calling `set` every frame.
  template <class T, class Set>
  TweenStep& property(Set set, T from, std::type_identity_t<T> to, double duration) {
    TweenStep& s = add_step(duration);
    s.apply_ = [set = std::move(set), from, to](double k) { set(tween_lerp(from, to, k)); };
    return s;
  }
  // Moves a value from wherever `get` says it is when the step starts to `to`.
  template <class Get, class Set>
  TweenStep& property_from_current(Get get, Set set, std::decay_t<std::invoke_result_t<Get&>> to,
                                   double duration) {
    using T = std::decay_t<std::invoke_result_t<Get&>>;
    TweenStep& s = add_step(duration);
    auto from = std::make_shared<T>();
    s.begin_ = [get = std::move(get), from]() mutable { *from = get(); };
    s.apply_ = [set = std::move(set), from, to](double k) { set(tween_lerp(*from, to, k)); };
    return s;
  }
  // Waits `seconds` before the next step.
  TweenStep& interval(double seconds);
  // Calls `fn` when the tween reaches this step.
  TweenStep& callback(std::function<void()> fn);

  // The next step runs alongside the previous one.
  Tween& parallel();
  // Every following step joins the current group (until chain()).
  Tween& set_parallel(bool all = true);
  // The next step waits for the current group to end.
  Tween& chain();
  // Ties the tween to something that may go first (a node of a room that is rebuilt): once
  // `owner` has expired the tween is dead, before any setter could touch what is gone.
  Tween& bind(std::weak_ptr<const void> owner);
  // Transition and ease of the steps that do not choose their own (linear, in-out).
  Tween& set_trans(Trans t);
  Tween& set_ease(Ease e);

  // --- control ------------------------------------------------------------------------------
  void pause();
  void play();
  // Stops the tween where it is; it does not emit `finished`.
  void kill();
  // Neither finished, killed, nor bound to an owner that is gone.
  bool is_valid() const { return !finished_ && !killed_ && !owner_gone(); }
  bool is_running() const { return is_valid() && !paused_; }
  bool is_paused() const { return paused_; }
  bool is_finished() const { return finished_; }
  double elapsed() const { return elapsed_; }  // game time stepped while running

  // Emitted once, after the last step has ended.
  Signal<> finished;

  // Advances by `dt` seconds; false once the tween has finished or was killed.
  bool step(double dt);

 private:
  friend class TweenRunner;
  struct Group {
    std::vector<std::unique_ptr<TweenStep>> steps;
    double elapsed = 0.0;
  };
  TweenStep& add_step(double duration);
  // Runs the steps of the current group at its elapsed time; true when all have ended.
  bool run_group(Group& group);
  void finish();
  bool owner_gone() const;

  std::vector<std::weak_ptr<const void>> owners_;
  std::deque<Group> groups_;  // a deque: callbacks may add steps while a group runs
  size_t current_ = 0;
  Trans trans_ = Trans::linear;
  Ease ease_ = Ease::in_out;
  bool parallel_next_ = false;
  bool parallel_all_ = false;
  bool chain_next_ = false;
  bool paused_ = false;
  bool paused_by_runner_ = false;  // started paused because its runner was paused
  bool finished_ = false;
  bool killed_ = false;
  double elapsed_ = 0.0;
};

}  // namespace yt
