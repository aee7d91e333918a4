#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_player.h"
#include "engine/core/log.h"

namespace {

yt::AudioStream tone(double frequency, double seconds, int rate, int channels) {
  const auto frames = static_cast<size_t>(seconds * rate);
  std::vector<float> s(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          0.2f * static_cast<float>(std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate));
  auto stream = yt::AudioStream::from_samples(std::move(s), channels, rate);
  stream.set_loop_mode(yt::LoopMode::forward);
  return stream;
}

// Sixteen playing streams, as in a busy scene: music and ambience loops at 48 kHz stereo and
// mono streams at 22 050 Hz (the game's own files are all at the mixing rate now; these keep
// the resampling path in the figure), every level changing every
// block as fades do. One iteration mixes one 10 ms block (480 frames), command hand-off
// included. A core of 2 % is 200 µs per block.
void BM_Mix16StreamsWithFades(benchmark::State& state) {
  yt::log::set_level(yt::log::Level::error);
  yt::AudioEngineOptions options;
  options.device = yt::AudioEngineOptions::Device::null;
  options.buffer_frames = 480;
  yt::AudioEngine engine(options);
  for (const char* bus : {"Music", "Ambience", "SFX", "Dialogue"}) engine.add_bus(bus);
  const yt::AudioStream music = tone(220, 4.0, 48000, 2);
  const yt::AudioStream voice = tone(330, 4.0, 22050, 1);
  std::vector<std::unique_ptr<yt::AudioPlayer>> players;
  for (int i = 0; i < 16; ++i) {
    const bool stereo = i % 2 == 0;
    players.push_back(std::make_unique<yt::AudioPlayer>(engine, stereo ? (i % 4 ? "Ambience" : "Music") : (i % 4 == 1 ? "SFX" : "Dialogue")));
    players.back()->set_stream(stereo ? music : voice);
    players.back()->play(0.1 * i);
  }
  float level = 0.0f;
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    level = level < -20.0f ? 0.0f : level - 0.25f;
    for (auto& p : players) p->set_volume_db(level);
    engine.set_bus_volume_db("Music", level * 0.5f);
    engine.update(0.01);
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
  state.counters["us_per_10ms_block"] = benchmark::Counter(us, benchmark::Counter::kAvgIterations);
  state.counters["core_percent"] = benchmark::Counter(us / 100.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Mix16StreamsWithFades)->Unit(benchmark::kMicrosecond);

}  // namespace
