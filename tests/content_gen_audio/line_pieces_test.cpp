// Cutting lines into caption pieces: the pieces the voice tool speaks one by one.
#include "tools/voices/line_pieces.h"

#include <gtest/gtest.h>

#include <numeric>

namespace yt::voices {
namespace {

struct SplitCase {
  const char* text;
  std::vector<std::string> pieces;
};

class SplitLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLine, GivesThePiecesInSpeakingOrder) {
  EXPECT_EQ(split_line(GetParam().text), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLine,
    ::testing::Values(
        SplitCase{"杯子借我一下。我那只有个缺口。", {"杯子借我一下。", "我那只有个缺口。"}},
        SplitCase{"那天晚上的事，每个人都只说了一半。", {"那天晚上的事，", "每个人都只说了一半。"}},
        // A leading ellipsis belongs to the first sentence.
        SplitCase{"……你又走神了。", {"……你又走神了。"}},
        // An ellipsis inside a sentence closes a piece, the second dot joins the first.
        SplitCase{"我……不知道。", {"我……", "不知道。"}},
        // A closing quotation mark after the full stop stays with its sentence, at the end of
        // the line and inside it.
        SplitCase{"她说：“走吧。”", {"她说：“走吧。”"}},
        SplitCase{"她说：“走吧。”然后走了。", {"她说：“走吧。”", "然后走了。"}},
        SplitCase{"“好。”“走。”", {"“好。”", "“走。”"}},
        SplitCase{"没有标点", {"没有标点"}},
        SplitCase{"问？答！停；", {"问？", "答！", "停；"}},
        SplitCase{"", {}},
        SplitCase{"……", {"……"}},
        SplitCase{"ABC 123", {"ABC 123"}}));

TEST(SplitLine, PiecesJoinBackToTheLine) {
  for (const char* text : {"。。，，", "……我……", "”开头的引号。", "a，b。c", "末尾有空格。 ", "\xff\xfe坏字节。好"}) {
    const auto pieces = split_line(text);
    EXPECT_EQ(std::accumulate(pieces.begin(), pieces.end(), std::string()), text) << text;
  }
}

TEST(Utf8Characters, CountsCodePointsAndKeepsBadBytesAlone) {
  EXPECT_EQ(utf8_characters("谁都a").size(), 3u);
  EXPECT_EQ(utf8_characters("\xe8\xb0").size(), 2u);  // a cut-off character: two stray bytes
}

}  // namespace
}  // namespace yt::voices
