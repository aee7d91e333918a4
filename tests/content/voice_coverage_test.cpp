// The generated voices against the story: every voiced Line has a recording and caption cues,
// and the quotes the game types on black (the title quote, each memory's first-visit quote)
// and the three recordings the code names by id are all there. Runs on the content that
// `make test` generates; a build without generated content skips it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/resources.h"
#include "tests/content/content_files.h"

namespace yt::content {
namespace {

constexpr std::string_view kVoiceIndexPath = "data/voice-index.json";
constexpr std::string_view kCaptionCuesPath = "assets/dialogue_caption_v1/dialogue-cues.json";

class VoiceCoverage : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP and a failed ASSERT both return from SetUp, and gtest then leaves the test body
    // out, so the tests below may count on all three files having loaded without a problem.
    if (!ResourceRoots::standard().exists(kVoiceIndexPath) || !ResourceRoots::standard().exists(kCaptionCuesPath))
      GTEST_SKIP() << "no generated voices (run `make content`)";
    Problems p;
    story = load_content(kStoryPath, &p);
    const Json index = load_content(kVoiceIndexPath, &p);
    cues = load_content(kCaptionCuesPath, &p);
    ASSERT_TRUE(p.empty()) << listing(p);
    for (const auto& u : index.value("utterances", Json::array())) {
      const std::string id = u.value("id", "");
      // Every utterance id goes into ids, but only an entry that names a file counts as a
      // recording in by_key. If two entries share speaker and text, the later one wins.
      ids.insert(id);
      if (!u.value("file", "").empty()) by_key[{u.value("speaker", ""), u.value("text", "")}] = id;
    }
  }

  // The recording of a Line, or empty.
  std::string voice_of(const std::string& speaker, const std::string& text) const {
    // The match is exact on both speaker and text, so one changed character in the story makes the
    // Line count as unrecorded.
    auto it = by_key.find({speaker, text});
    return it == by_key.end() ? std::string() : it->second;
  }
  bool has_cues(const std::string& id, const std::string& text) const {
    // This method is const, so cues is read through the const operator[], which must not be given
    // a missing key; the contains checks have to come first.
    const Json* entry = nullptr;
    if (cues.contains("utterances") && cues["utterances"].is_object() && cues["utterances"].contains(id))
      entry = &cues["utterances"][id];
    // The cue entry must repeat the Line's text, so cues made for another wording fail even when
    // the id is right.
    return entry && entry->value("source_text", "") == text && entry->contains("cues") && (*entry)["cues"].is_array() &&
           !(*entry)["cues"].empty();
  }

  Json story, cues;
  std::set<std::string> ids;
  std::map<std::pair<std::string, std::string>, std::string> by_key;
};

TEST_F(VoiceCoverage, EveryVoicedLineHasARecordingAndCaptionCues) {
  Problems missing;
  for (const auto& l : story_lines(story)) {
    if (l.speaker == "演出") continue;
    const std::string id = voice_of(l.speaker, l.text);
    if (id.empty())
      missing.push_back(l.where() + ": no recording");
    else if (!has_cues(id, l.text))
      missing.push_back(l.where() + ": recording " + id + " has no caption cues");
  }
  EXPECT_TRUE(missing.empty()) << listing(missing);
}

TEST_F(VoiceCoverage, QuotesOnBlackAndTheNamedRecordingsExist) {
  Problems missing;
  // Returns a pointer into the array it is given, so callers pass parts of story, which outlives
  // the quotes list. It is null when no Line qualifies.
  auto first_voiced = [](const Json& lines) -> const Json* {
    for (const auto& l : lines)
      if (l.is_array() && l.size() == 2 && l[0] != "演出") return &l;
    return nullptr;
  };
  std::vector<std::pair<std::string, const Json*>> quotes = {{"opening[1]", &story["opening"][1]},
                                                             {"watch quote", first_voiced(story["watch"]["lines"])}};
  for (const auto& s : story["steps"])
    if (s.value("mode", "") == "memory") quotes.push_back({s.value("id", "") + " quote", first_voiced(s["lines"])});
  for (const auto& [what, line] : quotes) {
    // A null pointer is reported and passed over here, because the lookup below dereferences it.
    if (!line) {
      missing.push_back(what + ": no voiced Line");
      continue;
    }
    const std::string id = voice_of((*line)[0], (*line)[1]);
    if (id.empty() || !has_cues(id, (*line)[1])) missing.push_back(what + " «" + (*line)[1].get<std::string>() + "»: needs a recording with caption cues");
  }
  for (const char* id :
       {"story_steps_11_lines_6", "story_steps_0_lines_4_character_recitation", "locked_appendix_medical_inner"})
    if (!ids.count(id)) missing.push_back(std::string("the code plays \"") + id + "\"; the voice index has no such id");
  EXPECT_TRUE(missing.empty()) << listing(missing);
  EXPECT_EQ(voice_of("唐若衡", story["steps"][11]["lines"][6][1]), "story_steps_11_lines_6");
}

}  // namespace
}  // namespace yt::content
