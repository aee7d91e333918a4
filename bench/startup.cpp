#include <benchmark/benchmark.h>

#include "engine/core/log.h"

// A placeholder measure so the benchmark build is exercised from the first day.
static void BM_LogBelowThreshold(benchmark::State& state) {
  yt::log::set_level(yt::log::Level::error);
  for (auto _ : state) yt::log::debug("not shown");
}
BENCHMARK(BM_LogBelowThreshold);
