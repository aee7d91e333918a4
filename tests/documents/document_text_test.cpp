// Reading the documents' structure from their plain text: the forms each page expects, the
// story's own bodies, and bodies that do not match.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "game/documents/document_text.h"
#include "game/story/story_data.h"

namespace yt::game {
namespace {

// One body and the columns it should split into; the name becomes part of the test's name.
struct ColumnsCase {
  const char* name;
  std::string body;
  std::vector<std::string> columns;
};

class NewspaperColumns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(NewspaperColumns, SplitAfterTheFirstFullStop) { EXPECT_EQ(newspaper_columns(GetParam().body), GetParam().columns); }

// A full stop at the very end gives one column, not a second empty one. An empty body still gives
// one empty column, so there is a first column in all four cases. GoogleTest accepts only letters,
// digits and underscores in the generated names, and they must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Bodies, NewspaperColumns,
                         ::testing::Values(ColumnsCase{"NoFullStop", "没有句号的一段", {"没有句号的一段"}},
                                           ColumnsCase{"OnlyAtTheEnd", "只有一句。", {"只有一句。"}},
                                           ColumnsCase{"InTheMiddle", "第一句。第二句。第三句", {"第一句。", "第二句。第三句"}},
                                           ColumnsCase{"Empty", "", {""}}),
                         [](const auto& info) { return info.param.name; });

TEST(CaseFile, SectionsFollowTheirHeadingsAndTheIntroductionStaysOutside) {
  // Paragraphs are split at each pair of newlines, so the four newlines before the second heading
  // leave an empty paragraph between them. What comes before the first heading goes to the
  // introduction.
  const auto layout = parse_case_file("开头。\n\n监控截图\n\n一\n\n\n\n核查记录\n\n二");
  ASSERT_EQ(layout.introduction, std::vector<std::string>{"开头。"});
  ASSERT_EQ(layout.sections.size(), 2u);
  EXPECT_EQ(layout.sections[0].heading, "监控截图");
  // The empty paragraph between two blank lines is kept.
  EXPECT_EQ(layout.sections[0].paragraphs, (std::vector<std::string>{"一", ""}));
  EXPECT_EQ(layout.sections[1].paragraphs, std::vector<std::string>{"二"});
}

// A heading has to be the whole paragraph. Both paragraphs here begin with a heading's words but
// go on, so they stay in the introduction.
TEST(CaseFile, NoHeadingMeansNoSections) {
  const auto layout = parse_case_file("监控截图：不是单独一段\n\n核查记录 也不是");
  EXPECT_TRUE(layout.sections.empty());
  EXPECT_EQ(layout.introduction.size(), 2u);
}

TEST(CaseFile, StatusParagraphs) {
  // The status line is cut off the end and the newline before it goes too, while the newline
  // inside the message stays.
  const auto sent = split_status("21:25　郑绮发给苏晴\n“他吃了药。”\n状态：已送达");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->text, "21:25　郑绮发给苏晴\n“他吃了药。”");
  EXPECT_EQ(sent->status, "状态：已送达");
  EXPECT_FALSE(sent->failed);
  const auto lost = split_status("消息\n状态：发送失败（未送达）");
  ASSERT_TRUE(lost);
  EXPECT_TRUE(lost->failed);
  // Without a status line the result is empty, which is how a caller tells a plain paragraph from
  // a message.
  EXPECT_FALSE(split_status("没有状态的一段"));
}

TEST(PracticeRecord, SheetsRowsAndNames) {
  // Runs of spaces and tabs part the first two fields, and the third takes the rest of the line,
  // so the space in "✓ 对" survives. The heading line also has three fields but is not counted as a
  // row. The extra blank lines between the sheets do not make a third sheet.
  const auto sheets = parse_practice_record(
      "上纸\n猜牌   实际牌   结果\n♠5     ♠5      ✓ 对\n\n\n\n下纸\n猜牌 实际牌 结果\n♠5 ♠5 ✓ 对\n♥7\t♦7  × 错\n只有　两项");
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, "上纸");
  ASSERT_EQ(sheets[0].rows.size(), 1u);
  EXPECT_EQ(sheets[0].rows[0], (std::array<std::string, 3>{"♠5", "♠5", "✓ 对"}));
  EXPECT_EQ(sheets[1].name, "下纸");
  ASSERT_EQ(sheets[1].rows.size(), 2u);  // the line of two fields is ignored
  EXPECT_EQ(sheets[1].rows[1], (std::array<std::string, 3>{"♥7", "♦7", "× 错"}));
}

// A first line that is no known sheet name falls back to 上纸, and spaces around a known name are
// ignored. A block that yields no row gives no sheet, so plain prose, an empty body and a lone
// heading line all return an empty list.
TEST(PracticeRecord, SheetNamesAndBlocksWithoutRows) {
  EXPECT_EQ(parse_practice_record("猜牌 实际牌 结果\nA B C").at(0).name, "上纸");
  EXPECT_EQ(parse_practice_record("随便\nA B C").at(0).name, "上纸");
  EXPECT_EQ(parse_practice_record("  下纸  \nA B C").at(0).name, "下纸");
  EXPECT_TRUE(parse_practice_record("以前陪韩屿练猜牌时记的结果。").empty());
  EXPECT_TRUE(parse_practice_record("").empty());
  EXPECT_TRUE(parse_practice_record("下纸\n猜牌 实际牌 结果").empty());
}

TEST(PracticeRecord, TickedResults) {
  EXPECT_TRUE(is_ticked_result("✓ 对"));
  EXPECT_FALSE(is_ticked_result("× 错"));
  // The space after the tick goes with it, and a tick on its own leaves an empty string.
  EXPECT_EQ(without_tick("✓ 对"), "对");
  EXPECT_EQ(without_tick("✓"), "");
}

TEST(Chat, QuotedPassages) {
  // The empty pair before “四” adds no entry, so the list holds only passages with text.
  EXPECT_EQ(quoted_passages("a “一” b “二”“三” “”“四”"), (std::vector<std::string>{"一", "二", "三", "四"}));
  // An unclosed mark ends the search; a mark that opens again restarts there.
  EXPECT_EQ(quoted_passages("“未关 “关了” “没关"), std::vector<std::string>{"关了"});
  EXPECT_TRUE(quoted_passages("没有引号").empty());
}

// A whole call body and the one field looked up in it.
struct CallCase {
  const char* name;
  std::string body;
  std::string key;
  std::string value;
};

class CallFields : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallFields, ValueOfKey) {
  const auto fields = call_fields(GetParam().body);
  auto it = fields.find(GetParam().key);
  // Stops here when the key is missing, as reading through the end iterator below would be
  // undefined.
  ASSERT_NE(it, fields.end());
  EXPECT_EQ(it->second, GetParam().value);
}

// Only the full-width colon parts key from value, so the time 21:18 keeps its ordinary colon. A
// second full-width colon ends the value, and one closing full stop is dropped, not two. A key
// with nothing after it is still present, with an empty value.
INSTANTIATE_TEST_SUITE_P(
    Lines, CallFields,
    ::testing::Values(CallCase{"Plain", "状态：已接通", "状态", "已接通"},
                      CallCase{"FullStopRemovedOnce", "状态：已接通。。", "状态", "已接通。"},
                      CallCase{"NoFullStopUnchanged", "日期：8月17日 21:18", "日期", "8月17日 21:18"},
                      CallCase{"SecondColonEndsTheValue", "顺序：早于：八分钟", "顺序", "早于"},
                      CallCase{"LaterLineWins", "状态：未接\n状态：已接通", "状态", "已接通"},
                      CallCase{"EmptyValue", "对方联系人：", "对方联系人", ""}),
    [](const auto& info) { return info.param.name; });

TEST(CallFieldsLines, LinesWithoutColonGiveNothing) { EXPECT_TRUE(call_fields("没有冒号\n: 半角").empty()); }

// The story's own bodies have the forms their pages are built from.
class StoryBodies : public ::testing::Test {
 protected:
  // Loads the real story for each test. A fatal failure in SetUp makes GoogleTest skip the test's
  // body, so the story is not read when loading failed.
  void SetUp() override {
    std::string error;
    auto data = load_story_data(ResourceRoots::standard(), &error);
    ASSERT_TRUE(data) << error;
    story = std::move(*data);
  }
  // The reference points into the fixture's own story and lives as long as the fixture. An unknown
  // id throws from at().
  const std::string& body(const std::string& id) { return story.documents.at(id).body; }
  StoryData story;
};

// These counts tie the parsers to the text as written: an edit to a document that adds a heading,
// a status line or an instruction has to be matched here.
TEST_F(StoryBodies, EveryPageFindsItsStructure) {
  EXPECT_EQ(newspaper_columns(body("newspaper")).size(), 2u);
  const auto layout = parse_case_file(body("case"));
  // Has to stop the test on a wrong count, because the loop below reads the third section by
  // index.
  ASSERT_EQ(layout.sections.size(), 3u);
  EXPECT_EQ(layout.introduction.size(), 1u);
  int statuses = 0, failed = 0;
  for (const auto& p : layout.sections[2].paragraphs) {
    // The comma keeps both counts under the one condition, so a paragraph without a status adds to
    // neither.
    if (auto s = split_status(p)) ++statuses, failed += s->failed;
  }
  EXPECT_EQ(statuses, 2);
  EXPECT_EQ(failed, 1);
  int instructions = 0;
  for (const auto& p : split_paragraphs(body("medical"))) instructions += is_doctor_instruction(p);
  EXPECT_EQ(instructions, 2);
  EXPECT_GE(quoted_passages(body("chat")).size(), 4u);
  EXPECT_GT(split_paragraphs(body("chat")).size(), 3u);
  const auto call = call_fields(body("call"));
  for (const char* key : {"对方联系人", "状态", "通话时长", "拨出方", "日期", "顺序"}) EXPECT_TRUE(call.count(key)) << key;
}

TEST(PartSpokenOf, TheLongestSharedRunOfThreeOrMore) {
  const std::vector<std::string> chat = {"若衡是不是先过去了？票在他那儿。", "韩屿问，下坡那条近不近，能不能走。",
                                         "他吃了药，睡了。我们在旅店。", "去客运码头顺着大路走，别走下坡那条。"};
  struct Case {
    const char* line;
    int part;
  };
  // The first line shares the seven characters 是不是先过去了 with part 0. The third shares just 在旅店 with
  // part 2, exactly the least that counts. The fourth shares six characters with part 3 but only
  // the four of 下坡那条 with part 1, so the longer run decides.
  const Case cases[] = {
      {"九点十分，苏晴问我是不是先过去了。", 0},
      {"她还说，韩屿问下坡那条能不能走。", 1},  // "下坡那条" is in two; "能不能走。" only here
      {"那会儿，我们已经在旅店了。", 2},
      {"别走下坡那条，她写了。", 3},
      {"警察问什么，我就答什么。", -1},  // nothing shared
      {"到了。", -1},                      // two characters are not enough
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(part_spoken_of(c.line, chat), c.part) << c.line;
  EXPECT_EQ(part_spoken_of("我们在旅店", {}), -1);
}

}  // namespace
}  // namespace yt::game
