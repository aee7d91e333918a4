// The voice tool on a tiny story: same input, same bytes; unchanged lines are not made again;
// odd texts never break it.
#include "tools/voices/generate_voices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_engine.h"
#include "engine/core/resources.h"
#include "tools/voices/wav_file.h"

namespace yt::voices {
namespace {

namespace fs = std::filesystem;

// Runs the whole generator on a tiny story file and inspects what lands on disk: the recordings,
// the index in data/voice-index.json and the counts in the run report. Each test works in its own
// temporary folder, which is cleared before and after it. A second run into the same output folder
// can reuse the recordings of the first, so tests that compare complete runs give each its own
// folder.
const fs::path kFixture = fs::path(YETAN_TEST_FIXTURES) / "content_gen_audio" / "tiny-story.json";

class VoiceGenerator : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests apart when several processes run them
    // at once.
    root_ = fs::temp_directory_path() / ("yetan-voices-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only removes what an earlier process may have left; the folder is not created here, so a
    // test that writes its own file before any run has to create it.
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  VoiceRunReport run(const fs::path& out, const fs::path& story, unsigned parallel = 2) {
    VoiceJob job;
    job.story = story;
    job.out_root = out;
    job.parallel = parallel;
    return generate_voices(job);
  }

  static std::map<std::string, std::string> files_under(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const auto relative = fs::relative(entry.path(), folder).string();
      // rfind with position 0 matches only at the start of the path, so the top-level .cache is
      // left out and just the delivered files are compared.
      if (!entry.is_regular_file() || relative.rfind(".cache", 0) == 0) continue;
      std::string bytes;
      read_file(entry.path(), &bytes);
      files[relative] = bytes;
    }
    return files;
  }

  static nlohmann::json read_json(const fs::path& path) {
    std::string text;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(read_file(path, &text)) << path;
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    return nlohmann::json::parse(text, nullptr, false);
  }

  fs::path root_;
};

TEST_F(VoiceGenerator, SameStoryGivesTheSameBytesHoweverItIsSplitOverWorkers) {
  const auto first = run(root_ / "a", kFixture, 1);
  const auto second = run(root_ / "b", kFixture, 3);
  ASSERT_TRUE(first.ok);
  ASSERT_TRUE(second.ok);
  const auto a = files_under(root_ / "a");
  const auto b = files_under(root_ / "b");
  // Without this, two empty folders would count as equal.
  EXPECT_GT(a.size(), 4u);
  EXPECT_TRUE(a == b) << "the two runs wrote different files";
}

TEST_F(VoiceGenerator, OnlyChangedLinesAreSynthesisedAgain) {
  ASSERT_TRUE(run(root_ / "out", kFixture).ok);
  const auto unchanged = run(root_ / "out", kFixture);
  EXPECT_EQ(unchanged.synthesised, 0u);

  auto story = read_json(kFixture);
  // A Line is a pair of speaker and text, so index 1 replaces the text and leaves the speaker
  // alone.
  story["steps"][0]["lines"][0][1] = "杯子先借我。";
  const auto edited = root_ / "edited.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // run reads it.
  std::ofstream(edited) << story.dump();
  const auto after_edit = run(root_ / "out", edited);
  EXPECT_EQ(after_edit.synthesised, 1u);

  const auto index = read_json(root_ / "out/data/voice-index.json");
  bool found = false;
  for (const auto& u : index["utterances"]) {
    // The id is unchanged although the story is now edited.json: it follows the place of the Line,
    // not its text or the file's name.
    if (u["id"] == "story_steps_0_lines_0") {
      found = true;
      EXPECT_EQ(u["text"], "杯子先借我。");
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(VoiceGenerator, OddTextsGiveARecordAndNeverStopTheRun) {
  const auto report = run(root_ / "out", kFixture);
  ASSERT_TRUE(report.ok);
  const auto index = read_json(root_ / "out/data/voice-index.json");
  std::map<std::string, nlohmann::json> by_id;
  for (const auto& u : index["utterances"]) by_id[u["id"]] = u;
  // Latin letters and digits are spoken; an empty line and a lone ellipsis have no recording.
  ASSERT_TRUE(by_id.count("story_steps_0_lines_4"));
  EXPECT_NE(by_id["story_steps_0_lines_4"]["file"], "");
  EXPECT_EQ(by_id["story_steps_0_lines_5"]["file"], "");
  EXPECT_EQ(by_id["story_steps_0_lines_6"]["file"], "");
  EXPECT_EQ(by_id["story_steps_0_lines_5"]["mode"], "spoken");
  // The broken Line is skipped, the stage direction never voiced.
  EXPECT_FALSE(by_id.count("story_steps_0_lines_7"));
  EXPECT_FALSE(by_id.count("story_steps_0_lines_1"));
  EXPECT_GE(report.warnings, 1u);
}

TEST_F(VoiceGenerator, RecordingsAreMonoAtTheRateTheGameMixesAt) {
  ASSERT_TRUE(run(root_ / "out", kFixture).ok);
  WavInfo info;
  std::string error;
  ASSERT_TRUE(read_wav_info(root_ / "out/assets/voices/story_steps_0_lines_0.wav", &info, &error)) << error;
  EXPECT_EQ(info.sample_rate, AudioEngine::kSampleRate);
  EXPECT_EQ(info.channels, 1);
}

TEST_F(VoiceGenerator, AStoryThatIsNotJsonStopsTheRun) {
  const auto broken = root_ / "broken.json";
  // ofstream does not create folders, and nothing has run yet to make this one.
  fs::create_directories(root_);
  // The text ends inside an open array, so it cannot be parsed. An unreadable story fails the run,
  // whereas an absent one, in the next test, does not.
  std::ofstream(broken) << "{ \"steps\": [";
  EXPECT_FALSE(run(root_ / "out", broken).ok);
}

TEST_F(VoiceGenerator, AMissingStoryStillWritesAnIndex) {
  const auto report = run(root_ / "out", root_ / "absent.json");
  EXPECT_TRUE(report.ok);
  const auto index = read_json(root_ / "out/data/voice-index.json");
  EXPECT_TRUE(index["utterances"].is_array());
}

}  // namespace
}  // namespace yt::voices
