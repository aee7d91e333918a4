/*
 * Measures, wraps and draws a label's text. TextBlock keeps the text as UTF-8 and as code points
 * beside a single cached layout, and the label's measuring, line counting and drawing all go
 * through that cache. Label reads the font and size from the theme on each request, so a theme
 * change shows up as a different cache key and needs no separate invalidation.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace yt {

namespace {
constexpr const char* kLabel[] = {"Label", "Control"};

// Decides whether the cached layout still fits. An option that affects layout_text must be
// compared here, or a stale layout would be returned.
bool same(const TextLayoutOptions& a, const TextLayoutOptions& b) {
  return a.size == b.size && a.wrap_width == b.wrap_width && a.autowrap == b.autowrap &&
         a.line_spacing == b.line_spacing && a.max_lines == b.max_lines;
}
}  // namespace

bool TextBlock::set_text(std::string_view utf8) {
  if (utf8 == utf8_) return false;
  utf8_ = std::string(utf8);
  text_ = utf8_to_u32(utf8);
  valid_ = false;
  return true;
}

// The returned reference points at the single cache slot, so its contents change at the next call
// with another font, text or option. Fonts are compared by address.
const TextLayout& TextBlock::layout(const Font& font, const TextLayoutOptions& options) const {
  TextLayoutOptions key = options;
  // The width means nothing without wrapping, so it is taken out of the key: a label resized from
  // 200 to 300 keeps its layout.
  if (key.autowrap == Autowrap::off) key.wrap_width = 0;
  if (!valid_ || cached_font_ != &font || !same(cached_options_, key)) {
    cached_ = layout_text(text_, font, key);
    cached_font_ = &font;
    cached_options_ = key;
    valid_ = true;
  }
  return cached_;
}

Label::Label(std::string name, std::string_view text) : Control(std::move(name)) {
  mouse_filter = MouseFilter::ignore;
  block_.set_text(text);
}

std::span<const char* const> Label::theme_class_types() const { return kLabel; }

TextLayoutOptions Label::options(float width) const {
  TextLayoutOptions o;
  o.size = get_theme_font_size("font_size");
  o.autowrap = autowrap_mode;
  // Margins wider than the label make the width negative, for example 10 - 16 = -6. It is held at
  // 1 because 0 is the value TextBlock::layout uses for no wrapping.
  o.wrap_width = std::max(1.0f, width);
  o.line_spacing = get_theme_constant("line_spacing");
  o.max_lines = max_lines_visible;
  return o;
}

TextStyle Label::text_style() const {
  TextStyle s;
  s.size = get_theme_font_size("font_size");
  s.color = get_theme_color("font_color");
  s.shadow_color = get_theme_color("font_shadow_color");
  s.shadow_offset = {static_cast<float>(get_theme_constant("shadow_offset_x")),
                     static_cast<float>(get_theme_constant("shadow_offset_y"))};
  s.outline_size = get_theme_constant("outline_size");
  s.outline_color = get_theme_color("font_outline_color");
  return s;
}

TextLayout Label::current_layout() const {
  auto font = get_theme_font("font");
  if (!font) return {};
  float width = size().x;
  if (auto s = get_theme_stylebox("normal")) width -= s->minimum_size().x;
  return block_.layout(*font, options(width));
}

int Label::line_count() const { return static_cast<int>(current_layout().lines.size()); }

// These are public fields set without a call, so the hash has to carry their changes, while
// set_text reports a new text itself. Alignment and visible_characters are left out because the
// minimum size does not depend on them.
void Label::hash_minimum_size_inputs(FrameHash& h) const {
  h.add(static_cast<int>(autowrap_mode));
  h.add(clip_text);
  h.add(max_lines_visible);
}

glm::vec2 Label::get_minimum_size() const {
  glm::vec2 m(0.0f);
  auto font = get_theme_font("font");
  auto style = get_theme_stylebox("normal");
  remember_minimum_style(style);
  const glm::vec2 margins = style ? style->minimum_size() : glm::vec2(0.0f);
  if (font) {
    float width = size().x - margins.x;
    const TextLayout& l = block_.layout(*font, options(width));
    const int size_px = get_theme_font_size("font_size");
    const float one_line = static_cast<float>(font->line_height(size_px));
    // An empty label keeps the height of one line, so a row does not jump when text arrives.
    m.y = block_.codepoints().empty() ? one_line : static_cast<float>(l.height());
    // Text that can wrap or be cut asks for no width of its own. A text 120 wide with margins of 8
    // in total needs 128 normally, but 8 when wrapped or clipped.
    m.x = (autowrap_mode != Autowrap::off || clip_text) ? 0.0f : static_cast<float>(l.width);
  }
  return m + margins;
}

namespace {
// Where the lines of `l` stand inside `box`, as Painter::text places them.
Rect2 text_bounds(const TextLayout& l, const Rect2& box, HAlign h, VAlign v) {
  const float total = static_cast<float>(l.height());
  float top = box.top();
  if (v == VAlign::center) top = box.top() + std::floor((box.size.y - total) * 0.5f);
  if (v == VAlign::bottom) top = box.bottom() - total;
  // The edges start inside out so that the first line sets both. With no lines, or only lines of
  // no width, right never passes left and the result is empty.
  float left = box.right(), right = box.left();
  for (const TextLine& line : l.lines) {
    float x = box.left();
    if (h == HAlign::center) x = box.left() + std::floor((box.size.x - static_cast<float>(line.width)) * 0.5f);
    if (h == HAlign::right) x = box.right() - static_cast<float>(line.width);
    left = std::min(left, x);
    right = std::max(right, x + static_cast<float>(line.width));
  }
  return right > left ? Rect2(left, top, right - left, total) : Rect2();
}
}  // namespace

void Label::draw(Painter& p) {
  auto font = get_theme_font("font");
  Rect2 box(0, 0, size().x, size().y);
  auto style = get_theme_stylebox("normal");
  if (style) {
    const Rect2 content = style->content_rect(box);
    if (!style_hugs_text) {
      p.style_box(*style, box);
    } else if (font && !block_.codepoints().empty()) {
      // The bounds cover the whole layout whatever visible_characters says, so the plate keeps its
      // size while the text is being revealed.
      const Rect2 text = text_bounds(block_.layout(*font, options(content.size.x)), content, horizontal_alignment,
                                     vertical_alignment);
      if (text.has_area())
        p.style_box(*style, Rect2(text.left() - style->content_margin(side_left), text.top() - style->content_margin(side_top),
                                  text.size.x + style->minimum_size().x, text.size.y + style->minimum_size().y));
    }
    box = content;
  }
  if (!font || block_.codepoints().empty() || visible_characters == 0) return;
  const TextLayout& l = block_.layout(*font, options(box.size.x));
  // The clip belongs to the shared canvas: it is narrowed within the outer one, in canvas
  // coordinates, and put back afterwards so that later drawing is not cut to this label.
  const std::optional<Rect2> outer = p.canvas().clip();
  if (clip_text) {
    const Rect2 mine(p.origin(), size());
    p.canvas().set_clip(outer ? outer->intersection(mine) : mine);
  }
  p.text(*font, block_.codepoints(), l, box, horizontal_alignment, vertical_alignment, text_style(),
         visible_characters);
  if (clip_text) p.canvas().set_clip(outer);
}

}  // namespace yt
