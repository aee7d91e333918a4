// The shipped story content, checked against everything the game's code relies on. Each
// failure lists every problem with its step, field, line index and text.
#include <gtest/gtest.h>

#include <functional>

#include "tests/content/content_files.h"

namespace yt::content {
namespace {

// One problem list is shared by all six loads. A file that fails to load stays here as a discarded
// value, and the checks still receive it.
struct ContentFiles {
  Problems load_problems;
  Json story, item_ids, fixed_utterances, monologues, caption, guidance;
};

// Loads the files on the first call and keeps them for the whole run, so the tests share one parse
// and may run alone or in any order.
const ContentFiles& files() {
  static const ContentFiles f = [] {
    ContentFiles c;
    c.story = load_content(kStoryPath, &c.load_problems);
    c.item_ids = load_content(kItemIdsPath, &c.load_problems);
    c.fixed_utterances = load_content(kFixedUtterancesPath, &c.load_problems);
    c.monologues = load_content(kStageMonologuesPath, &c.load_problems);
    c.caption = load_content(kEndingCaptionPath, &c.load_problems);
    c.guidance = load_content(kGuidanceLinesPath, &c.load_problems);
    return c;
  }();
  return f;
}

// Load failures are reported here alone; the parameterised checks below look only at the problems
// they return themselves.
TEST(ContentFiles, EveryFileIsReadableJson) {
  EXPECT_TRUE(files().load_problems.empty()) << listing(files().load_problems);
}

struct ContentCheck {
  const char* name;
  std::function<Problems(const ContentFiles&)> run;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// ContentCheck. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ContentCheck& check, std::ostream* os) { *os << check.name; }

class ShippedContent : public ::testing::TestWithParam<ContentCheck> {};

TEST_P(ShippedContent, HasNoProblems) {
  const Problems problems = GetParam().run(files());
  EXPECT_TRUE(problems.empty()) << listing(problems);
}

// The last lambda turns each check's name into the test's suffix, so "shape" runs as
// Story/ShippedContent.HasNoProblems/shape. Names must therefore be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Story, ShippedContent,
    ::testing::Values(
        ContentCheck{"shape", [](const ContentFiles& f) { return check_story_shape(f.story); }},
        ContentCheck{"speakers", [](const ContentFiles& f) { return check_speakers(f.story); }},
        ContentCheck{"lengths", [](const ContentFiles& f) { return check_lengths(f.story); }},
        ContentCheck{"triggers", [](const ContentFiles& f) { return check_triggers(f.story); }},
        ContentCheck{"memory_quotes", [](const ContentFiles& f) { return check_memory_quotes(f.story); }},
        ContentCheck{"texts", [](const ContentFiles& f) { return check_story_texts(f.story); }},
        ContentCheck{"documents", [](const ContentFiles& f) { return check_documents(f.story); }},
        ContentCheck{"hint_chain", [](const ContentFiles& f) { return check_hint_chain(f.story); }},
        ContentCheck{"item_ids", [](const ContentFiles& f) { return check_item_ids(f.story, f.item_ids); }},
        ContentCheck{"stage_monologues",
                     [](const ContentFiles& f) { return check_stage_monologues(f.story, f.monologues); }},
        ContentCheck{"ending_caption", [](const ContentFiles& f) { return check_ending_caption(f.story, f.caption); }},
        ContentCheck{"guidance_lines", [](const ContentFiles& f) { return check_guidance_lines(f.story, f.guidance); }},
        ContentCheck{"fixed_utterances",
                     [](const ContentFiles& f) { return check_fixed_utterances(f.story, f.fixed_utterances); }}),
    [](const ::testing::TestParamInfo<ContentCheck>& info) { return std::string(info.param.name); });

// The three recordings that the code names by id point at the right Lines.
TEST(ContentFiles, NamedRecordingsStandAtTheirPositions) {
  const Json& steps = files().story["steps"];
  ASSERT_TRUE(steps.is_array());
  // Index 11 is read below, so at least 12 steps are needed; indexing a const Json array does no
  // bounds check.
  ASSERT_GT(steps.size(), 11u);
  // Compares the whole pair, so a changed speaker fails as well as a changed text.
  EXPECT_EQ(steps[11]["lines"][6], Json::parse(R"(["唐若衡", "你们谁都没说实话。"])"));
  EXPECT_EQ(steps[0]["lines"][4][0], "演出");
  const std::string note = steps[0]["lines"][4][1];
  // Looks for two words only, which leaves the rest of this line free to be reworded.
  EXPECT_NE(note.find("便笺"), std::string::npos);
  EXPECT_NE(note.find("写下"), std::string::npos);
}

}  // namespace
}  // namespace yt::content
