#pragma once
// Coroutine tasks for the game's waiting sequences. A task runs on the main thread inside a
// TaskScheduler, which resumes it when what it awaits has happened:
//
//   Task GameController::run_memory_entry(int version) {
//     co_await sched.frame_drawn();
//     if (version != transition_version) co_return;
//     co_await sched.seconds(0.3);
//     ...
//   }
//   sched.start(run_memory_entry(transition_version));
//
// TaskOf<T> returns a value to a task that awaits it; the awaited task runs as a part of its
// caller, in the same scheduler:
//
//   const bool ok = co_await lid_step(1.0, 0.18, version);
//   if (!ok) co_return;
//
// Never write co_await inside the condition of an if, while, for or switch (`if (!co_await
// x)`): g++ 12 silently skips the whole coroutine body then. Await into a variable first, or
// use the init-statement (`if (bool ok = co_await x; !ok)`). A test scans the sources for it.
//
// A task's frames belong to its scheduler (or a TaskScope): when they go, the frames are
// destroyed where they wait and the task never resumes. A member-function coroutine refers to
// its object, so the scheduler must be destroyed before what its tasks use (declare it last).
// Parameters taken by reference must outlive the task; prefer values. A coroutine lambda
// keeps its captures in the lambda object, not in the task: `start([&]() -> Task {...}())`
// leaves the task reading a destroyed lambda. Name the lambda where it outlives the task,
// or pass what it needs as parameters.
// Exceptions do not cross a task: one that escapes ends the program.
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace yt {

class TaskScheduler;
namespace detail {
struct TaskRecord;

struct TaskPromiseBase {
  TaskScheduler* scheduler = nullptr;  // set when started or awaited
  TaskRecord* record = nullptr;        // the started task this coroutine runs in
  std::coroutine_handle<> continuation;  // the awaiting task, if any

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) const noexcept {
      auto next = h.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  std::suspend_always initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() const noexcept { std::terminate(); }
};

template <class T>
struct TaskPromise : TaskPromiseBase {
  std::optional<T> value;
  void return_value(T v) { value.emplace(std::move(v)); }
};
template <>
struct TaskPromise<void> : TaskPromiseBase {
  void return_void() const noexcept {}
};
}  // namespace detail

template <class T>
class TaskOf {
 public:
  struct promise_type : detail::TaskPromise<T> {
    TaskOf get_return_object() { return TaskOf(std::coroutine_handle<promise_type>::from_promise(*this)); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  TaskOf() = default;
  TaskOf(TaskOf&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  TaskOf& operator=(TaskOf&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  TaskOf(const TaskOf&) = delete;
  TaskOf& operator=(const TaskOf&) = delete;
  ~TaskOf() { reset(); }

  explicit operator bool() const { return static_cast<bool>(h_); }
  // Hands the coroutine to a scheduler, which then owns its frame.
  Handle release() { return std::exchange(h_, nullptr); }

  // Awaiting a task from another task runs it at once as part of the awaiting task. The
  // awaiter takes the frame over, so the child lives exactly as long as the await.
  class Awaiter {
   public:
    explicit Awaiter(Handle child) : child_(child) {}
    Awaiter(Awaiter&& o) noexcept : child_(std::exchange(o.child_, nullptr)) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    Awaiter& operator=(Awaiter&&) = delete;
    ~Awaiter() {
      if (child_) child_.destroy();
    }
    bool await_ready() const noexcept { return !child_ || child_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      auto& p = child_.promise();
      p.continuation = parent;
      p.scheduler = parent.promise().scheduler;
      p.record = parent.promise().record;
      return child_;
    }
    T await_resume() noexcept {
      if constexpr (!std::is_void_v<T>) {
        if (!child_ || !child_.promise().value) std::terminate();  // awaited twice or never ran
        return std::move(*child_.promise().value);
      }
    }

   private:
    Handle child_;
  };
  Awaiter operator co_await() && noexcept { return Awaiter(release()); }

 private:
  explicit TaskOf(Handle h) : h_(h) {}
  void reset() {
    if (h_) h_.destroy();
    h_ = nullptr;
  }
  Handle h_;
};

using Task = TaskOf<void>;

}  // namespace yt
