#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"
#include "engine/ui/line_break.h"
#include "engine/ui/utf8.h"

namespace yt {

int text_width(std::u32string_view text, const Font& font, int size) {
  int w = 0;
  for (char32_t c : text) {
    if (c == U'\n') break;
    w += font.glyph(c).advance;
  }
  return w * font.scale_for(size);
}

namespace {

// Breaks one paragraph (no '\n' inside) [begin, end) into lines appended to `out`.
void wrap_paragraph(std::u32string_view text, size_t begin, size_t end, const Font& font, int scale,
                    int wrap, Autowrap mode, std::vector<TextLine>& out) {
  auto push = [&](size_t b, size_t e) {
    while (e > b && is_space(text[e - 1])) --e;  // spaces at a line's end take no room
    int w = 0;
    for (size_t k = b; k < e; ++k) w += font.glyph(text[k]).advance;
    out.push_back({b, e, w * scale});
  };
  if (mode == Autowrap::off || wrap <= 0) {
    push(begin, end);
    return;
  }
  const int wrap_strike = std::max(1, wrap / scale);  // widths are whole multiples of the scale
  size_t line_start = begin;
  size_t last_break = std::string::npos;  // where the next line would start
  int width = 0;                           // width of [line_start, i) at strike size
  int width_at_break = 0;                  // width of [line_start, last_break)
  for (size_t i = begin; i < end; ++i) {
    const char32_t c = text[i];
    if (i > line_start) {
      const char32_t prev = text[i - 1];
      const bool opportunity =
          mode == Autowrap::arbitrary
              ? !is_space(c) && !is_no_line_start(c) && !is_no_line_end(prev)
              : can_break_between(prev, c);
      if (opportunity) {
        last_break = i;
        width_at_break = width;
      }
    }
    const int adv = font.glyph(c).advance;
    // Spaces may hang past the edge: they are trimmed from the line's end.
    while (!is_space(c) && i > line_start && width + adv > wrap_strike) {
      if (last_break != std::string::npos && last_break > line_start) {
        push(line_start, last_break);
        width -= width_at_break;
        line_start = last_break;
      } else if (mode != Autowrap::word) {
        push(line_start, i);  // no opportunity on the line: cut the overlong word here
        width = 0;
        line_start = i;
      } else {
        break;  // word mode keeps an overlong word whole
      }
      last_break = std::string::npos;
    }
    width += adv;
  }
  push(line_start, end);
}

}  // namespace

TextLayout layout_text(std::u32string_view text, const Font& font, const TextLayoutOptions& options) {
  TextLayout layout;
  const int scale = font.scale_for(options.size);
  layout.line_height = font.line_height(options.size);
  layout.line_spacing = options.line_spacing;
  const int wrap = options.autowrap == Autowrap::off ? 0 : static_cast<int>(options.wrap_width);
  size_t begin = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == U'\n') {
      wrap_paragraph(text, begin, i, font, scale, std::max(wrap, options.autowrap == Autowrap::off ? 0 : 1),
                     options.autowrap, layout.lines);
      begin = i + 1;
      if (options.max_lines >= 0 && static_cast<int>(layout.lines.size()) >= options.max_lines) break;
    }
  }
  if (options.max_lines >= 0 && static_cast<int>(layout.lines.size()) > options.max_lines) {
    layout.lines.resize(static_cast<size_t>(options.max_lines));
  }
  for (const auto& l : layout.lines) layout.width = std::max(layout.width, l.width);
  return layout;
}

glm::vec2 measure_text(std::string_view utf8, const Font& font, const TextLayoutOptions& options) {
  const std::u32string text = utf8_to_u32(utf8);
  return layout_text(text, font, options).size();
}

}  // namespace yt
