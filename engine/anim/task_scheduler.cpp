#include "engine/anim/task_scheduler.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/log.h"

namespace yt {

void TaskHandle::cancel() {
  auto record = record_.lock();
  if (!record || record->dead) return;
  // A running frame cannot be destroyed under its own feet; it ends when it next suspends.
  if (record->running)
    record->cancel_requested = true;
  else
    record->destroy_frame();
}

bool TaskHandle::done() const {
  auto record = record_.lock();
  return !record || record->dead;
}

TaskScheduler::~TaskScheduler() {
  destroying_ = true;
  // Frames are destroyed in start order. Their destructors may cancel tasks (handled: the
  // records are still in the list) or start new ones (destroyed at once, see adopt()).
  for (auto& r : records_) r->destroy_frame();
  records_.clear();
}

TaskHandle TaskScheduler::adopt(std::coroutine_handle<> root, detail::TaskRecord** record_slot) {
  auto record = std::make_shared<detail::TaskRecord>();
  record->root = root;
  *record_slot = record.get();
  if (destroying_) {
    record->destroy_frame();  // the owner is going away: the task must not run at all
    return {};
  }
  compact();
  records_.push_back(record);
  run(record, root);
  return TaskHandle(record);
}

void TaskScheduler::suspend(detail::TaskPromiseBase& promise, detail::Waiter* waiter, std::coroutine_handle<> h) {
  if (promise.scheduler != this || !promise.record) {
    log::error("a task awaited a scheduler that does not run it");
    std::terminate();
  }
  waiter->resume_at = h;
  promise.record->waiter = waiter;
}

void TaskScheduler::run(const std::shared_ptr<detail::TaskRecord>& record, std::coroutine_handle<> at) {
  record->waiter = nullptr;
  record->running = true;
  ++resuming_;
  at.resume();
  --resuming_;
  record->running = false;
  if (record->cancel_requested || !record->root || record->root.done()) record->destroy_frame();
}

void TaskScheduler::resume_ready(bool drawn_only) {
  ++resuming_;
  // Tasks started during this pass are appended and not visited: they have just run.
  const size_t count = records_.size();
  for (size_t i = 0; i < count && !paused_; ++i) {
    std::shared_ptr<detail::TaskRecord> record = records_[i];  // kept alive while it runs
    if (record->dead || record->running || !record->waiter) continue;
    if (drawn_only && record->waiter->kind != detail::Waiter::Kind::drawn) continue;
    if (!record->waiter->ready(*this)) continue;
    run(record, record->waiter->resume_at);
  }
  --resuming_;
  compact();
}

void TaskScheduler::step(double dt) {
  ++frames_;
  if (paused_) return;
  if (dt > 0.0) time_ += dt;
  resume_ready(false);
}

void TaskScheduler::notify_frame_drawn() {
  ++drawn_;
  if (paused_) return;
  resume_ready(true);
}

double TaskScheduler::quiet_seconds() const {
  double quiet = std::numeric_limits<double>::infinity();
  if (paused_) return quiet;
  for (const auto& r : records_) {
    if (r->dead || !r->waiter) continue;
    switch (r->waiter->kind) {
      case detail::Waiter::Kind::frame:
      case detail::Waiter::Kind::drawn:
      case detail::Waiter::Kind::until: return 0.0;
      case detail::Waiter::Kind::seconds:
        quiet = std::min(quiet, std::max(0.0, static_cast<const Seconds*>(r->waiter)->until - time_));
        break;
      case detail::Waiter::Kind::tween:
      case detail::Waiter::Kind::signal: break;
    }
  }
  return quiet;
}

void TaskScheduler::cancel_all() {
  for (size_t i = 0; i < records_.size(); ++i) TaskHandle(records_[i]).cancel();
  compact();
}

size_t TaskScheduler::task_count() const {
  return static_cast<size_t>(
      std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->dead; }));
}

void TaskScheduler::compact() {
  if (resuming_ > 0 || destroying_) return;
  std::erase_if(records_, [](const auto& r) { return r->dead; });
}

void TaskScope::cancel_all() {
  // Copy first: cancelling destroys frames whose destructors may start tasks in this scope.
  auto handles = std::move(handles_);
  handles_.clear();
  for (auto& h : handles) h.cancel();
}

size_t TaskScope::active() const {
  return static_cast<size_t>(std::count_if(handles_.begin(), handles_.end(), [](const auto& h) { return !h.done(); }));
}

}  // namespace yt
