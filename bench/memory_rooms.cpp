// Entering a memory: the world throws the study away and builds the authored room (scene file,
// staging fits, anchors, painted figures, dressing) between two frames of the blink.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "engine/core/resources.h"
#include "game/world/world.h"

namespace {

const std::pair<const char*, const char*> kMemories[] = {{"S01", "P01"}, {"S01", "P04"}, {"S02", "P05B"},
                                                         {"S03", "P05A"}, {"S04", "P06"}, {"S05", "P08"},
                                                         {"S06", "P07"}};

void BM_MemoryRoom(benchmark::State& state) {
  const auto& [scene, step] = kMemories[state.range(0)];
  yt::game::Room world(yt::ResourceRoots::standard());
  world.build(scene, {}, step);  // models and textures load once for the whole run
  for (auto _ : state) {
    world.build(scene, {}, step);
    benchmark::DoNotOptimize(world.props.size());
  }
  state.SetLabel(std::string(scene) + " " + step);
}
BENCHMARK(BM_MemoryRoom)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_DrawCardPhases(benchmark::State& state) {
  yt::game::Room world(yt::ResourceRoots::standard());
  world.build("S01", {}, "P04");
  for (auto _ : state)
    for (const char* phase : {"shown", "shuffle", "dealt"}) world.stage_draw_cards(phase);
}
BENCHMARK(BM_DrawCardPhases)->Unit(benchmark::kMicrosecond);

}  // namespace
