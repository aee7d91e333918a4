// The dialogue voice against a small index of its own: recordings kept once loaded, a failed
// index read leaving every line silent, lengths, the started and finished events, and a
// line without a recording still silencing the one before.
#include "game/audio/dialogue_voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "tests/audio/audio_fixture.h"
#include "tests/support/test_wav.h"

namespace yt::game {
namespace {

// Two speakers share one text, so a lookup by text alone would confuse them. The third entry is in
// the index but has an empty file, which is a different case from a line the index lacks.
constexpr const char* kIndex = R"({"utterances": [
  {"id": "hello", "speaker": "韩暮", "text": "你来了。", "file": "voice/hello.wav", "mode": "spoken"},
  {"id": "thought", "speaker": "唐若衡（心声）", "text": "你来了。", "file": "voice/thought.wav", "mode": "inner"},
  {"id": "mute", "speaker": "韩屿", "text": "……", "file": ""}
]})";

class DialogueVoiceTest : public test::NullAudio {
 protected:
  // The index must be on disk before setup reads it, and the recordings before a test plays them.
  // The handlers only collect what they receive, so tests can compare whole event lists.
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "voice");
    std::ofstream(folder_ / "index.json") << kIndex;
    // 24000 samples at 48000 Hz; the times used in the tests below depend on this half second.
    const std::vector<float> tone(48000 / 2, 0.5f);  // half a second at a steady level
    ASSERT_TRUE(test::write_test_wav(folder_ / "voice/hello.wav", tone, {}));
    ASSERT_TRUE(test::write_test_wav(folder_ / "voice/thought.wav", tone, {}));
    engine.add_bus("Dialogue");
    ASSERT_TRUE(voice.setup("index.json"));
    started_ = voice.line_started.connect(
        [this](const std::string& id, const std::string& text) { started.emplace_back(id, text); });
    finished_ = voice.line_finished.connect(
        [this](const std::string& id, const std::string& text) { finished.emplace_back(id, text); });
  }
  // The engine moves first, so that the voice's update sees a playback that has already reached
  // its end in the same step.
  void run(double seconds) {
    engine.update(seconds);
    voice.update();
  }

  // The order of these members matters: each initialiser uses the one before it, and the engine
  // comes from the base class. They are destroyed in reverse, so the voice goes before the roots
  // and the engine it was given.
  std::filesystem::path folder_ = test::temp_file("voice").parent_path();
  ResourceRoots roots_{std::vector<std::filesystem::path>{folder_}};
  DialogueVoice voice{engine, roots_};
  std::vector<std::pair<std::string, std::string>> started, finished;
  Connection started_, finished_;
};

TEST_F(DialogueVoiceTest, ALoadedRecordingIsKeptUntilTheNextSetup) {
  ASSERT_TRUE(voice.play_line("韩暮", "你来了。"));
  // With the file gone, the second play can only succeed from memory, and the play after the new
  // setup has nothing left to read.
  std::filesystem::remove(folder_ / "voice/hello.wav");
  EXPECT_TRUE(voice.play_line("韩暮", "你来了。")) << "the second play reads the file again";
  ASSERT_TRUE(voice.setup("index.json"));
  EXPECT_FALSE(voice.play_line("韩暮", "你来了。")) << "a new setup forgets the recordings it had";
}

// A good index is loaded and playing first, so the empty answers show that the failed setup
// cleared it and did not merely start from nothing.
TEST_F(DialogueVoiceTest, AnIndexThatCannotBeReadLeavesEveryLineSilent) {
  ASSERT_TRUE(voice.play_line("韩暮", "你来了。"));
  std::string error;
  EXPECT_FALSE(voice.setup("missing.json", &error));
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
  EXPECT_FALSE(voice.is_playing()) << "setup stops what played";
  EXPECT_EQ(voice.resolve("韩暮", "你来了。"), "");
  EXPECT_EQ(voice.record("hello"), nullptr);
  EXPECT_FALSE(voice.play_id("hello"));

  std::ofstream(folder_ / "broken.json") << R"({"utterances": {"not": "a list"}})";
  // Loads the good index again, so that the empty lookup below is the work of the broken file and
  // not left over from the missing one.
  ASSERT_TRUE(voice.setup("index.json"));
  EXPECT_FALSE(voice.setup("broken.json"));
  EXPECT_EQ(voice.resolve("韩暮", "你来了。"), "");
}

TEST_F(DialogueVoiceTest, DurationIsTheRecordingsLength) {
  EXPECT_NEAR(voice.duration("韩暮", "你来了。"), 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(voice.duration("韩屿", "……"), 0.0) << "an empty file is no recording";
  EXPECT_DOUBLE_EQ(voice.duration("韩暮", "不在索引里。"), 0.0);
}

// The first step stops at 0.2 s, inside the recording, and the second reaches 0.6 s, past its end
// at 0.5 s. The end must be reported once, with the same id and text as the start.
TEST_F(DialogueVoiceTest, StartAndNaturalEndCarryTheIdAndTheLineText) {
  ASSERT_TRUE(voice.play_line("韩暮", "你来了。"));
  run(0.2);
  EXPECT_TRUE(finished.empty());
  run(0.4);
  const std::vector<std::pair<std::string, std::string>> expected = {{"hello", "你来了。"}};
  EXPECT_EQ(started, expected);
  EXPECT_EQ(finished, expected);
  EXPECT_EQ(voice.active_id(), "");
}

TEST_F(DialogueVoiceTest, ALineWithoutARecordingStillStopsTheOneBefore) {
  // The first pair is not in the index at all; the second is there without a file. Both must fail
  // to play and still stop the greeting.
  for (const auto& [speaker, text] : {std::pair{"韩暮", "不在索引里。"}, std::pair{"韩屿", "……"}}) {
    ASSERT_TRUE(voice.play_line("韩暮", "你来了。"));
    EXPECT_FALSE(voice.play_line(speaker, text)) << text;
    EXPECT_FALSE(voice.is_playing()) << text;
    EXPECT_EQ(voice.active_id(), "") << text;
  }
  // Runs well past the half second, when an uncancelled line would have reported its end.
  run(1.0);
  EXPECT_TRUE(finished.empty()) << "a stopped line never reports its end";
}

// Both recordings hold the same tone, so the difference in peak comes from the mode alone. A drop
// of 2 dB is a ratio of about 0.794.
TEST_F(DialogueVoiceTest, AnInnerVoicePlaysTwoDecibelsBelowASpokenOne) {
  auto level_of = [this](const char* speaker) {
    EXPECT_TRUE(voice.play_line(speaker, "你来了。")) << speaker;
    // Throws away what was mixed earlier, so the peak is measured on this line only. The 0.1 s run
    // stays inside the recording.
    engine.take_mixed_output();
    run(0.1);
    const auto mix = engine.take_mixed_output();
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    voice.cancel();
    return peak;
  };
  const float spoken = level_of("韩暮");
  const float inner = level_of("唐若衡（心声）");
  // Guards the division below against a silent mix.
  ASSERT_GT(spoken, 0.0f);
  EXPECT_NEAR(20.0 * std::log10(inner / spoken), -2.0, 0.05);
}

// The two records differ in id, file and mode but share speaker and text, so the id alone tells
// which one was kept. Playing must agree with resolve.
TEST_F(DialogueVoiceTest, TheLaterRecordOfOneSpeakerAndTextWins) {
  std::ofstream(folder_ / "twice.json") << R"({"utterances": [
    {"id": "first", "speaker": "苏晴", "text": "借我杯子。", "file": "voice/hello.wav", "mode": "spoken"},
    {"id": "second", "speaker": "苏晴", "text": "借我杯子。", "file": "voice/thought.wav", "mode": "inner"}
  ]})";
  ASSERT_TRUE(voice.setup("twice.json"));
  EXPECT_EQ(voice.resolve("苏晴", "借我杯子。"), "second");
  ASSERT_TRUE(voice.play_line("苏晴", "借我杯子。"));
  EXPECT_EQ(voice.active_id(), "second");
}

}  // namespace
}  // namespace yt::game
