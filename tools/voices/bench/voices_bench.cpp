// How long the voice pipeline takes on the real story: from an empty cache (every line
// synthesised, two workers as on the CI machine) and again when nothing changed.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "tools/voices/generate_voices.h"

namespace {

namespace fs = std::filesystem;

yt::voices::VoiceJob story_job(const fs::path& out) {
  yt::voices::VoiceJob job;
  job.story = fs::path(YETAN_SOURCE_ROOT) / "data/story.json";
  job.code_lines = fs::path(YETAN_SOURCE_ROOT) / "data/fixed-utterances.json";
  job.guidance = fs::path(YETAN_SOURCE_ROOT) / "assets/player_guidance_v1/guidance-lines.json";
  job.out_root = out;
  job.parallel = 2;
  return job;
}

fs::path scratch() { return fs::temp_directory_path() / ("yetan-voices-bench-" + std::to_string(::getpid())); }

void BM_WholeStoryFromScratch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(scratch());
    state.ResumeTiming();
    const auto report = yt::voices::generate_voices(story_job(scratch()));
    if (!report.ok) state.SkipWithError("the voice pipeline failed");
    state.counters["utterances"] = static_cast<double>(report.utterances);
  }
}
BENCHMARK(BM_WholeStoryFromScratch)->Unit(benchmark::kSecond)->Iterations(1);

void BM_NothingChanged(benchmark::State& state) {
  fs::remove_all(scratch());
  yt::voices::generate_voices(story_job(scratch()));
  for (auto _ : state) {
    const auto report = yt::voices::generate_voices(story_job(scratch()));
    if (report.synthesised != 0) state.SkipWithError("lines were synthesised again");
  }
  fs::remove_all(scratch());
}
BENCHMARK(BM_NothingChanged)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
