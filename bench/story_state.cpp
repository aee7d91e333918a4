// Every story-state operation, on a story of the real size: a dozen steps of forty lines each.
// Target: each operation at most 2 µs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "game/story/story_data.h"
#include "game/story/story_state.h"

namespace {

using namespace yt::game;

// The index added to each text keeps the lines of one list distinct: lines(2) gives the same
// sentence ending in 0 and in 1.
Lines lines(int count) {
  Lines out;
  for (int i = 0; i < count; ++i) {
    out.push_back({"韩暮", "那天晚上的风很大，我们谁都没有想到后来会发生那样的事情。" + std::to_string(i)});
  }
  return out;
}

// The real story when the build has it, else a synthetic one of the same size.
std::shared_ptr<const StoryData> story() {
  std::string error;
  // A failed load is not an error here: control falls through to the synthetic story below, so
  // every benchmark in this program still has data.
  if (auto real = load_story_data(yt::ResourceRoots::standard(), &error)) {
    return std::make_shared<const StoryData>(std::move(*real));
  }
  StoryData data;
  // The two arrays are paired by index and the loop below runs to a literal 12, so an added step
  // needs an entry in both and a new bound. P05A and P05B share the target "paper".
  const char* ids[] = {"P01", "P02", "P03", "P04", "P05A", "P05B", "P06", "P07", "P08", "P09", "P10", "P11"};
  const char* targets[] = {"cup", "photo", "newspaper", "cards", "paper", "paper",
                           "controller", "wallet", "bill", "chat", "case", "call"};
  for (int i = 0; i < 12; ++i) {
    StepRecord step;
    step.id = ids[i];
    step.target = targets[i];
    // Indices 0 and 3 to 8 make P01 and P04 to P08 memory steps, seven of the twelve; the others
    // keep the record's default mode.
    if (i == 0 || (i >= 3 && i <= 8)) {
      step.mode = "memory";
      step.scene = "S01";
      step.memory_title = "借杯子";
    }
    step.lines = lines(40);
    step.response = "那天是她借走的杯子，后来一直没有还回来。";
    step.summary = "杯子";
    step.before_response = lines(2);
    step.after = lines(12);
    step.read_lines = lines(4);
    data.steps.push_back(std::move(step));
  }
  data.watch = {"那块表", lines(20)};
  for (const char* id : {"photo", "newspaper", "case", "medical", "chat", "call"}) {
    data.documents[id] = {"资料", std::string(1200, 'x')};
  }
  data.opening = lines(6);
  return std::make_shared<const StoryData>(std::move(data));
}

// The index is looked up by id, so the record fits the loaded story as well as the synthetic one.
// Only the index and response_ready vary; evidence, documents and flags are the same for every id.
nlohmann::json at_step(const StoryData& data, const char* id, bool ready) {
  return {{"version", 1},
          {"step_index", data.index_of(id)},
          {"evidence", {{"P01", true}, {"P02", true}}},
          {"documents_seen", {{"photo", true}}},
          {"flags", {{"papers_spread", true}}},
          {"response_ready", ready},
          {"memory_intros_seen", {{"P01", true}}}};
}

void BM_SelectObjectMemory(benchmark::State& bench) {
  StoryState s(story());
  // Taken from the story, not written out, so the selected object belongs to the current step
  // whichever story was loaded.
  const std::string target = s.current_step().target;
  for (auto _ : bench) {
    // The time reported covers the pair, selecting and returning, not one call.
    benchmark::DoNotOptimize(s.select_object(target));
    benchmark::DoNotOptimize(s.return_from_memory());
  }
}
BENCHMARK(BM_SelectObjectMemory);

void BM_SelectObjectRemark(benchmark::State& bench) {
  StoryState s(story());
  // No step of the synthetic story has this target.
  for (auto _ : bench) benchmark::DoNotOptimize(s.select_object("headphones"));
}
BENCHMARK(BM_SelectObjectRemark);

void BM_OpenAndCloseDocument(benchmark::State& bench) {
  StoryState s(story());
  for (auto _ : bench) {
    benchmark::DoNotOptimize(s.open_document("medical"));
    benchmark::DoNotOptimize(s.close_document("medical"));
  }
}
BENCHMARK(BM_OpenAndCloseDocument);

void BM_ReturnFromMemoryRefused(benchmark::State& bench) {
  StoryState s(story());
  for (auto _ : bench) benchmark::DoNotOptimize(s.return_from_memory());
}
BENCHMARK(BM_ReturnFromMemoryRefused);

void BM_CurrentStep(benchmark::State& bench) {
  StoryState s(story());
  for (auto _ : bench) benchmark::DoNotOptimize(s.current_step());
}
BENCHMARK(BM_CurrentStep);

// Restore to a ready P06, then advance: subtract BM_RestoreCheckpoint for advance alone.
void BM_RestoreAndAdvance(benchmark::State& bench) {
  auto data = story();
  StoryState s(data);
  const nlohmann::json record = at_step(*data, "P06", true);
  for (auto _ : bench) {
    // Advancing changes the state, so each pass restores the same record first; otherwise later
    // passes would time a different step.
    s.restore_checkpoint(record);
    benchmark::DoNotOptimize(s.advance());
  }
}
BENCHMARK(BM_RestoreAndAdvance);

void BM_RestoreCheckpoint(benchmark::State& bench) {
  auto data = story();
  StoryState s(data);
  const nlohmann::json record = at_step(*data, "P06", true);
  for (auto _ : bench) benchmark::DoNotOptimize(s.restore_checkpoint(record));
}
BENCHMARK(BM_RestoreCheckpoint);

void BM_MakeCheckpoint(benchmark::State& bench) {
  auto data = story();
  StoryState s(data);
  // Restored once, outside the timing, so the checkpoint is made from a state with evidence and
  // flags in it.
  s.restore_checkpoint(at_step(*data, "P06", true));
  for (auto _ : bench) benchmark::DoNotOptimize(s.make_checkpoint());
}
BENCHMARK(BM_MakeCheckpoint);

}  // namespace
