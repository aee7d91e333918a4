// Rebuilding the study: every change of a visual flag throws the room away and builds it
// again between two frames, so a rebuild must stay well inside a frame and leave no garbage.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/core/resources.h"
#include "game/world/world.h"

namespace {

long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

const yt::game::VisualFlags kFlagSets[] = {
    {},
    {{"papers_spread", true}, {"mu_beside", true}},
    {{"papers_spread", true}, {"zheng_arrived", true}, {"zheng_standing", true}},
    {{"papers_spread", true}, {"zheng_arrived", true}, {"meal_finished", true}},
};

void BM_StudyRebuild(benchmark::State& state) {
  yt::game::Room world(yt::ResourceRoots::standard());
  world.build("S00", {}, "P01");  // the first build loads the models once
  size_t i = 0;
  for (auto _ : state) {
    world.build("S00", kFlagSets[i++ % 4], "P06");
    benchmark::DoNotOptimize(world.props.size());
  }
}
BENCHMARK(BM_StudyRebuild)->Unit(benchmark::kMillisecond);

// 200 rebuilds alternating flag sets: resident memory before and after, in KiB.
void BM_StudyRebuildMemory(benchmark::State& state) {
  for (auto _ : state) {
    yt::game::Room world(yt::ResourceRoots::standard());
    for (int i = 0; i < 10; ++i) world.build("S00", kFlagSets[i % 4], "P06");
    const long before = resident_kib();
    for (int i = 0; i < 200; ++i) world.build("S00", kFlagSets[i % 4], "P06");
    const long after = resident_kib();
    state.counters["rss_before_kib"] = static_cast<double>(before);
    state.counters["rss_after_kib"] = static_cast<double>(after);
    state.counters["rss_growth_kib"] = static_cast<double>(after - before);
  }
}
BENCHMARK(BM_StudyRebuildMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MemoryRoomBuild(benchmark::State& state) {
  yt::game::Room world(yt::ResourceRoots::standard());
  world.build("S04", {}, "P03");
  for (auto _ : state) {
    world.build("S04", {}, "P03");
    benchmark::DoNotOptimize(world.actors.size());
  }
}
BENCHMARK(BM_MemoryRoomBuild)->Unit(benchmark::kMillisecond);

}  // namespace
