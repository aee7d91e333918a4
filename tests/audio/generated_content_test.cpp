// The generated recordings play as the game will play them: every voice of the voice index
// and every track of the audio manifest loads through the engine, with the shape, length and
// loop the generators measured. Skipped where the content has not been generated.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/resources.h"

namespace {

nlohmann::json read_json(const std::string& relative) {
  std::string text;
  if (!yt::ResourceRoots::standard().read_text(relative, &text)) return nullptr;
  return nlohmann::json::parse(text, nullptr, false);
}

TEST(GeneratedVoices, EveryRecordingLoadsAtItsMeasuredLength) {
  const nlohmann::json index = read_json("data/voice-index.json");
  if (!index.is_object() || !index.contains("utterances")) GTEST_SKIP() << "no generated voice index";
  int checked = 0;
  for (const auto& u : index["utterances"]) {
    const std::string file = u.value("file", "");
    if (file.empty()) continue;
    std::string error;
    const auto stream = yt::load_wav(yt::ResourceRoots::standard(), file, &error);
    ASSERT_TRUE(stream) << error;
    EXPECT_EQ(stream->channels(), 1) << file;
    // Written at the rate the game mixes at, so they play without resampling.
    EXPECT_EQ(stream->sample_rate(), yt::AudioEngine::kSampleRate) << file;
    if (u.contains("duration") && u["duration"].is_number()) {
      EXPECT_NEAR(stream->length(), u["duration"].get<double>(), 1.0 / yt::AudioEngine::kSampleRate + 1e-9) << file;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(GeneratedSound, EveryTrackLoadsAndLoopsAtItsMeasuredEnd) {
  const nlohmann::json manifest = read_json("assets/audio/manifest.json");
  if (!manifest.is_object() || !manifest.contains("tracks")) GTEST_SKIP() << "no generated audio manifest";
  std::map<std::string, std::int64_t> loop_ends;
  for (const auto& m : manifest["qa"]["wav_decode_peak_nonempty_and_loop_boundary"])
    loop_ends[m.value("id", "")] = m.value("frames", std::int64_t{0});

  yt::AudioEngineOptions options;
  options.device = yt::AudioEngineOptions::Device::null;
  yt::AudioEngine engine(options);
  for (const auto& t : manifest["tracks"]) {
    if (t.value("suggested_bus", "") == "AuditionOnly") continue;
    const std::string id = t.value("id", "");
    std::string error;
    const auto loaded = yt::load_wav(yt::ResourceRoots::standard(), "assets/audio/" + t.value("file", ""), &error);
    ASSERT_TRUE(loaded) << error;
    ASSERT_TRUE(loop_ends.count(id)) << id << " has no measured loop end";
    const std::int64_t end = loop_ends[id];
    EXPECT_GT(end, 0) << id;
    EXPECT_LE(end, loaded->frames()) << id;
    EXPECT_EQ(loaded->sample_rate(), 48000) << id;

    // As the soundscape sets it up: a private copy looping [0, measured end) or not at all.
    yt::AudioStream stream = loaded->copy();
    const bool loop = t.value("loop", false);
    stream.set_loop_mode(loop ? yt::LoopMode::forward : yt::LoopMode::none);
    stream.set_loop_begin(0);
    stream.set_loop_end(end);
    yt::AudioPlayer player(engine, t.value("suggested_bus", "Master"));
    int ends = 0;
    auto c = player.finished.connect([&] { ++ends; });
    player.set_stream(stream);
    player.play();
    const double loop_seconds = static_cast<double>(end) / stream.sample_rate();
    engine.update(std::min(loop_seconds, stream.length()) + 0.05);
    if (loop) {
      EXPECT_EQ(ends, 0) << id;
      EXPECT_NEAR(player.playback_position(), 0.05, 1e-3) << id << ": wraps at the measured end";
    } else {
      EXPECT_EQ(ends, 1) << id;
    }
  }
}

}  // namespace
