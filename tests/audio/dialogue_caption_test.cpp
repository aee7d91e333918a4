// The caption of a voiced line at a voice time: which sentence shows, how much of it, and the
// gaps before, between and after the sentences.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/audio/dialogue_caption.h"

namespace yt::game {
namespace {

struct SampleCase {
  const char* name;
  double t;
  int index;
  const char* text;
  long visible;
  bool complete;
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

// Two sentences with a gap: "我到了。" (4 characters) from 0.5 s, whole by 1.3 s, gone after
// 1.6 s; "你呢？" (3) from 2.0 s, whole by 2.6 s, gone after 3.0 s.
DialogueCaption two_sentences() {
  DialogueCaption caption;
  caption.configure({{"我到了。", 0.5, 1.3, 1.6}, {"你呢？", 2.0, 2.6, 3.0}});
  return caption;
}

class CaptionSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(CaptionSampling, ShowsWhatTheCuesSay) {
  const SampleCase& c = GetParam();
  const CaptionSample s = two_sentences().sample(c.t);
  EXPECT_EQ(s.index, c.index);
  EXPECT_EQ(s.text, c.text);
  EXPECT_EQ(s.visible_characters, c.visible);
  EXPECT_EQ(s.complete, c.complete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionSampling,
    ::testing::Values(SampleCase{"before_the_first_cue", 0.2, 0, "", 0, false},
                      SampleCase{"first_cue_starts_with_one_character", 0.5, 0, "我到了。", 1, false},
                      // Half-way through the reveal: 1 + floor(4 × 0.5) characters.
                      SampleCase{"inside_the_reveal", 0.9, 0, "我到了。", 3, false},
                      SampleCase{"whole_at_reveal_end", 1.3, 0, "我到了。", 4, false},
                      SampleCase{"whole_until_its_end", 1.6, 0, "我到了。", 4, false},
                      SampleCase{"between_cues", 1.8, 1, "", 0, false},
                      SampleCase{"second_cue_starts", 2.0, 1, "你呢？", 1, false},
                      SampleCase{"inside_the_second", 2.3, 1, "你呢？", 2, false},
                      SampleCase{"at_the_last_end", 3.0, 1, "你呢？", 3, false},
                      SampleCase{"after_the_last_cue", 3.5, 1, "你呢？", 3, true},
                      SampleCase{"long_after_the_voice", 60.0, 1, "你呢？", 3, true}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

TEST(CaptionSampling, NoCuesShowNothingAndAreComplete) {
  const DialogueCaption caption;
  for (double t : {0.0, 1.0, 100.0}) {
    const CaptionSample s = caption.sample(t);
    EXPECT_EQ(s.index, -1) << t;
    EXPECT_EQ(s.text, "") << t;
    EXPECT_EQ(s.visible_characters, 0) << t;
    EXPECT_TRUE(s.complete) << t;
  }
}

TEST(CaptionSampling, AnInstantRevealShowsTheWholeSentenceAtOnce) {
  DialogueCaption caption;
  caption.configure({{"好。", 1.0, 1.0, 2.0}});
  EXPECT_EQ(caption.sample(1.0).visible_characters, 1);
  EXPECT_EQ(caption.sample(1.01).visible_characters, 2);  // the reveal lasts at least 0.01 s
  EXPECT_EQ(caption.sample(1.5).visible_characters, 2);
}

TEST(CaptionSampling, CuesAreReadFromTheirFileEntry) {
  const auto entry = nlohmann::json::parse(R"({"cues": [
      {"text": "一。", "start": 0.1, "reveal_end": 0.4, "end": 0.6},
      {"start": 1.0},
      {"text": "二。", "start": "late", "reveal_end": 1.4, "end": 1.8}]})");
  const auto cues = DialogueCaption::cues_from_json(entry);
  ASSERT_EQ(cues.size(), 2u) << "a cue without text is left out";
  EXPECT_EQ(cues[0].text, "一。");
  EXPECT_DOUBLE_EQ(cues[0].end, 0.6);
  EXPECT_DOUBLE_EQ(cues[1].start, 0.0) << "a time that is not a number reads as 0";
  EXPECT_TRUE(DialogueCaption::cues_from_json(nlohmann::json::array()).empty());
}

}  // namespace
}  // namespace yt::game
