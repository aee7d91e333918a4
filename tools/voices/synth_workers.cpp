/*
 * Runs each job index in a forked child and keeps a map from process id to index, so that an ended
 * child can be matched to its job. The main loop fills the free slots, then waits for one child to
 * end, until no job is left to start and none is running. A failed job does not stop the others,
 * and failures are listed in the order they are noticed, not by index.
 */
#include "tools/voices/synth_workers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>

namespace yt::voices {

std::vector<WorkerFailure> run_in_workers(std::size_t count, unsigned parallel,
                                          const std::function<int(std::size_t)>& job) {
  std::vector<WorkerFailure> failures;
  std::map<pid_t, std::size_t> running;
  if (parallel == 0) parallel = 1;
  std::size_t next = 0;

  auto reap_one = [&]() {
    int status = 0;
    // Takes whichever child ends first, so one slow job does not keep the other slots idle. A
    // child not started here is passed over below.
    const pid_t pid = ::waitpid(-1, &status, 0);
    if (pid < 0) {
      // A signal cut the wait short; the job is still in `running`, so the outer loop waits again.
      if (errno == EINTR) return;
      // No child left to wait for: everything still marked running is lost.
      for (const auto& [lost_pid, index] : running) failures.push_back({index, "worker vanished"});
      running.clear();
      return;
    }
    const auto found = running.find(pid);
    if (found == running.end()) return;
    const std::size_t index = found->second;
    running.erase(found);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    if (WIFSIGNALED(status)) {
      failures.push_back({index, std::string("worker died of signal ") + std::to_string(WTERMSIG(status))});
    } else {
      failures.push_back({index, "worker exited with code " + std::to_string(WEXITSTATUS(status))});
    }
  };

  std::fflush(nullptr);  // nothing buffered may be written twice by the children
  while (next < count || !running.empty()) {
    while (next < count && running.size() < parallel) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        // The job works on a copy of the parent's memory, so only its files and this code get out.
        // The parent sees just the low eight bits: 256 would count as 0, done.
        const int code = job(next);
        // _exit skips the exit handlers inherited from the parent and also the stdio flush, so the
        // child's output is flushed by hand.
        std::fflush(nullptr);
        ::_exit(code);
      }
      // The index still moves on, so a job that could not be forked is reported once and not tried
      // again.
      if (pid < 0) {
        failures.push_back({next, std::string("cannot start a worker: ") + std::strerror(errno)});
      } else {
        running[pid] = next;
      }
      ++next;
    }
    if (!running.empty()) reap_one();
  }
  return failures;
}

}  // namespace yt::voices
