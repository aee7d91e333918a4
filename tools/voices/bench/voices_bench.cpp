// How long the voice pipeline takes on the real story: from an empty cache (every line
// synthesised, two workers as on the CI machine) and again when nothing changed; and what
// finishing one recording costs (tone, loudness, peaks, the game's rate).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include <unistd.h>

#include "tools/voices/generate_voices.h"
#include "tools/voices/speaker_voices.h"
#include "tools/voices/voice_finish.h"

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

// A three-second line as the synthesiser gives it: buzzing pulses at a speaking pitch in words
// of half a second, quiet between them.
yt::voices::Pcm synthetic_line() {
  constexpr int kRate = 22050;
  yt::voices::Pcm pcm(3 * kRate, 0);
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    if ((i / (kRate / 2)) % 3 == 2) continue;
    const double t = static_cast<double>(i % 180) / kRate;
    pcm[i] = static_cast<std::int16_t>(12000.0 * std::exp(-t * 900.0) * std::sin(2.0 * std::numbers::pi * 700.0 * t));
  }
  return pcm;
}

void BM_FinishOneLine(benchmark::State& state) {
  const auto raw = synthetic_line();
  const auto setting = yt::voices::voice_for_speaker("韩暮");
  yt::voices::Pcm finished;
  std::string error;
  for (auto _ : state) {
    if (!yt::voices::finish_recording(raw, 22050, setting.finish, yt::voices::FinishTarget{}, &finished, &error)) {
      state.SkipWithError(error.c_str());
    }
    benchmark::DoNotOptimize(finished.data());
  }
  state.counters["speech_seconds_per_second"] = benchmark::Counter(3.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FinishOneLine)->Unit(benchmark::kMillisecond);

}  // namespace
