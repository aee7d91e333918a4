/*
 * Turns bracket markup into plain text plus colour and bold spans, then lays out and paints that
 * text as a themed control. set_text stores the parse in rich_ and passes its plain text to
 * block_, so spans, laid-out lines and visible_characters all count the same code points.
 * get_minimum_size and draw both ask layout for the lines, wrapped to the width inside the style
 * box margins. draw then cuts every line by the spans and paints the pieces.
 */
#include "engine/ui/rich_text_label.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/painter.h"
#include "engine/ui/utf8.h"

namespace yt {

namespace {
constexpr const char* kRich[] = {"RichTextLabel", "Control"};

// Names match exactly, in lower case. Anything else goes to Color::parse_hex, and an empty result
// makes the parser keep the tag as text.
std::optional<Color> named_color(std::string_view v) {
  if (v == "white") return Color(1, 1, 1, 1);
  if (v == "black") return Color(0, 0, 0, 1);
  if (v == "red") return Color(1, 0, 0, 1);
  if (v == "green") return Color(0, 1, 0, 1);
  if (v == "gray" || v == "grey") return Color(0.75f, 0.75f, 0.75f, 1);
  return Color::parse_hex(v);
}
}  // namespace

RichText parse_rich_text(std::string_view markup) {
  RichText out;
  const std::u32string src = utf8_to_u32(markup);
  std::vector<Color> colors;  // open colour tags
  int bold = 0;
  // Starts a span at the current end of the plain text, using the innermost open colour. A
  // previous span that began at the same place holds no text, so it is overwritten:
  // "[b][color=red]x" ends up with one bold red span instead of two empty ones and a third.
  auto open_span = [&] {
    RichSpan s;
    s.begin = out.plain.size();
    s.has_color = !colors.empty();
    if (s.has_color) s.color = colors.back();
    s.bold = bold > 0;
    if (!out.spans.empty() && out.spans.back().begin == s.begin) {
      out.spans.back() = s;
    } else {
      if (!out.spans.empty()) out.spans.back().end = s.begin;
      out.spans.push_back(s);
    }
  };
  // Makes spans non-empty from the start, which the final spans.back() relies on; empty markup
  // yields one span 0..0.
  open_span();
  size_t i = 0;
  while (i < src.size()) {
    if (src[i] == U'[') {
      const size_t close = src.find(U']', i);
      if (close != std::u32string::npos) {
        const std::string tag = u32_to_utf8(src.substr(i + 1, close - i - 1));
        bool known = true;
        if (tag == "b") {
          ++bold;
        } else if (tag == "/b") {
          // Stopping at zero keeps a stray [/b] from cancelling a later [b]. Counting lets nested
          // pairs work: in "[b][b]x[/b]y" the y is still bold.
          bold = std::max(0, bold - 1);
        } else if (tag.rfind("color=", 0) == 0) {
          if (auto c = named_color(tag.substr(6))) colors.push_back(*c); else known = false;
        } else if (tag == "/color") {
          if (!colors.empty()) colors.pop_back();
        } else {
          known = false;
        }
        if (known) {
          open_span();
          i = close + 1;
          continue;
        }
      }
    }
    // An unrecognised tag or unclosed bracket emits just this one character and scanning resumes
    // right after it, so "[x[b]y" gives "[xy" with a bold y.
    out.plain.push_back(src[i]);
    ++i;
  }
  // open_span closes a span when the next one starts, so the last one has to be closed here.
  out.spans.back().end = out.plain.size();
  return out;
}

RichTextLabel::RichTextLabel(std::string name, std::string_view markup) : Control(std::move(name)) {
  mouse_filter = MouseFilter::pass;
  set_text(markup);
}

std::span<const char* const> RichTextLabel::theme_class_types() const { return kRich; }

void RichTextLabel::set_text(std::string_view markup) {
  // bbcode_enabled is read below this check, so set it before passing in new markup; the same
  // markup again returns here.
  if (markup == markup_ && !block_.text().empty()) return;
  markup_ = std::string(markup);
  if (bbcode_enabled) {
    rich_ = parse_rich_text(markup);
  } else {
    // One uncoloured span over the whole text lets draw treat both modes alike.
    rich_ = RichText{utf8_to_u32(markup), {RichSpan{0, utf8_length(markup), false, Color(), false}}};
  }
  // rich_ is already replaced at this point, so new colours reach draw even when block_ reports
  // false and no size update is requested.
  if (block_.set_text(u32_to_utf8(rich_.plain))) update_minimum_size();
}

std::string RichTextLabel::parsed_text() const { return u32_to_utf8(rich_.plain); }

const TextLayout& RichTextLabel::layout(float width) const {
  // The return type is a reference, so the case without a font needs an object that outlives the
  // call.
  static const TextLayout empty;
  auto font = get_theme_font("normal_font");
  if (!font) return empty;
  TextLayoutOptions o;
  o.size = get_theme_font_size("normal_font_size");
  o.autowrap = autowrap_mode;
  // A control narrower than its margins would give a zero or negative wrap width.
  o.wrap_width = std::max(1.0f, width);
  o.line_spacing = get_theme_constant("line_separation");
  return block_.layout(*font, o);
}

glm::vec2 RichTextLabel::get_minimum_size() const {
  auto style = get_theme_stylebox("normal");
  remember_minimum_style(style);
  const glm::vec2 margins = style ? style->minimum_size() : glm::vec2(0.0f);
  if (!fit_content) return margins;
  // The wrapped height depends on the width the control has now. Width is reported only with
  // wrapping off, since wrapped text adapts to what it gets.
  const TextLayout& l = layout(size().x - margins.x);
  return margins + glm::vec2(autowrap_mode == Autowrap::off ? static_cast<float>(l.width) : 0.0f,
                             static_cast<float>(l.height()));
}

void RichTextLabel::draw(Painter& p) {
  Rect2 box(0, 0, size().x, size().y);
  if (auto style = get_theme_stylebox("normal")) {
    p.style_box(*style, box);
    box = style->content_rect(box);
  }
  auto font = get_theme_font("normal_font");
  // The box is painted before this return, so an empty label still shows its background.
  if (!font || rich_.plain.empty()) return;
  const TextLayout& l = layout(box.size.x);
  const int size_px = get_theme_font_size("normal_font_size");
  const Color base = get_theme_color("default_color");
  const Color bold = get_theme_color("font_bold_color");
  const float scale = static_cast<float>(font->scale_for(size_px));
  const float ascent = static_cast<float>(font->ascent(size_px));
  float y = box.top();
  for (const TextLine& line : l.lines) {
    float x = box.left();
    if (horizontal_alignment == HAlign::center) x += std::floor((box.size.x - static_cast<float>(line.width)) * 0.5f);
    if (horizontal_alignment == HAlign::right) x += box.size.x - static_cast<float>(line.width);
    // Draw the line in pieces of one colour each.
    for (const RichSpan& s : rich_.spans) {
      const size_t b = std::max(s.begin, line.begin), e = std::min(s.end, line.end);
      if (b >= e) continue;
      float pen = x;
      // Adds up the advances of the line's earlier characters so that this piece starts where the
      // one before it ended.
      for (size_t k = line.begin; k < b; ++k) pen += static_cast<float>(font->glyph(rich_.plain[k]).advance) * scale;
      long budget = -1;
      if (visible_characters >= 0) {
        // Characters still allowed from b onward: a limit of 7 with b=5 leaves 2. A budget of -1
        // means no limit and is passed as a null pointer.
        budget = visible_characters - static_cast<long>(b);
        if (budget <= 0) continue;
      }
      // An explicit colour wins over the bold colour, so bold text inside a colour tag looks the
      // same as its surroundings.
      const Color c = s.has_color ? s.color : (s.bold ? bold : base);
      const Color tinted(c.r * p.modulate().r, c.g * p.modulate().g, c.b * p.modulate().b, c.a * p.modulate().a);
      draw_glyph_run(p.canvas(), *font, std::u32string_view(rich_.plain).substr(b, e - b),
                     p.origin() + glm::vec2(pen, y + ascent), size_px, tinted, budget >= 0 ? &budget : nullptr);
    }
    y += static_cast<float>(l.line_height + l.line_spacing);
  }
}

}  // namespace yt
