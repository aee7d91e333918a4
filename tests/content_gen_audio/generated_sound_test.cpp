// The audio manifest generated for the game: every file there, loops measured inside their
// files, levels that leave room for the voices; and the generator writes the same bytes twice.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/resources.h"
#include "tools/sound/generate_sound.h"
#include "tools/sound/sound_file.h"

namespace yt::sound {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Three of the tests read the generated tree, so the content must be built before they run; the
// last one runs the generator itself into a temporary folder. Manifest tracks are joined to their
// recorded measurements by id, and both are then held against what is measured from the sound
// file. The loader tests open files through the engine's own load_wav, so they check that the game
// can play what the tools wrote.
const fs::path kAudio = fs::path(YETAN_GEN_ROOT) / "assets/audio";

// An unreadable file gives a null value and malformed text a discarded one, as parse is told not
// to throw. Neither is an object, so one is_object() check catches both.
json read_json_file(const fs::path& path) {
  std::string text;
  if (!read_file(path, &text)) return json();
  return json::parse(text, nullptr, false);
}

TEST(GeneratedSound, EveryTrackHasItsFileAndAMeasuredLoopEndInsideIt) {
  const auto manifest = read_json_file(kAudio / "manifest.json");
  ASSERT_TRUE(manifest.is_object()) << "assets/audio/manifest.json missing: build the content target first";
  std::map<std::string, json> qa;
  for (const auto& record : manifest.at("qa").at("wav_decode_peak_nonempty_and_loop_boundary")) {
    qa[record.at("id").get<std::string>()] = record;
  }
  std::set<std::string> ids;
  for (const auto& track : manifest.at("tracks")) {
    const auto id = track.at("id").get<std::string>();
    SCOPED_TRACE(id);
    EXPECT_TRUE(ids.insert(id).second) << "id listed twice";
    // This must come before qa[id], which would insert a null record for an unknown id and make
    // the at() calls below throw.
    ASSERT_TRUE(qa.count(id)) << "no measurement";
    SoundMeasure measure;
    std::string error;
    ASSERT_TRUE(measure_sound(kAudio / track.at("file").get<std::string>(), &measure, &error)) << error;
    const auto frames = qa[id].at("frames").get<std::int64_t>();
    EXPECT_GT(frames, 0);
    // A sound that doesn't loop may record fewer frames than its file holds; a loop must match
    // exactly, as checked further down.
    EXPECT_LE(frames, measure.frames);
    EXPECT_EQ(measure.sample_rate, 48000);
    EXPECT_EQ(measure.channels, 2);
    EXPECT_TRUE(measure.nonempty);
    // A peak of -1 dBFS is an amplitude of about 0.891 of full scale.
    EXPECT_LE(measure.peak_dbfs, -1.0);
    if (track.at("loop").get<bool>()) {
      EXPECT_EQ(frames, measure.frames);  // the loop is the whole file
      EXPECT_TRUE(loop_seam_clean(measure)) << "seam step " << measure.boundary_step << " against "
                                            << measure.seam_neighbourhood_step << " around it";
      // The flag stored in the manifest must agree with the seam just judged from the file.
      EXPECT_TRUE(qa[id].at("loop_boundary_ok").get<bool>());
    }
    EXPECT_TRUE(track.at("suggested_gain_db").is_number());
  }
  for (const char* id : {"real_warm", "memory_variant", "late_sparse", "quiet_room", "doorbell", "phone_ringback"}) {
    EXPECT_TRUE(ids.count(id)) << id;
  }
}

TEST(GameAudioLoader, ReadsEveryManifestTrackWithItsLoop) {
  const auto manifest = read_json_file(kAudio / "manifest.json");
  ASSERT_TRUE(manifest.is_object());
  for (const auto& track : manifest.at("tracks")) {
    const auto id = track.at("id").get<std::string>();
    std::string error;
    const auto stream = load_wav(kAudio / track.at("file").get<std::string>(), &error);
    ASSERT_TRUE(stream) << id << ": " << error;
    EXPECT_EQ(stream->loops(), track.at("loop").get<bool>()) << id;
    if (stream->loops()) {
      EXPECT_EQ(stream->effective_loop_begin(), 0) << id;
      // Frames count from 0, so an end equal to frames() is one past the last frame and the loop
      // covers the whole file.
      EXPECT_EQ(stream->effective_loop_end(), stream->frames()) << id;
    }
  }
}

TEST(GameAudioLoader, ReadsTheVoiceRecordings) {
  const auto index = read_json_file(fs::path(YETAN_GEN_ROOT) / "data/voice-index.json");
  ASSERT_TRUE(index.is_object());
  int checked = 0;
  for (const auto& u : index.at("utterances")) {
    const auto file = u.at("file").get<std::string>();
    // The empty check comes first, so lines without a recording don't use up the limit. The first
    // twelve recordings are loaded and the rest are only counted.
    if (file.empty() || ++checked > 12) continue;
    std::string error;
    const auto stream = load_wav(fs::path(YETAN_GEN_ROOT) / file, &error);
    ASSERT_TRUE(stream) << file << ": " << error;
    EXPECT_EQ(stream->sample_rate(), AudioEngine::kSampleRate);
    EXPECT_EQ(stream->channels(), 1);
    EXPECT_FALSE(stream->loops());
  }
  // Without this, an index in which no line has a recording would pass with nothing tested.
  EXPECT_GT(checked, 0);
}

TEST(GeneratedSound, TheGeneratorWritesTheSameBytesTwice) {
  std::vector<SoundRecipe> few;
  for (const auto& recipe : sound_catalog()) {
    if (recipe.id == "card_flip" || recipe.id == "phone_unanswered_end") few.push_back(recipe);
  }
  ASSERT_EQ(few.size(), 2u);
  // The process id keeps test processes running at the same time out of each other's folders;
  // remove_all clears what an earlier process with the same id left.
  const auto root = fs::temp_directory_path() / ("yetan-sound-" + std::to_string(::getpid()));
  fs::remove_all(root);
  ASSERT_TRUE(generate_sound(few, root / "a", 1));
  // The two runs differ in folder and in the last argument, so neither may influence the bytes
  // written.
  ASSERT_TRUE(generate_sound(few, root / "b", 2));
  for (const char* file : {"manifest.json", "sfx/card_flip.wav", "sfx/phone_unanswered_end.wav"}) {
    std::string a, b;
    ASSERT_TRUE(read_file(root / "a/assets/audio" / file, &a)) << file;
    ASSERT_TRUE(read_file(root / "b/assets/audio" / file, &b)) << file;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
    EXPECT_TRUE(a == b) << file;
  }
  const auto manifest = read_json_file(root / "a/assets/audio/manifest.json");
  EXPECT_EQ(manifest.at("tracks").size(), 2u);
  fs::remove_all(root);
}

}  // namespace
}  // namespace yt::sound
