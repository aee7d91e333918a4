#pragma once
// Runs coroutine tasks (engine/anim/task.h) on the main thread and resumes each when what it
// awaits has happened. Owned, never global: the game controller has one, a test has its own.
//
// Awaiters (each from `co_await sched.X(...)`):
//   next_frame()      the next step()
//   frame_drawn()     after the next notify_frame_drawn(), i.e. once a frame has been drawn
//   seconds(s)        after `s` seconds of game time (the dt given to step())
//   finished(tween)   when the tween has finished or was killed (at once for an empty handle)
//   signal(sig)       when `sig` is emitted; gives the emitted values (one value, or a tuple);
//                     a signal destroyed first leaves the task waiting until it is cancelled
//   until(pred)       at the first step() where pred() holds
// Everything resumes from step() (drawn frames also from notify_frame_drawn()), in the order
// the tasks were started. While the scheduler is paused nothing resumes and game time does
// not pass, so `seconds` waits hold too; what happened meanwhile resumes at the first step
// after the pause. start() still runs a task's first part at once, paused or not.
//
// Per frame: step the TweenRunner, then the scheduler (a task then sees a tween that ended
// this frame), draw, and call notify_frame_drawn() from App::frame_drawn.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/anim/task.h"
#include "engine/anim/tween.h"
#include "engine/core/signal.h"

namespace yt {

namespace detail {
struct Waiter {
  enum class Kind { frame, drawn, seconds, tween, signal, until };
  explicit Waiter(Kind k) : kind(k) {}
  virtual bool ready(const TaskScheduler& sched) const = 0;
  Kind kind;
  std::coroutine_handle<> resume_at;

 protected:
  ~Waiter() = default;
};

struct TaskRecord {
  std::coroutine_handle<> root;
  Waiter* waiter = nullptr;  // what the task waits for, inside its frame
  bool running = false;
  bool cancel_requested = false;
  bool dead = false;
  void destroy_frame() {
    dead = true;
    waiter = nullptr;
    if (root) std::exchange(root, nullptr).destroy();
  }
  ~TaskRecord() { destroy_frame(); }
};
}  // namespace detail

// Refers to a started task without owning it.
class TaskHandle {
 public:
  TaskHandle() = default;
  // Ends the task where it waits: its frames are destroyed and it never resumes. A task may
  // cancel itself; it then ends at its next wait. Harmless on a finished task.
  void cancel();
  // Finished, cancelled, never started, or its scheduler is gone.
  bool done() const;

 private:
  friend class TaskScheduler;
  explicit TaskHandle(std::weak_ptr<detail::TaskRecord> r) : record_(std::move(r)) {}
  std::weak_ptr<detail::TaskRecord> record_;
};

class TaskScheduler {
 public:
  TaskScheduler() = default;
  ~TaskScheduler();  // destroys every task's frames; no task resumes afterwards
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs the task at once up to its first wait and keeps it until it ends.
  template <class T>
  TaskHandle start(TaskOf<T> task) {
    auto h = task.release();
    if (!h) return {};
    h.promise().scheduler = this;
    return adopt(h, &h.promise().record);
  }

  // One frame: game time advances by `dt` (unless paused) and ready tasks resume.
  void step(double dt);
  // A frame has been drawn: tasks awaiting frame_drawn() resume (unless paused).
  void notify_frame_drawn();

  void set_paused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  void cancel_all();
  size_t task_count() const;  // tasks started and not yet ended
  // Game time until the first waiting task may resume by itself: 0 when one waits for a frame
  // or a condition, the rest of the shortest `seconds` wait, infinity when every task waits
  // for an event (a signal, a tween's end) or the scheduler is paused.
  double quiet_seconds() const;
  double time() const { return time_; }  // game time stepped while not paused
  std::uint64_t frames() const { return frames_; }

  // --- awaiters --------------------------------------------------------------------------------
  template <detail::Waiter::Kind K>
  struct Awaiter : detail::Waiter {
    TaskScheduler* sched;
    explicit Awaiter(TaskScheduler* s) : Waiter(K), sched(s) {}
    bool await_ready() const { return !sched->paused_ && ready_now(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      arm();
      sched->suspend(h.promise(), this, h);
    }
    void await_resume() const noexcept {}
    virtual bool ready_now() const { return false; }
    virtual void arm() {}
  };

  struct NextFrame final : Awaiter<detail::Waiter::Kind::frame> {
    std::uint64_t since = 0;
    using Awaiter::Awaiter;
    void arm() override { since = sched->frames_; }
    bool ready(const TaskScheduler& s) const override { return s.frames_ > since; }
  };
  struct FrameDrawn final : Awaiter<detail::Waiter::Kind::drawn> {
    std::uint64_t since = 0;
    using Awaiter::Awaiter;
    void arm() override { since = sched->drawn_; }
    bool ready(const TaskScheduler& s) const override { return s.drawn_ > since; }
  };
  struct Seconds final : Awaiter<detail::Waiter::Kind::seconds> {
    double duration = 0.0;
    double until = 0.0;
    Seconds(TaskScheduler* s, double d) : Awaiter(s), duration(d) {}
    bool ready_now() const override { return duration <= 0.0; }
    void arm() override { until = sched->time_ + duration; }
    bool ready(const TaskScheduler& s) const override { return s.time_ >= until - 1e-9; }
  };
  struct TweenFinished final : Awaiter<detail::Waiter::Kind::tween> {
    std::weak_ptr<Tween> tween;
    TweenFinished(TaskScheduler* s, const TweenHandle& t) : Awaiter(s), tween(t) {}
    bool ready_now() const override {
      auto t = tween.lock();
      return !t || !t->is_valid();
    }
    bool ready(const TaskScheduler&) const override { return ready_now(); }
  };
  struct Until final : Awaiter<detail::Waiter::Kind::until> {
    std::function<bool()> pred;
    Until(TaskScheduler* s, std::function<bool()> p) : Awaiter(s), pred(std::move(p)) {}
    bool ready_now() const override { return !pred || pred(); }
    bool ready(const TaskScheduler&) const override { return ready_now(); }
  };
  template <class... A>
  struct SignalFired final : Awaiter<detail::Waiter::Kind::signal> {
    Signal<A...>* sig;
    Connection connection;  // lives in the task's frame: a destroyed task is disconnected
    std::optional<std::tuple<std::decay_t<A>...>> args;
    SignalFired(TaskScheduler* s, Signal<A...>& g) : Awaiter<detail::Waiter::Kind::signal>(s), sig(&g) {}
    void arm() override {
      connection = sig->connect([this](A... a) {
        if (!args) args.emplace(a...);
      });
    }
    bool ready(const TaskScheduler&) const override { return args.has_value(); }
    auto await_resume() {
      connection.disconnect();
      if constexpr (sizeof...(A) == 1) {
        return std::get<0>(std::move(*args));
      } else if constexpr (sizeof...(A) > 1) {
        return std::move(*args);
      }
    }
  };

  NextFrame next_frame() { return NextFrame(this); }
  FrameDrawn frame_drawn() { return FrameDrawn(this); }
  Seconds seconds(double s) { return Seconds(this, s); }
  TweenFinished finished(const TweenHandle& tween) { return TweenFinished(this, tween); }
  Until until(std::function<bool()> pred) { return Until(this, std::move(pred)); }
  template <class... A>
  SignalFired<A...> signal(Signal<A...>& sig) {
    return SignalFired<A...>(this, sig);
  }

 private:
  TaskHandle adopt(std::coroutine_handle<> root, detail::TaskRecord** record_slot);
  void suspend(detail::TaskPromiseBase& promise, detail::Waiter* waiter, std::coroutine_handle<> h);
  // Resumes the record's task where it waits, or runs it from its start.
  void run(const std::shared_ptr<detail::TaskRecord>& record, std::coroutine_handle<> at);
  // Resumes every waiting task whose wait is over; `drawn_only` for notify_frame_drawn().
  void resume_ready(bool drawn_only);
  void compact();

  std::vector<std::shared_ptr<detail::TaskRecord>> records_;
  std::uint64_t frames_ = 0;
  std::uint64_t drawn_ = 0;
  double time_ = 0.0;
  bool paused_ = false;
  int resuming_ = 0;  // depth of resume loops in progress; records are erased only at 0
  bool destroying_ = false;
};

// Tasks that belong to one owner: destroying the scope cancels them, so none resumes after
// the owner is gone. The scheduler must be alive for start(); the scope may outlive it.
class TaskScope {
 public:
  explicit TaskScope(TaskScheduler& sched) : sched_(&sched) {}
  ~TaskScope() { cancel_all(); }
  TaskScope(const TaskScope&) = delete;
  TaskScope& operator=(const TaskScope&) = delete;

  template <class T>
  TaskHandle start(TaskOf<T> task) {
    std::erase_if(handles_, [](const TaskHandle& h) { return h.done(); });
    TaskHandle h = sched_->start(std::move(task));
    if (!h.done()) handles_.push_back(h);
    return h;
  }
  void cancel_all();
  size_t active() const;

 private:
  TaskScheduler* sched_;
  std::vector<TaskHandle> handles_;
};

}  // namespace yt
