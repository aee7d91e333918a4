// The voices generated for the game agree with the story data and with each other: every
// recording has caption cues that rebuild its line and last as long as the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "tools/voices/loudness.h"
#include "tools/voices/wav_file.h"

namespace yt::voices {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The fixture loads the voice index and the caption cues and keys the index records by id, and
// most tests start from those records. An empty "file" in a record means the line has no
// recording; the loops over recordings pass over such records. The checks then run outward: cues
// against the WAV's length and text, loudness within each speaker, story lines against recordings,
// and the ending title against its final sentence. The generated content must be built first,
// while tests that need story data, the final sentence or the guidance index skip when it is
// absent.
const fs::path kGen = YETAN_GEN_ROOT;
const fs::path kSource = YETAN_SOURCE_ROOT;

// Never throws on bad input: the result is then null or discarded, and is_object() is false for
// both.
json read_json_file(const fs::path& path) {
  std::string text;
  if (!read_file(path, &text)) return json();
  return json::parse(text, nullptr, false);
}

// The test framework builds a new fixture object for each test, so the files are read again each
// time and keys that operator[] inserts in one test can't reach another.
class GeneratedVoices : public ::testing::Test {
 protected:
  void SetUp() override {
    index_ = read_json_file(kGen / "data/voice-index.json");
    cues_ = read_json_file(kGen / "assets/dialogue_caption_v1/dialogue-cues.json");
    // The order matters: operator[] with a key throws on a discarded value, so is_object() has to
    // be tested first. On an object that lacks the key it inserts null, which then fails
    // is_array(). A failed ASSERT here also keeps the test body from running.
    ASSERT_TRUE(index_.is_object() && index_["utterances"].is_array())
        << "data/voice-index.json missing in the generated tree: build the content target first";
    ASSERT_TRUE(cues_.is_object() && cues_["utterances"].is_object());
    // If an id were listed twice, the later record would replace the earlier one.
    for (const auto& u : index_["utterances"]) by_id_[u.at("id").get<std::string>()] = u;
  }

  json index_, cues_;
  std::map<std::string, json> by_id_;
};

TEST_F(GeneratedVoices, EveryRecordingHasCuesThatRebuildItsLineAndFitTheFile) {
  std::size_t recorded = 0;
  for (const auto& [id, u] : by_id_) {
    const auto file = u.at("file").get<std::string>();
    if (file.empty()) continue;
    ++recorded;
    SCOPED_TRACE(id);
    ASSERT_TRUE(u.at("mode").is_string());
    ASSERT_TRUE(cues_["utterances"].contains(id)) << "no caption cues";
    const auto& entry = cues_["utterances"][id];
    EXPECT_EQ(entry.at("source_text"), u.at("text"));
    EXPECT_EQ(entry.at("mode"), u.at("mode"));

    WavInfo info;
    std::string error;
    ASSERT_TRUE(read_wav_info(kGen / file, &info, &error)) << error;
    const double length = static_cast<double>(info.frames) / info.sample_rate;
    // The 3 ms tolerance absorbs rounding in the stored duration; at 48000 Hz it would be 144
    // frames.
    EXPECT_NEAR(entry.at("duration").get<double>(), length, 0.003);

    std::string joined;
    double previous_end = 0.0;
    ASSERT_FALSE(entry.at("cues").empty());
    for (const auto& cue : entry.at("cues")) {
      const double start = cue.at("start"), reveal_end = cue.at("reveal_end"), end = cue.at("end");
      // Cues may touch but not overlap. As previous_end starts at 0, the first cue can't begin
      // before the recording does.
      EXPECT_LE(previous_end, start);
      EXPECT_LE(start, reveal_end);
      EXPECT_LE(reveal_end, end);
      EXPECT_LE(end, length + 1e-6);
      previous_end = end;
      joined += cue.at("text").get<std::string>();
    }
    // The comparison is byte for byte, so a cue that lost a punctuation mark or a space fails even
    // when its timing is right.
    EXPECT_EQ(joined, u.at("text").get<std::string>());
  }
  // Guards against a pass in which every record was skipped for having no file.
  EXPECT_GT(recorded, 0u);
}

// Lines of one speaker sound equally loud, whatever their length or pitch, and no recording
// comes near clipping.
TEST_F(GeneratedVoices, EachSpeakerIsEvenlyLoudAndNoPeakPassesTheCeiling) {
  std::map<std::string, std::pair<double, double>> range;  // speaker: quietest, loudest line
  for (const auto& [id, u] : by_id_) {
    const auto file = u.at("file").get<std::string>();
    if (file.empty()) continue;
    SCOPED_TRACE(id);
    std::vector<std::int16_t> pcm;
    WavInfo info;
    std::string error;
    ASSERT_TRUE(read_wav16(kGen / file, &pcm, &info, &error)) << error;
    std::vector<float> samples(pcm.size());
    // Dividing by 32768 maps the 16-bit range to -1.0 up to just under 1.0, so the peak below
    // reads directly as decibels under full scale.
    std::transform(pcm.begin(), pcm.end(), samples.begin(), [](std::int16_t v) { return static_cast<float>(v / 32768.0); });
    EXPECT_LE(20.0 * std::log10(peak_of(samples)), -1.0);
    const auto loudness = integrated_loudness(samples, info.sample_rate);
    ASSERT_TRUE(loudness);
    const auto speaker = u.at("speaker").get<std::string>();
    // The first recording of a speaker sets both ends of the range; for later ones try_emplace
    // leaves the stored pair alone and the next line widens it. Lines at -20.0, -20.6 and -19.8
    // end as the pair -20.6 and -19.8, a spread of 0.8, which passes the limit of 1.0.
    const auto it = range.try_emplace(speaker, *loudness, *loudness).first;
    it->second = {std::min(it->second.first, *loudness), std::max(it->second.second, *loudness)};
  }
  for (const auto& [speaker, quiet_loud] : range) {
    EXPECT_LE(quiet_loud.second - quiet_loud.first, 1.0) << speaker;
  }
}

TEST_F(GeneratedVoices, TheIdsTheGamePlaysDirectlyAreRecorded) {
  if (!fs::exists(kSource / "data/story.json")) GTEST_SKIP() << "no story data yet";
  for (const char* id : {"locked_appendix_medical_inner", "story_steps_0_lines_4_character_recitation",
                         "story_steps_11_lines_6"}) {
    ASSERT_TRUE(by_id_.count(id)) << id;
    // Being in the index isn't enough, since a record can be there with an empty file.
    EXPECT_NE(by_id_[id].at("file"), "") << id;
  }
  EXPECT_EQ(by_id_["locked_appendix_medical_inner"].at("mode"), "inner");
  EXPECT_EQ(by_id_["story_steps_0_lines_4_character_recitation"].at("actor"), "苏晴");
}

TEST_F(GeneratedVoices, EverySpokenLineOfTheStoryFindsItsRecordingBySpeakerAndText) {
  const auto story = read_json_file(kSource / "data/story.json");
  if (!story.is_object()) GTEST_SKIP() << "no story data yet";
  // Keyed by speaker and text instead of id, so the same words said by two speakers need a
  // recording for each.
  std::set<std::pair<std::string, std::string>> recorded;
  for (const auto& [id, u] : by_id_) {
    if (!u.at("file").get<std::string>().empty()) {
        recorded.insert({u.at("speaker").get<std::string>(), u.at("text").get<std::string>()});
      }
  }
  // A line is a two-element array of speaker and text. Missing fields arrive as null and return at
  // once, and entries of another shape are passed over without failing.
  auto check_lines = [&](const json& lines, const std::string& where) {
    if (!lines.is_array()) return;
    for (const auto& line : lines) {
      if (!line.is_array() || line.size() != 2 || !line[0].is_string() || !line[1].is_string()) continue;
      const auto speaker = line[0].get<std::string>(), text = line[1].get<std::string>();
      // Lines under this label are not required to have a recording.
      if (speaker == "演出") continue;
      EXPECT_TRUE(recorded.count({speaker, text})) << where << ": " << line.dump();
    }
  };
  check_lines(story.value("opening", json()), "opening");
  check_lines(story.value("watch", json()).value("lines", json()), "watch");
  for (const auto& step : story.value("steps", json::array())) {
    const auto id = step.value("id", std::string());
    for (const char* field : {"lines", "after", "read_lines", "before_response"}) {
      check_lines(step.value(field, json()), id + "." + field);
    }
    // A response is a bare string with no speaker beside it, so the speaker is fixed in the lookup
    // below.
    const auto response = step.value("response", std::string());
    if (!response.empty()) {
      EXPECT_TRUE(recorded.count({std::string("唐若衡"), response})) << id << ".response";
    }
  }
}

TEST_F(GeneratedVoices, TheEndingTitleFollowsTheFinalRecording) {
  if (!by_id_.count("story_steps_11_lines_6")) GTEST_SKIP() << "no final sentence yet";
  const auto caption = read_json_file(kGen / "assets/ending_title_v1/ending-caption.json");
  ASSERT_TRUE(caption.is_object());
  const double duration = cues_["utterances"]["story_steps_11_lines_6"].at("duration");
  const auto& cues = caption.at("character_cues");
  ASSERT_EQ(cues.size(), 6u);  // 谁都没说实话
  const double offset = caption.at("audio_playback").at("start_offset_seconds");
  // Cue times count from the start of the recording, not from where playback starts. Beginning at
  // the offset means no character may be due before the sound is heard: with an offset of 0.50, a
  // first cue at 0.56 passes here and also meets the 0.1 second limit at the end.
  double previous = offset;
  for (const auto& cue : cues) {
    const double at = cue.at("source_audio_time_seconds");
    EXPECT_LE(previous, at);
    EXPECT_LT(at, duration);
    previous = at;
  }
  // The playback skips "你们": it starts well into the recording, a breath before 谁.
  EXPECT_GT(offset, 0.2);
  EXPECT_LT(cues[0].at("source_audio_time_seconds").get<double>() - offset, 0.1);
}

TEST_F(GeneratedVoices, GuidanceRemarksWithARecordingPointAtAFile) {
  const auto index = read_json_file(kGen / "assets/player_guidance_voice_v1/index.json");
  if (!index.is_object()) GTEST_SKIP() << "no guidance lines";
  // An index that is absent skips the test, but one that is present and empty fails it.
  EXPECT_FALSE(index.empty());
  for (const auto& [id, record] : index.items()) {
    WavInfo info;
    EXPECT_TRUE(read_wav_info(kGen / record.at("path").get<std::string>(), &info, nullptr)) << id;
  }
}

}  // namespace
}  // namespace yt::voices
