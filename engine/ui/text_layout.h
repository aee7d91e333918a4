#pragma once
// Laying a text out in lines at a font size: measuring, wrapping by words or by characters,
// Chinese line-breaking rules, mandatory breaks at '\n', a line limit.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace yt {

class Font;

enum class Autowrap {
  off,        // one line per '\n'
  arbitrary,  // break between any two characters (punctuation rules still hold where they can)
  word,       // break only at break opportunities; an overlong word runs past the edge
  word_smart  // break at opportunities; an overlong word is broken between its characters
};

struct TextLine {
  size_t begin = 0;  // code point range [begin, end) of the text, without trailing spaces
  size_t end = 0;
  int width = 0;     // pixels at the laid-out size
};

struct TextLayout {
  std::vector<TextLine> lines;
  int width = 0;        // widest line
  int line_height = 0;  // pixels per line, without spacing
  int line_spacing = 0;
  int height() const {
    const int n = static_cast<int>(lines.size());
    return n == 0 ? 0 : n * line_height + (n - 1) * line_spacing;
  }
  glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height())}; }
};

struct TextLayoutOptions {
  int size = 24;
  float wrap_width = 0;  // only used when autowrap is not off
  Autowrap autowrap = Autowrap::off;
  int line_spacing = 0;
  int max_lines = -1;  // -1: all lines
};

TextLayout layout_text(std::u32string_view text, const Font& font, const TextLayoutOptions& options);
// Width of the text on one line (up to its first '\n').
int text_width(std::u32string_view text, const Font& font, int size);
// Size of a UTF-8 text, laid out with the options.
glm::vec2 measure_text(std::string_view utf8, const Font& font, const TextLayoutOptions& options);

}  // namespace yt
