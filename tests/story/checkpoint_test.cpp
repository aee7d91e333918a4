// The checkpoint record: what is saved, in which order, what a restore accepts, and that no
// file content, however broken, crashes the reader or half-applies a record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>

#include "engine/core/resources.h"
#include "game/story/checkpoint.h"
#include "game/story/story_state.h"
#include "tests/story/story_fixture.h"

namespace yt::game {
namespace {

using nlohmann::json;
using test::small_story;
using test::state_at;

// The keys come back in insertion order because ordered_json keeps it; a plain json object would
// hand them out sorted, and an order check on it would prove nothing.
std::vector<std::string> keys_of(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// A state with something of everything: evidence, documents, flags, intros, case read early.
StoryState played_state(const std::shared_ptr<const StoryData>& data) {
  // Restoring needs a state to restore into; the record below then replaces its contents at the
  // same step, P09.
  StoryState s = state_at(data, "P09");
  auto record = test::checkpoint_at(data->index_of("P09"));
  // P09 is left out of this evidence on purpose: the reading done after the restore has to add it,
  // so the finished state mixes restored and freshly earned evidence.
  record["evidence"] = {{"P01", true}, {"P05A", true}};
  record["documents_seen"] = {{"photo", true}};
  record["flags"] = {{"papers_spread", true}, {"zheng_arrived", true}};
  EXPECT_TRUE(s.restore_checkpoint(record));
  // The case is read while the story still stands at P09, and that is what sets case_read_early.
  // Each document is closed again, so the state ends with nothing open.
  s.open_document("case");
  s.close_document("case");
  s.open_document("chat");
  s.close_document("chat");
  s.mark_memory_intro_seen("P01");
  // This key is not a step id; it shows up in the saved record as "watch", beside the step id P01.
  s.mark_memory_intro_seen(kWatchIntroKey);
  return s;
}

// Pins both the contents and the key order of the in-memory record. ElementsAre fails on a
// missing, extra or moved key, so a field added to the checkpoint has to be added here too.
TEST(MakeCheckpoint, HoldsTheRecordInItsOrder) {
  auto data = small_story();
  const StoryState s = played_state(data);
  const auto record = s.make_checkpoint();
  EXPECT_THAT(keys_of(record), testing::ElementsAre("version", "step_index", "evidence", "documents_seen",
                                                    "response_ready", "flags", "case_read_early",
                                                    "memory_intros_seen"));
  EXPECT_EQ(record["version"], 1);
  EXPECT_EQ(record["step_index"], data->index_of("P09"));
  // Comparing two ordered_json objects also compares the order of their members. The evidence must
  // therefore list P01, P05A, P09 in that order.
  EXPECT_EQ(record["evidence"], (nlohmann::ordered_json{{"P01", true}, {"P05A", true}, {"P09", true}}));
  // photo was restored first, and case and chat were opened later, yet the expected order is
  // alphabetical: the record does not follow reading order.
  EXPECT_EQ(record["documents_seen"], (nlohmann::ordered_json{{"case", true}, {"chat", true}, {"photo", true}}));
  EXPECT_EQ(record["response_ready"], true);
  // Flags that are false are written out as well, so the record names the same four flags whatever
  // has happened in the story. Their order is fixed and not alphabetical.
  EXPECT_EQ(record["flags"], (nlohmann::ordered_json{{"papers_spread", true},
                                                      {"mu_beside", false},
                                                      {"zheng_arrived", true},
                                                      {"meal_finished", false}}));
  EXPECT_EQ(record["case_read_early"], true);
  EXPECT_EQ(record["memory_intros_seen"], (nlohmann::ordered_json{{"P01", true}, {"watch", true}}));
}

// The record has no field for the scene or the open document, so a restore lands in S00 with
// nothing open wherever the player was when it was made. Progress such as response_ready still
// carries over.
TEST(MakeCheckpoint, StandsInTheStudyWithNothingOpen) {
  auto data = small_story();
  StoryState s = state_at(data, "P05A");
  s.select_object("paper");
  s.select_object("watch");
  StoryState resumed(data);
  ASSERT_TRUE(resumed.restore_checkpoint(s.make_checkpoint()));
  EXPECT_EQ(resumed.current_scene(), "S00");
  EXPECT_TRUE(resumed.response_ready());

  // The second restore goes into the same resumed object, so it must also overwrite what the first
  // one left there, moving it from P05A back to P01.
  StoryState reading = state_at(data, "P01");
  reading.open_document("photo");
  ASSERT_TRUE(resumed.restore_checkpoint(reading.make_checkpoint()));
  EXPECT_EQ(resumed.open_document_id(), "");
}

// The target starts out dirty, inside the memory that the cup opens at P01, so the restore has to
// clear old state as well as fill in the new.
TEST(RestoreCheckpoint, RoundTripRestoresEveryField) {
  auto data = small_story();
  const StoryState s = played_state(data);
  StoryState other = state_at(data, "P01");
  other.select_object("cup");
  ASSERT_TRUE(other.restore_checkpoint(s.make_checkpoint()));
  // Equal records cover just the saved fields. The memory stack is not among them, so it needs its
  // own check below.
  EXPECT_EQ(other.make_checkpoint(), s.make_checkpoint());
  EXPECT_TRUE(other.memory_stack().empty());
  EXPECT_TRUE(other.case_read_early());
  EXPECT_TRUE(other.memory_intro_seen("watch"));
}

// Whether the story has ended is not a field of the record, so restore_checkpoint must reset it
// itself. Without that, a restored game would stand at P11 and still count as ended.
TEST(RestoreCheckpoint, ClearsTheEnding) {
  auto data = small_story();
  StoryState s = state_at(data, "P11");
  // Taken before the call is read, so the record describes P11 as still open; reading the call is
  // what lets advance() reach the ending.
  const auto before_ending = s.make_checkpoint();
  s.open_document("call");
  s.close_document("call");
  ASSERT_EQ(s.advance().kind, EffectKind::ending);
  ASSERT_TRUE(s.restore_checkpoint(before_ending));
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.current_step_id(), "P11");
}

// What the file may hold and whether a restore takes it.
struct AcceptCase {
  // Becomes the suffix of the generated test name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // Must be well-formed JSON, because the test body parses it with json::parse, which throws on a
  // syntax error. Broken text belongs in the corruption tests further down.
  const char* record;  // JSON text
  bool accepted;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages;
// without it the struct would appear as raw bytes.
inline void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

class CheckpointAcceptance : public testing::TestWithParam<AcceptCase> {};

// Each row goes through both ways in, the parsed record through restore_checkpoint and the raw
// text through the probe, and the two must give the same verdict.
TEST_P(CheckpointAcceptance, AcceptsOrRefusesWithoutChange) {
  const AcceptCase& c = GetParam();
  auto data = small_story();
  StoryState s = played_state(data);
  // Leaves the photo open. The open document is not part of the record, so a refused restore that
  // closed it would slip past the comparison of records and is checked separately.
  s.select_object("photo");
  const auto before = s.make_checkpoint();
  const json record = json::parse(c.record);
  EXPECT_EQ(s.restore_checkpoint(record), c.accepted);
  EXPECT_EQ(probe_checkpoint_text(c.record, data).has_value(), c.accepted) << "the probe agrees";
  if (!c.accepted) {
    EXPECT_EQ(s.make_checkpoint(), before);
    EXPECT_EQ(s.open_document_id(), "photo");
  }
}

// The three objects a record cannot do without. Adjacent string literals are joined, so the
// Minimal row reads {"version": 1, "step_index": 0, "evidence": {}, "documents_seen": {}, "flags":
// {}}.
#define BASE R"("evidence": {}, "documents_seen": {}, "flags": {})"
// The rows sit on the edges of what is accepted. The small story has twelve steps, so index 11
// passes and 12 does not. A float counts when it is whole: 3.0 passes, 2.5 does not.
// 18446744073709551615 is the largest unsigned 64-bit value and would become -1 if squeezed into a
// signed one, so the range has to be checked before any narrowing. Evidence, documents_seen and
// flags must be present and be objects, while memory_intros_seen may be missing or even a number.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckpointAcceptance,
    testing::Values(
        AcceptCase{"Minimal", R"({"version": 1, "step_index": 0, )" BASE "}", true},
        AcceptCase{"FractionalForms", R"({"version": 1.0, "step_index": 3.0, )" BASE "}", true},
        AcceptCase{"LastStep", R"({"version": 1, "step_index": 11, )" BASE "}", true},
        AcceptCase{"ExtraKeysIgnored", R"({"version": 1, "step_index": 2, "zoom": [1, {"a": null}], )" BASE "}", true},
        AcceptCase{"IntrosNotAnObject", R"({"version": 1, "step_index": 2, "memory_intros_seen": 5, )" BASE "}", true},
        AcceptCase{"Version2", R"({"version": 2, "step_index": 0, )" BASE "}", false},
        AcceptCase{"VersionZero", R"({"version": 0, "step_index": 0, )" BASE "}", false},
        AcceptCase{"VersionText", R"({"version": "1", "step_index": 0, )" BASE "}", false},
        AcceptCase{"VersionTrue", R"({"version": true, "step_index": 0, )" BASE "}", false},
        AcceptCase{"VersionAlmostOne", R"({"version": 1.0000001, "step_index": 0, )" BASE "}", false},
        AcceptCase{"VersionMissing", R"({"step_index": 0, )" BASE "}", false},
        AcceptCase{"VersionHuge", R"({"version": 1e308, "step_index": 0, )" BASE "}", false},
        AcceptCase{"IndexMissing", R"({"version": 1, )" BASE "}", false},
        AcceptCase{"IndexNegative", R"({"version": 1, "step_index": -1, )" BASE "}", false},
        AcceptCase{"IndexPastTheSteps", R"({"version": 1, "step_index": 12, )" BASE "}", false},
        AcceptCase{"IndexHuge", R"({"version": 1, "step_index": 18446744073709551615, )" BASE "}", false},
        AcceptCase{"IndexHugeFloat", R"({"version": 1, "step_index": 1e300, )" BASE "}", false},
        AcceptCase{"IndexHugeNegative", R"({"version": 1, "step_index": -9223372036854775808, )" BASE "}", false},
        AcceptCase{"IndexFraction", R"({"version": 1, "step_index": 2.5, )" BASE "}", false},
        AcceptCase{"IndexText", R"({"version": 1, "step_index": "2", )" BASE "}", false},
        AcceptCase{"IndexNull", R"({"version": 1, "step_index": null, )" BASE "}", false},
        AcceptCase{"FlagsNotObject", R"({"version": 1, "step_index": 0, "evidence": {}, "documents_seen": {}, "flags": []})", false},
        AcceptCase{"FlagsMissing", R"({"version": 1, "step_index": 0, "evidence": {}, "documents_seen": {}})", false},
        AcceptCase{"EvidenceNotObject", R"({"version": 1, "step_index": 0, "evidence": ["P01"], "documents_seen": {}, "flags": {}})", false},
        AcceptCase{"DocumentsMissing", R"({"version": 1, "step_index": 0, "evidence": {}, "flags": {}})", false},
        AcceptCase{"DocumentsText", R"({"version": 1, "step_index": 0, "evidence": {}, "documents_seen": "photo", "flags": {}})", false},
        AcceptCase{"RootArray", R"([1, 0, {}, {}, {}])", false},
        AcceptCase{"RootNumber", "1", false},
        AcceptCase{"RootNull", "null", false}),
    [](const testing::TestParamInfo<AcceptCase>& info) { return std::string(info.param.name); });
#undef BASE

TEST(RestoreCheckpoint, ReadsValuesAsBooleansAndIgnoresUnknownFlags) {
  auto data = small_story();
  StoryState s(data);
  const json record = json::parse(R"({
    "version": 1, "step_index": 4,
    "flags": {"mu_beside": true, "meal_finished": "yes", "zheng_arrived": 1, "sleeping": true},
    "evidence": {"P01": true, "P02": false, "P03": {"x": 1}},
    "documents_seen": {"photo": true, "case": false},
    "response_ready": "true",
    "case_read_early": 1,
    "memory_intros_seen": {"P01": true, "watch": false}
  })");
  ASSERT_TRUE(s.restore_checkpoint(record));
  // In order: papers_spread is absent and so false, mu_beside is true, zheng_arrived was the
  // number 1 and counts as true, and meal_finished was the text "yes" and counts as false.
  EXPECT_EQ(s.flags(), (StoryFlags{false, true, true, false}));
  // P02 is marked false and P03 holds an object; neither counts as found. An id is kept when its
  // value reads as true, not merely because the key is there.
  EXPECT_THAT(s.evidence(), testing::ElementsAre("P01"));
  EXPECT_THAT(s.documents_seen(), testing::ElementsAre("photo"));
  // The text "true" is not a boolean true, while the number 1 given for case_read_early is.
  EXPECT_FALSE(s.response_ready());
  EXPECT_TRUE(s.case_read_early());
  EXPECT_THAT(s.memory_intros_seen(), testing::ElementsAre("P01"));
  EXPECT_FALSE(s.make_checkpoint()["flags"].contains("sleeping"));

  // A case marked false was not read: entering P10 from this state finds nothing by itself.
  auto at_p09 = s.make_checkpoint();
  at_p09["step_index"] = data->index_of("P09");
  // Marks P09 as answered so that advance() can leave it. case_read_early is still true in this
  // record, but documents_seen lacks the case, and the flag alone must not complete P10.
  at_p09["response_ready"] = true;
  ASSERT_TRUE(s.restore_checkpoint(at_p09));
  s.advance();
  EXPECT_FALSE(s.response_ready());
}

TEST(CheckpointFile, IsCompactWithSortedKeysAndProbesBack) {
  auto data = small_story();
  const auto record = played_state(data).make_checkpoint();
  const std::string text = checkpoint_file_text(record);
  EXPECT_EQ(text.find(' '), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // rfind with position 0 can match just at the start of the text, so this is a starts-with check.
  EXPECT_EQ(text.rfind(R"({"case_read_early":true,"documents_seen":{)", 0), 0u) << text;
  EXPECT_LT(text.find("\"flags\""), text.find("\"memory_intros_seen\""));
  EXPECT_LT(text.find("\"response_ready\""), text.find("\"step_index\""));
  EXPECT_LT(text.find("\"step_index\""), text.find("\"version\""));
  const auto probed = probe_checkpoint_text(text, data);
  ASSERT_TRUE(probed.has_value());
  // The file's keys are sorted but the record's are not, and the comparison respects order. The
  // probe must therefore rebuild the record in make_checkpoint's order rather than return the
  // parsed JSON.
  EXPECT_EQ(*probed, record);
}

// The probe returns a normalised record: 2.0 becomes the integer 2, a flag of 1 becomes true, and
// the unknown flag and the extra field are dropped.
TEST(CheckpointFile, ProbeKeepsTheRecordAsItWillBeApplied) {
  auto data = small_story();
  const auto probed = probe_checkpoint_text(
      R"({"version": 1.0, "step_index": 2.0, "flags": {"mu_beside": 1, "x": true}, "evidence": {"P01": true},
          "documents_seen": {}, "extra": [[[]]]})",
      data);
  ASSERT_TRUE(probed.has_value());
  EXPECT_FALSE(probed->contains("extra"));
  // The type is checked on its own because JSON numbers compare by value, so 2.0 would pass the
  // equality check on the next line too.
  EXPECT_TRUE((*probed)["step_index"].is_number_integer());
  EXPECT_EQ((*probed)["step_index"], 2);
  EXPECT_EQ((*probed)["flags"]["mu_beside"], true);
  EXPECT_FALSE((*probed)["flags"].contains("x"));
}

TEST(CheckpointFile, ProbeOfAFile) {
  auto data = small_story();
  // The process id keeps test processes running side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("yetan-checkpoint-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto path = dir / "checkpoint.json";
  EXPECT_FALSE(probe_checkpoint_file(path, data).has_value()) << "missing file";
  const auto record = played_state(data).make_checkpoint();
  // Nothing has created the folder since remove_all, so write_file_atomic has to make the parent
  // directory itself.
  ASSERT_TRUE(write_file_atomic(path, checkpoint_file_text(record)));
  const auto probed = probe_checkpoint_file(path, data);
  ASSERT_TRUE(probed.has_value());
  EXPECT_EQ(*probed, record);
  EXPECT_FALSE(probe_checkpoint_file(dir, data).has_value()) << "a folder is not a checkpoint";
  std::filesystem::remove_all(dir);
}

// The live state has moved on since the stored record was made. Only memory_intros_seen may be
// taken from it; the rest must stay as stored, including response_ready, which is still false
// there.
TEST(CheckpointFile, IntroUpdateReplacesOnlyTheIntros) {
  auto data = small_story();
  StoryState s = state_at(data, "P04");
  const auto stored = s.make_checkpoint();
  s.select_object("cards");
  s.mark_memory_intro_seen("P04");
  const auto written = checkpoint_with_memory_intros(stored, s);
  auto expected = stored;
  // Assigning to an existing key keeps its place, so the comparison also requires the intros to be
  // replaced in place and not appended at the end.
  expected["memory_intros_seen"] = {{"P04", true}};
  EXPECT_EQ(written, expected) << "the evidence found in the memory waits for the next save in the study";
  EXPECT_EQ(written["response_ready"], false);
}

TEST(CheckpointFile, IntroUpdateWithoutAStoredRecordStillResumes) {
  auto data = small_story();
  StoryState s = state_at(data, "P01");
  s.select_object("cup");
  s.mark_memory_intro_seen("P01");
  // A null value, an empty object and a record of a refused version: none could be restored as it
  // stands, so the update has to build a usable record instead of adding the intros to it.
  for (const auto& stored : {nlohmann::ordered_json(), nlohmann::ordered_json::object(),
                             nlohmann::ordered_json{{"version", 2}}}) {
    const auto written = checkpoint_with_memory_intros(stored, s);
    StoryState resumed(data);
    EXPECT_TRUE(resumed.restore_checkpoint(written)) << stored.dump();
    EXPECT_TRUE(resumed.memory_intro_seen("P01"));
  }
}

// Every way a file can be broken: cut short at every byte, junk, wrong types in every field.
TEST(CheckpointCorruption, TruncatedAtEveryByteIsRefusedCleanly) {
  auto data = small_story();
  const std::string text = checkpoint_file_text(played_state(data).make_checkpoint());
  // Starts at the empty text and stops one byte short of the whole. The closing brace is the last
  // byte, so each of these prefixes is an unclosed object; the check after the loop shows that the
  // full text does pass.
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    EXPECT_FALSE(probe_checkpoint_text(text.substr(0, cut), data).has_value()) << "cut at " << cut;
  }
  EXPECT_TRUE(probe_checkpoint_text(text, data).has_value());
}

TEST(CheckpointCorruption, JunkIsRefused) {
  auto data = small_story();
  // Besides plain syntax errors, the list holds a complete record with one brace too many, 10000
  // nested brackets, closed and unclosed, that would strain a recursive reader, a flag name that
  // is not valid UTF-8, and a lone surrogate escape. The string with a zero byte needs its
  // explicit length, since it would otherwise end at that byte and repeat the empty case.
  const std::string junk[] = {"",
                              "\xEF\xBB\xBF",
                              std::string("\x00\x01\x02", 3),
                              "{",
                              "}",
                              "{\"version\":1,",
                              "checkpoint",
                              "{\"version\":1,\"step_index\":0,\"flags\":{},\"evidence\":{},\"documents_seen\":{}}}",
                              "{\"version\":1,\"version\":2}",
                              std::string(10000, '['),
                              std::string(10000, '[') + std::string(10000, ']'),
                              "{\"version\":1,\"step_index\":0,\"evidence\":{},\"documents_seen\":{},\"flags\":{\"\xff\":true}}",
                              "\"\\ud800\""};
  for (const std::string& text : junk) {
    // Shows at most 40 bytes, with unprintable ones escaped, so that a failure on the
    // 10000-bracket inputs stays readable.
    EXPECT_FALSE(probe_checkpoint_text(text, data).has_value()) << testing::PrintToString(text.substr(0, 40));
  }
}

// Puts each wrong value into each field of a valid record in turn. Some pairs are acceptable, such
// as step_index 0 or response_ready true, so the verdict itself is not fixed; what must hold is
// that a record is applied whole or not at all.
TEST(CheckpointCorruption, WrongTypesInEveryFieldNeverCrashOrHalfApply) {
  auto data = small_story();
  const json valid = json::parse(checkpoint_file_text(played_state(data).make_checkpoint()));
  const json wrong_values[] = {nullptr,
                               true,
                               false,
                               -1,
                               0,
                               1,
                               2.5,
                               1e308,
                               -1e308,
                               std::numeric_limits<std::uint64_t>::max(),
                               std::numeric_limits<std::int64_t>::min(),
                               "text",
                               "",
                               json::array(),
                               json::array({1, "a", nullptr}),
                               json::object(),
                               json::parse(R"({"a": {"b": {"c": [1, [2, [3]]]}}})"),
                               json::binary({1, 2, 3})};
  for (const auto& [key, original] : valid.items()) {
    for (const json& value : wrong_values) {
      json record = valid;
      record[key] = value;
      StoryState s = state_at(data, "P01");
      // Enters the memory S01, which the record does not store. A refused record must leave the
      // state in that scene, and an accepted one must bring it back to S00.
      s.select_object("cup");
      const auto before = s.make_checkpoint();
      const bool accepted = s.restore_checkpoint(record);
      if (accepted) {
        EXPECT_EQ(s.current_scene(), "S00") << key << " = " << value.dump();
        // An accepted odd value must not leave a state whose own checkpoint would then be refused.
        StoryState again(data);
        EXPECT_TRUE(again.restore_checkpoint(s.make_checkpoint())) << key << " = " << value.dump();
      } else {
        EXPECT_EQ(s.make_checkpoint(), before) << key << " = " << value.dump();
        EXPECT_EQ(s.current_scene(), "S01");
      }
    }
  }
}

// With no steps even index 0 is out of range. The accessors must cope with that too:
// current_step() gives an empty step instead of reading past the list, and the actions answer with
// plain feedback.
TEST(CheckpointCorruption, EmptyStoryRefusesEveryIndex) {
  StoryState s(std::make_shared<const StoryData>());
  EXPECT_FALSE(s.restore_checkpoint(test::checkpoint_at(0)));
  EXPECT_TRUE(s.current_step().empty());
  EXPECT_EQ(s.advance().kind, EffectKind::feedback);
  EXPECT_EQ(s.select_object("cup").kind, EffectKind::feedback);
}

}  // namespace
}  // namespace yt::game
