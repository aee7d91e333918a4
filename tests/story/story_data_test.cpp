// Reading data/story.json: the shape the game needs, lenient about keys it does not read, and
// one clear error line for anything it cannot use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/core/resources.h"
#include "game/story/story_data.h"
#include "tests/story/story_fixture.h"

namespace yt::game {
namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::StartsWith;

// Checks the story reader by feeding it a small valid fixture, whole or damaged. The intact text
// shows how each part lands in StoryData; most failure tests take a fresh parsed copy, change one
// place, dump it again and compare the error with the expected line. Broken text is covered
// separately, by a misplaced comma and by cutting the text at every byte. The last test goes
// through the resource roots, using a temporary directory in place of the game's data.
json fixture_json() { return json::parse(test::read_fixture("story/small_story.json")); }

TEST(StoryData, ReadsEveryPartOfTheStory) {
  std::string error;
  const auto data = parse_story_data(test::read_fixture("story/small_story.json"), "story.json", &error);
  ASSERT_TRUE(data.has_value()) << error;
  ASSERT_EQ(data->steps.size(), 12u);

  const StepRecord& p01 = data->steps[0];
  EXPECT_EQ(p01.id, "P01");
  EXPECT_EQ(p01.target, "cup");
  EXPECT_TRUE(p01.is_memory());
  EXPECT_EQ(p01.scene, "S01");
  EXPECT_EQ(p01.memory_title, "借杯子");
  EXPECT_EQ(p01.lines, (Lines{{"苏晴", "杯子借我一下。"}, {"唐若衡（心声）", "那只杯子。"}}));
  EXPECT_EQ(p01.response, "那天是她借走的杯子。");
  EXPECT_EQ(p01.summary, "杯子");
  EXPECT_EQ(p01.after, (Lines{{"韩暮", "嗯。"}}));
  EXPECT_TRUE(p01.before_response.empty());

  const StepRecord& p02 = data->steps[1];
  EXPECT_FALSE(p02.is_memory());
  // An optional text that is absent reads as empty and is no error, whereas a present value of the
  // wrong type, null included, is refused in the table below.
  EXPECT_EQ(p02.response, "") << "absent fields are empty";
  EXPECT_EQ(data->steps[3].before_response, (Lines{{"韩暮", "你想说什么？"}}));
  EXPECT_EQ(data->steps[9].read_lines, (Lines{{"唐若衡（心声）", "他问的是下坡路。"}}));

  EXPECT_EQ(data->watch.title, "那块表");
  EXPECT_EQ(data->watch.lines, (Lines{{"店主（画外）", "这块表不走了。"}}));
  ASSERT_EQ(data->documents.size(), 6u);
  EXPECT_EQ(data->documents.at("call"), (Document{"通话原截图", "21:18 未接"}));
  EXPECT_EQ(data->object_name("cup"), "杯子");
  // An unknown item id gives an empty name rather than an error.
  EXPECT_EQ(data->object_name("sofa"), "");
  EXPECT_EQ(data->opening.size(), 2u);
  EXPECT_EQ(data->opening[1], (Line{"唐若衡（心声）", "七年了。"}));

  EXPECT_EQ(data->index_of("P01"), 0u);
  EXPECT_EQ(data->index_of("P09"), 9u);
  // The result for a missing id equals steps.size(), here 12, so a caller has to compare it with
  // the size before indexing.
  EXPECT_EQ(data->index_of("P12"), 12u) << "a missing id lies past every step";
}

TEST(StoryData, IgnoresKeysItDoesNotRead) {
  json j = fixture_json();
  // Unknown keys are tried at three levels: in a step (an object as value), in a document and in
  // the watch.
  j["steps"][0]["voice"] = {{"any", 1}};
  j["documents"]["photo"]["layout"] = "wide";
  j["watch"]["scene"] = "S03";
  std::string error;
  EXPECT_TRUE(parse_story_data(j.dump(), "story.json", &error).has_value()) << error;
}

TEST(StoryData, FirstStepWithAnIdCounts) {
  json j = fixture_json();
  // The id P03 now stands at indexes 2 and 5. The reader accepts the duplicate, and index_of
  // returns the earlier one, 2.
  j["steps"][5]["id"] = "P03";
  std::string error;
  const auto data = parse_story_data(j.dump(), "story.json", &error);
  ASSERT_TRUE(data.has_value()) << error;
  EXPECT_EQ(data->index_of("P03"), 2u);
}

// One row of the table: a name that becomes part of the test name, and an edit applied to the
// valid fixture. Keep each edit to a single fault, since the test expects one exact error line.
struct BrokenCase {
  const char* name;
  std::function<void(json&)> damage;
  const char* error;  // the whole error line
};
// GoogleTest finds this through the parameter's namespace and prints the case name instead of the
// raw bytes of the struct.
inline void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenStoryData : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenStoryData, OneLineNamingFileKeyAndExpectation) {
  // Parsed anew for each case, so the damage of one case cannot reach another.
  json j = fixture_json();
  GetParam().damage(j);
  std::string error;
  // Dumping the edited value always gives well-formed JSON, so these errors come from the reader's
  // checks after parsing, not from the parser.
  EXPECT_FALSE(parse_story_data(j.dump(), "data/story.json", &error).has_value());
  EXPECT_EQ(error, GetParam().error);
}

// Indexes in the messages count from zero: erasing step 11 leaves index 10 last, so LastIsNotP11
// blames steps[10].id. A missing key is reported on its parent with the expected type, a wrong
// type on the value's own path. Inside a Line the path stops at the Line: a number at
// read_lines[0][1] is reported as read_lines[0]. In LineAsObject the nested braces build an
// object, because each inner pair starts with a text. Case names may hold only letters and digits,
// as they end up in test names.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenStoryData,
    testing::Values(
        BrokenCase{"RootArray", [](json& j) { j = json::array({j}); },
                   "data/story.json: expected a JSON object at the top level"},
        BrokenCase{"NoSteps", [](json& j) { j.erase("steps"); },
                   "data/story.json: missing key \"steps\" (expected an array of step records)"},
        BrokenCase{"StepsObject", [](json& j) { j["steps"] = json::object(); },
                   "data/story.json: steps: expected an array of step records"},
        BrokenCase{"StepsEmpty", [](json& j) { j["steps"] = json::array(); },
                   "data/story.json: steps: expected at least one step, the last being \"P11\""},
        BrokenCase{"StepNumber", [](json& j) { j["steps"][2] = 5; },
                   "data/story.json: steps[2]: expected a step record (an object)"},
        BrokenCase{"StepWithoutId", [](json& j) { j["steps"][3].erase("id"); },
                   "data/story.json: steps[3]: missing key \"id\" (expected a step id such as \"P01\")"},
        BrokenCase{"IdNumber", [](json& j) { j["steps"][3]["id"] = 4; },
                   "data/story.json: steps[3].id: expected a text"},
        BrokenCase{"IdEmpty", [](json& j) { j["steps"][3]["id"] = ""; },
                   "data/story.json: steps[3].id: expected a non-empty step id"},
        BrokenCase{"LineTooShort", [](json& j) { j["steps"][0]["lines"][1] = json::array({"苏晴"}); },
                   "data/story.json: steps[0].lines[1]: expected a Line: an array of two texts [speaker, text]"},
        BrokenCase{"LineTooLong", [](json& j) { j["steps"][4]["lines"][0] = json::array({"a", "b", "c"}); },
                   "data/story.json: steps[4].lines[0]: expected a Line: an array of two texts [speaker, text]"},
        BrokenCase{"LineNumberText", [](json& j) { j["steps"][9]["read_lines"][0][1] = 7; },
                   "data/story.json: steps[9].read_lines[0]: expected a Line: an array of two texts [speaker, text]"},
        BrokenCase{"LineAsObject", [](json& j) { j["steps"][0]["after"][0] = {{"speaker", "韩暮"}, {"text", "嗯。"}}; },
                   "data/story.json: steps[0].after[0]: expected a Line: an array of two texts [speaker, text]"},
        BrokenCase{"LinesText", [](json& j) { j["steps"][3]["before_response"] = "韩暮：你想说什么？"; },
                   "data/story.json: steps[3].before_response: expected an array of Lines [speaker, text]"},
        BrokenCase{"ResponseNumber", [](json& j) { j["steps"][0]["response"] = 1; },
                   "data/story.json: steps[0].response: expected a text"},
        BrokenCase{"SummaryNull", [](json& j) { j["steps"][0]["summary"] = nullptr; },
                   "data/story.json: steps[0].summary: expected a text"},
        BrokenCase{"ModeArray", [](json& j) { j["steps"][1]["mode"] = json::array({"memory"}); },
                   "data/story.json: steps[1].mode: expected a text"},
        BrokenCase{"MemoryWithoutScene", [](json& j) { j["steps"][6].erase("scene"); },
                   "data/story.json: steps[6].scene: expected the scene id of this memory step"},
        BrokenCase{"MemoryWithoutTarget", [](json& j) { j["steps"][7]["target"] = ""; },
                   "data/story.json: steps[7].target: expected the item id that opens this memory step"},
        BrokenCase{"LastIsNotP11", [](json& j) { j["steps"].erase(11); },
                   "data/story.json: steps[10].id: expected \"P11\": the story ends with the step P11"},
        BrokenCase{"NoWatch", [](json& j) { j.erase("watch"); },
                   "data/story.json: missing key \"watch\" (expected an object with \"title\" and \"lines\")"},
        BrokenCase{"WatchLines", [](json& j) { j["watch"] = json::array(); },
                   "data/story.json: watch: expected an object with \"title\" and \"lines\""},
        BrokenCase{"WatchWithoutTitle", [](json& j) { j["watch"].erase("title"); },
                   "data/story.json: watch: missing key \"title\" (expected a text)"},
        BrokenCase{"WatchBadLine", [](json& j) { j["watch"]["lines"][0] = "店主：这块表不走了。"; },
                   "data/story.json: watch.lines[0]: expected a Line: an array of two texts [speaker, text]"},
        BrokenCase{"DocumentsArray", [](json& j) { j["documents"] = json::array(); },
                   "data/story.json: documents: expected an object of document id -> {title, body}"},
        BrokenCase{"DocumentText", [](json& j) { j["documents"]["case"] = "监控记录。"; },
                   "data/story.json: documents.case: expected a document: an object with \"title\" and \"body\""},
        BrokenCase{"DocumentWithoutBody", [](json& j) { j["documents"]["photo"].erase("body"); },
                   "data/story.json: documents.photo: missing key \"body\" (expected a text)"},
        BrokenCase{"DocumentTitleNumber", [](json& j) { j["documents"]["chat"]["title"] = 3; },
                   "data/story.json: documents.chat.title: expected a text"},
        BrokenCase{"NoObjects", [](json& j) { j.erase("objects"); },
                   "data/story.json: missing key \"objects\" (expected an object of item id -> display name)"},
        BrokenCase{"ObjectNameNumber", [](json& j) { j["objects"]["cup"] = 3; },
                   "data/story.json: objects.cup: expected a text"},
        BrokenCase{"NoOpening", [](json& j) { j.erase("opening"); },
                   "data/story.json: missing key \"opening\" (expected an array of Lines)"},
        BrokenCase{"OpeningWithoutQuote", [](json& j) { j["opening"].erase(1); },
                   "data/story.json: opening: expected at least two Lines (the second is the title quote)"},
        BrokenCase{"OpeningObject", [](json& j) { j["opening"] = json::object(); },
                   "data/story.json: opening: expected an array of Lines [speaker, text]"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(StoryData, InvalidJsonNamesThePosition) {
  std::string error;
  EXPECT_FALSE(parse_story_data("{\n  \"steps\": [\n    {\"id\": \"P01\",}\n", "data/story.json", &error));
  // Positions count from one. The first two lines take 2 and 13 bytes with their line breaks, and
  // the brace after the stray comma is the 18th character of the third, so it is byte 2 + 13 + 18
  // = 33.
  EXPECT_THAT(error, StartsWith("data/story.json: parse error at line 3, column 18"));
  EXPECT_THAT(error, HasSubstr("(byte 33)"));
  EXPECT_EQ(error.find('\n'), std::string::npos);

  EXPECT_FALSE(parse_story_data("", "data/story.json", &error));
  // The same error string is used again, so this also shows that the reader replaces an earlier
  // message instead of adding to it.
  EXPECT_THAT(error, StartsWith("data/story.json: parse error at line 1, column 1"));
}

TEST(StoryData, EveryTruncationFailsWithOneLineNamingTheFile) {
  // Uses the compact dump, not the fixture file's own text: the dump ends with the closing brace,
  // so every shorter prefix is invalid. A trailing line break in the text could be cut off and
  // still leave valid JSON.
  const std::string text = fixture_json().dump();
  // Stops before the full length, which would parse. Cuts run byte by byte, so some fall inside a
  // multi-byte Chinese character, and those must also give a one-line error.
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    std::string error;
    ASSERT_FALSE(parse_story_data(std::string_view(text).substr(0, cut), "f.json", &error)) << cut;
    ASSERT_THAT(error, StartsWith("f.json: parse error")) << cut;
    ASSERT_EQ(error.find('\n'), std::string::npos) << cut;
  }
}

TEST(StoryData, LoadsFromTheResourceRootsOrNamesTheMissingFile) {
  // The process id keeps test processes running at the same time apart. The directory is cleared
  // first because an earlier run that stopped at an ASSERT may have left one under the same id.
  const auto root = std::filesystem::temp_directory_path() / ("yetan-story-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  // The temporary directory is the only root, so the game's real story file cannot be found by
  // accident.
  const ResourceRoots roots({root});

  std::string error;
  EXPECT_FALSE(load_story_data(roots, &error).has_value());
  // The message names the relative path first and then the root searched, so a wrong working
  // directory or install can be told from a bad file.
  EXPECT_EQ(error, "data/story.json: missing file (looked in " + root.string() + ")");

  // Only the root directory exists at this point, so the write has to create data/ itself. The
  // text also lacks the other required keys, yet the error below is about steps, which shows that
  // steps is checked before them.
  ASSERT_TRUE(write_file_atomic(root / "data/story.json", "{\"steps\": 3}"));
  EXPECT_FALSE(load_story_data(roots, &error).has_value());
  EXPECT_EQ(error, "data/story.json: steps: expected an array of step records");

  // Replaces the unusable file in place. The same roots object must now load it, so the earlier
  // failures may not be remembered.
  ASSERT_TRUE(write_file_atomic(root / "data/story.json", test::read_fixture("story/small_story.json")));
  const auto data = load_story_data(roots, &error);
  ASSERT_TRUE(data.has_value()) << error;
  EXPECT_EQ(data->steps.back().id, "P11");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace yt::game
