#pragma once
// Runs syntheses in worker processes. The synthesiser library keeps global state between
// calls (so a line would sound slightly different depending on what came before it) and is
// not thread-safe; a fresh process per line makes every line's bytes depend on that line alone
// and lets the lines be made in parallel.
#include <functional>
#include <string>
#include <vector>

namespace yt::voices {

struct WorkerFailure {
  std::size_t job = 0;
  std::string reason;
};

// Calls `job(i)` for i in [0, count) each in a forked child, at most `parallel` at a time. The
// job's return value is the child's exit code (0 = done). Returns the jobs that failed.
std::vector<WorkerFailure> run_in_workers(std::size_t count, unsigned parallel, const std::function<int(std::size_t)>& job);

}  // namespace yt::voices
