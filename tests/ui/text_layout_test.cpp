// Measuring and breaking Chinese and mixed text with the pixel font.
#include <gtest/gtest.h>

#include "engine/ui/font.h"
#include "engine/ui/line_break.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"
#include "tests/ui/ui_fixture.h"

namespace yt {
namespace {

// Lays out the text and returns its lines as UTF-8, so that expectations can be written as plain
// strings. The font is used without a check, so callers assert that it loaded first.
std::vector<std::string> lines_of(std::string_view text, float width, Autowrap mode, int size = 24) {
  auto font = test::pixel_font();
  // Line ranges count code points, not bytes, so the text is cut in UTF-32 and converted back
  // afterwards.
  const std::u32string t = utf8_to_u32(text);
  TextLayoutOptions o;
  o.size = size;
  o.wrap_width = width;
  o.autowrap = mode;
  std::vector<std::string> out;
  // The end is exclusive; an empty line has begin equal to end and gives an empty string.
  for (const auto& l : layout_text(t, *font, o).lines) out.push_back(u32_to_utf8(t.substr(l.begin, l.end - l.begin)));
  return out;
}

TEST(PixelFont, StrikeMetricsAndIntegerScale) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  EXPECT_EQ(font->base_size(), 12);
  EXPECT_EQ(font->line_height(12), 12);
  EXPECT_EQ(font->line_height(24), 24);
  EXPECT_EQ(font->line_height(36), 36);
  // Glyph metrics are in unscaled font pixels. The bitmap is 11 wide in a cell of 12, which leaves
  // a one pixel gap between neighbours.
  const Glyph& g = font->glyph(U'谁');
  EXPECT_EQ(g.advance, 12);
  EXPECT_EQ(g.width, 11);
  EXPECT_EQ(g.height, 11);
  // The advance of 12 times a scale of 4.
  EXPECT_EQ(font->advance(U'谁', 48), 48);
  EXPECT_EQ(font->scale_for(24), 2);
  EXPECT_EQ(font->scale_for(40), 3);  // a size off the grid draws at the nearest multiple
}

TEST(PixelFont, FallbackHoldsTheMarksThePixelFontLacks) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  for (char32_t c : {U'✓', U'♠', U'♥', U'♦', U'♣'}) {
    EXPECT_TRUE(font->has_glyph(c)) << static_cast<unsigned>(c);
    // Having a glyph is not enough, since one may exist and still hold no ink.
    EXPECT_FALSE(font->glyph(c).blank) << static_cast<unsigned>(c);
  }
}

TEST(TextMeasure, WidthIsTheSumOfScaledAdvances) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  EXPECT_EQ(text_width(U"谁都没说实话", *font, 24), 6 * 24);
  EXPECT_EQ(text_width(U"谁都没说实话", *font, 48), 6 * 48);
  const int latin = text_width(U"Esc", *font, 24);
  // Unscaled advances are summed and then doubled, 24 being twice the base size of 12.
  EXPECT_EQ(latin, (font->glyph(U'E').advance + font->glyph(U's').advance + font->glyph(U'c').advance) * 2);
  TextLayoutOptions o;
  o.size = 36;
  // Two lines of 36. The options leave the line spacing alone, so the default must add nothing.
  EXPECT_EQ(measure_text("夜谈\n现在 · 书房", *font, o).y, 72);
}

struct BreakCase {
  const char* text;
  // Has no effect with Autowrap::off, where the table passes 0.
  float width;
  Autowrap mode;
  std::vector<std::string> lines;
};

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksWhereChineseTypesettingAllows) {
  ASSERT_TRUE(test::pixel_font());
  const BreakCase& c = GetParam();
  // The whole list is compared, so a wrong break, an extra line and an untrimmed space all fail.
  EXPECT_EQ(lines_of(c.text, c.width, c.mode), c.lines) << c.text;
}

// At size 24 every ideograph is 24 pixels wide; 120 pixels hold five.
INSTANTIATE_TEST_SUITE_P(
    Table, LineBreaking,
    ::testing::Values(
        BreakCase{"谁都没说实话", 120, Autowrap::word_smart, {"谁都没说实", "话"}},
        BreakCase{"谁都没说实话", 0, Autowrap::off, {"谁都没说实话"}},
        // A comma must not start a line: the character before it moves down with it.
        BreakCase{"一二三四五，六七", 120, Autowrap::word_smart, {"一二三四", "五，六七"}},
        BreakCase{"一二三四五。", 120, Autowrap::word_smart, {"一二三四", "五。"}},
        BreakCase{"一二三四五！？", 120, Autowrap::word_smart, {"一二三四", "五！？"}},
        BreakCase{"一二三四五」", 120, Autowrap::arbitrary, {"一二三四", "五」"}},
        // An opening bracket must not end a line.
        BreakCase{"一二三四「五六」", 120, Autowrap::word_smart, {"一二三四", "「五六」"}},
        BreakCase{"一二三（四五）", 96, Autowrap::word, {"一二三", "（四五）"}},
        // Mandatory breaks.
        BreakCase{"夜谈\n书房", 400, Autowrap::word_smart, {"夜谈", "书房"}},
        BreakCase{"第一行\n\n第三行", 400, Autowrap::off, {"第一行", "", "第三行"}}));

TEST(LineBreaking, LatinWordsStayWholeAndSpacesAreTrimmed) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  const int word = text_width(U"hello", *font, 24);
  const int space = text_width(U" ", *font, 24);
  // Exactly two words and the space between them. The third word wraps, and the space before it
  // belongs to neither line.
  const auto lines = lines_of("hello hello hello", static_cast<float>(word * 2 + space), Autowrap::word);
  EXPECT_EQ(lines, (std::vector<std::string>{"hello hello", "hello"}));
}

TEST(LineBreaking, MixedLatinBreaksBetweenIdeographsAndWords) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  // "返回现实  Esc": the break comes after the spaces, never inside "Esc".
  const int head = text_width(U"返回现实", *font, 24);
  // The four ideographs take 96 pixels and the 10 to spare cannot hold "Esc". Both spaces vanish
  // at the break instead of starting the second line.
  const auto lines = lines_of("返回现实  Esc", static_cast<float>(head + 10), Autowrap::word_smart);
  EXPECT_EQ(lines, (std::vector<std::string>{"返回现实", "Esc"}));
}

TEST(LineBreaking, LongLatinWordBreaksOnlyInSmartMode) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  const char* text = "abcdefghijklmnopqrstuvwxyz";
  // Room for eight of the 26 letters, with no space to break at.
  const float w = static_cast<float>(text_width(U"abcdefgh", *font, 24));
  const auto word = lines_of(text, w, Autowrap::word);
  EXPECT_EQ(word.size(), 1u) << "word mode keeps an overlong word whole";
  const auto smart = lines_of(text, w, Autowrap::word_smart);
  ASSERT_GT(smart.size(), 1u);
  std::string joined;
  for (const auto& l : smart) {
    joined += l;
    EXPECT_LE(text_width(utf8_to_u32(l), *font, 24), w) << l;
  }
  // Breaking inside a word must neither drop nor repeat a letter, nor add a hyphen.
  EXPECT_EQ(joined, text);
}

TEST(LineBreaking, EveryLineFitsItsWidth) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  const char* text = "去客运码头顺着大路走，别走下坡那条。到了回我一下。右键拖动 / 方向键：转头　·　点击选择 / 空格确认";
  // The first three are not multiples of 24: 100 holds four ideographs, 150 six and 233 nine. 480
  // holds exactly twenty, which tests a line that fills its width to the pixel.
  for (float width : {100.0f, 150.0f, 233.0f, 480.0f}) {
    for (const auto& l : lines_of(text, width, Autowrap::word_smart)) {
      EXPECT_LE(text_width(utf8_to_u32(l), *font, 24), width) << l;
      const std::u32string u = utf8_to_u32(l);
      // An empty line has no first or last character to look at.
      if (!u.empty()) {
        EXPECT_FALSE(is_no_line_start(u.front())) << l;
        EXPECT_FALSE(is_no_line_end(u.back())) << l;
      }
    }
  }
}

TEST(LineBreaking, MaxLinesCutsTheLayout) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  TextLayoutOptions o;
  o.size = 24;
  o.autowrap = Autowrap::word_smart;
  // Two ideographs a line, so the eight would need four lines without the limit.
  o.wrap_width = 48;
  o.max_lines = 2;
  o.line_spacing = 8;
  const TextLayout l = layout_text(U"一二三四五六七八", *font, o);
  EXPECT_EQ(l.lines.size(), 2u);
  // The spacing of 8 counts once, between the two lines, and not after the last: 56.
  EXPECT_EQ(l.height(), 24 * 2 + 8);
}

TEST(Utf8, MalformedBytesBecomeReplacementMarks) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xff
  // escape.
  EXPECT_EQ(utf8_to_u32("a\xff" "b"), U"a\uFFFDb");
  // The first two bytes of a three byte character: one mark for each byte, not one for the pair.
  EXPECT_EQ(utf8_to_u32("\xe8\xb0"), U"\uFFFD\uFFFD");  // cut short
  EXPECT_EQ(u32_to_utf8(utf8_to_u32("谁都没说实话")), "谁都没说实话");
  // Counts code points: two ideographs and two letters make 4, though they take 8 bytes.
  EXPECT_EQ(utf8_length("夜谈ab"), 4u);
}

}  // namespace
}  // namespace yt

namespace yt {
namespace {

// Random mixes of ideographs, closing and opening punctuation, spaces, Latin and breaks:
// every layout keeps the text's order, never loses a visible character and stays in range.
TEST(LineBreaking, RandomTextsLayOutCompletelyAndInOrder) {
  auto font = test::pixel_font();
  ASSERT_TRUE(font);
  const std::u32string pool = U"谁都没说实话，。！？「」（）『』 abcXYZ-/\n　…—";
  // A fixed seed, so a failing round comes back on the next run.
  std::uint32_t seed = 12345;
  auto next = [&] {
    // Unsigned overflow wraps by definition, which the generator relies on. The low 8 bits are
    // shifted out because in this kind of generator they repeat after few steps.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 300; ++round) {
    std::u32string text;
    // From 0 to 59 characters, so empty texts are tried too.
    const size_t n = next() % 60;
    for (size_t i = 0; i < n; ++i) text.push_back(pool[next() % pool.size()]);
    TextLayoutOptions o;
    o.size = 24;
    // Relies on the modes having the values 0 to 3; adding or renumbering one means changing this
    // line.
    o.autowrap = static_cast<Autowrap>(next() % 4);
    // From 0 to 199, including widths too small for a single 24 pixel ideograph. The text must
    // come through complete even then.
    o.wrap_width = static_cast<float>(next() % 200);
    const TextLayout l = layout_text(text, *font, o);
    // One past the last character accounted for so far. Whatever lies between it and the next line
    // was left out by the layout.
    size_t cursor = 0;
    for (const TextLine& line : l.lines) {
      // Asserted rather than expected, because these positions index the text just below.
      ASSERT_LE(line.begin, line.end);
      ASSERT_LE(line.end, text.size());
      ASSERT_GE(line.begin, cursor) << "lines run forward";
      for (size_t k = cursor; k < line.begin; ++k) {
        EXPECT_TRUE(is_space(text[k]) || text[k] == U'\n') << "only spaces and breaks fall between lines";
      }
      cursor = line.end;
    }
    // The same check for the tail. If there are no lines at all, it covers the whole text.
    for (size_t k = cursor; k < text.size(); ++k) EXPECT_TRUE(is_space(text[k]) || text[k] == U'\n');
  }
}

}  // namespace
}  // namespace yt
