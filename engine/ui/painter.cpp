/*
 * Turns shapes and text given in a control's own coordinates into canvas list entries. Painter's
 * methods add origin_ and apply modulate_, while draw_glyph_run expects final positions and
 * colours and does neither. Painter::text and Painter::string place the text and call
 * draw_glyph_run once per layer, appending from back to front so that the main glyphs come last.
 */
#include "engine/ui/painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_run_cache.h"
#include "engine/ui/style_box.h"
#include "engine/ui/utf8.h"

namespace yt {

void draw_glyph_run(CanvasList& canvas, const Font& font, std::u32string_view text, glm::vec2 origin, int size,
                    const Color& color, long* visible) {
  if (color.a <= 0.0f) {
    // Invisible text still uses up its code points, so the caller's count comes out the same as if
    // it had been drawn.
    if (visible && *visible >= 0) *visible = std::max(0L, *visible - static_cast<long>(text.size()));
    return;
  }
  // A negative count means no limit and is left untouched; it must not reach the size_t cast. With
  // 3 allowed and a run of 5, the first 3 are drawn and the count drops to 0.
  if (visible && *visible >= 0) {
    const size_t shown = std::min(text.size(), static_cast<size_t>(*visible));
    text = text.substr(0, shown);
    *visible -= static_cast<long>(shown);
  }
  if (text.empty()) return;
  // The whole-number scale, the rounded pen and nearest filtering work together to keep glyph
  // texels on whole pixels; a fractional start would make the text uneven.
  const int scale = font.scale_for(size);
  const float fs = static_cast<float>(scale);
  float pen = std::round(origin.x);
  const float base = std::round(origin.y);
  GlyphRunCache& runs = font.runs();
  if (const GlyphRun* run = runs.find_or_add(font, text)) {
    if (run->empty()) return;
    // A run's top is added to the baseline, while a single glyph's top is subtracted below. At
    // scale 2 and baseline 100, a run top of -10 and a glyph top of 10 both start at y 80.
    const Rect2 dst(pen + static_cast<float>(run->left) * fs, base + static_cast<float>(run->top) * fs,
                    static_cast<float>(run->width) * fs, static_cast<float>(run->height) * fs);
    // The source rectangle is in atlas texels here, not the 0..1 range that Painter::texture
    // defaults to.
    const Rect2 uv(static_cast<float>(run->atlas_x), static_cast<float>(run->atlas_y), static_cast<float>(run->width),
                   static_cast<float>(run->height));
    canvas.texture_rect(dst, uv, CanvasTexture{0, &runs}, CanvasFilter::nearest, color, CanvasMode::coverage);
    return;
  }
  const CanvasTexture atlas{0, &font.atlas()};
  for (char32_t c : text) {
    const Glyph& g = font.glyph(c);
    if (!g.blank) {
      const Rect2 dst(pen + static_cast<float>(g.left) * fs, base - static_cast<float>(g.top) * fs,
                      static_cast<float>(g.width) * fs, static_cast<float>(g.height) * fs);
      const Rect2 uv(static_cast<float>(g.atlas_x), static_cast<float>(g.atlas_y), static_cast<float>(g.width),
                     static_cast<float>(g.height));
      canvas.texture_rect(dst, uv, atlas, CanvasFilter::nearest, color, CanvasMode::coverage);
    }
    // Blank glyphs such as spaces draw nothing but still move the pen.
    pen += static_cast<float>(g.advance) * fs;
  }
}

void Painter::rect(const Rect2& r, const Color& color, bool filled, float width) {
  const Rect2 g(r.position + origin_, r.size);
  if (filled) {
    canvas_.rect(g, tint(color));
  } else {
    canvas_.rect_outline(g, tint(color), width);
  }
}

void Painter::polygon(std::span<const glm::vec2> points, const Color& color) {
  std::vector<glm::vec2> p(points.begin(), points.end());
  for (auto& v : p) v += origin_;
  canvas_.polygon(p, tint(color));
}

void Painter::polygon(std::span<const glm::vec2> points, std::span<const Color> colors) {
  std::vector<glm::vec2> p(points.begin(), points.end());
  for (auto& v : p) v += origin_;
  std::vector<Color> c(colors.begin(), colors.end());
  for (auto& v : c) v = tint(v);
  canvas_.polygon(p, c);
}

void Painter::polyline(std::span<const glm::vec2> points, const Color& color, float width, bool) {
  std::vector<glm::vec2> p(points.begin(), points.end());
  for (auto& v : p) v += origin_;
  canvas_.polyline(p, tint(color), width);
}

void Painter::line(glm::vec2 a, glm::vec2 b, const Color& color, float width) {
  const glm::vec2 pts[2] = {a, b};
  polyline(pts, color, width);
}

void Painter::texture(const Texture2D& tex, const Rect2& r, const Color& color, const Rect2& uv) {
  canvas_.texture_rect(Rect2(r.position + origin_, r.size), uv, tex, filter_, tint(color));
}

void Painter::texture_id(unsigned tex, const Rect2& r, const Color& color, const Rect2& uv, bool srgb) {
  // A raw GL texture goes in by its number with a null pointer; the text atlases do the reverse,
  // with 0 and a pointer.
  canvas_.texture_rect(Rect2(r.position + origin_, r.size), uv, CanvasTexture{tex, nullptr}, filter_, tint(color),
                       srgb ? CanvasMode::srgb_texture : CanvasMode::texture);
}

void Painter::style_box(const StyleBox& box, const Rect2& r) {
  // The box has its own colours, so the modulation is handed over for it to apply instead of being
  // multiplied in here.
  box.draw(canvas_, Rect2(r.position + origin_, r.size), modulate_);
}

// Draws only the shadow and the text: the style's outline fields have no effect here, unlike in
// text().
void Painter::string(const Font& font, glm::vec2 baseline, std::string_view utf8, const TextStyle& style) {
  const std::u32string text = utf8_to_u32(utf8);
  const glm::vec2 o = baseline + origin_;
  if (style.shadow_color.a > 0) draw_glyph_run(canvas_, font, text, o + style.shadow_offset, style.size, tint(style.shadow_color));
  draw_glyph_run(canvas_, font, text, o, style.size, tint(style.color));
}

void Painter::text(const Font& font, std::u32string_view text, const TextLayout& layout, const Rect2& box, HAlign h,
                   VAlign v, const TextStyle& style, long visible) {
  const float total = static_cast<float>(layout.height());
  float y = box.top();
  // Rounding down keeps lines on whole pixels when the box does: a text 45 high in a box of 100
  // starts 27 down. The fill alignments match no case and act as top and left.
  if (v == VAlign::center) y = box.top() + std::floor((box.size.y - total) * 0.5f);
  if (v == VAlign::bottom) y = box.bottom() - total;
  const int ascent = font.ascent(style.size);
  const Color main = tint(style.color);
  const Color shadow = tint(style.shadow_color);
  const Color outline = tint(style.outline_color);
  // Visible characters count code points of the whole text, breaks and trimmed spaces too.
  for (const TextLine& line : layout.lines) {
    float x = box.left();
    if (h == HAlign::center) x = box.left() + std::floor((box.size.x - static_cast<float>(line.width)) * 0.5f);
    if (h == HAlign::right) x = box.right() - static_cast<float>(line.width);
    long budget = visible;
    if (visible >= 0) {
      // Each line's share is counted from its start in the whole text. With 12 visible and lines
      // beginning at 0, 8 and 15, the second line gets 4 and the third ends the loop, as later
      // lines begin further on still.
      budget = visible - static_cast<long>(line.begin);
      if (budget <= 0) break;
    }
    const std::u32string_view run = text.substr(line.begin, line.end - line.begin);
    const glm::vec2 pen = origin_ + glm::vec2(x, y + static_cast<float>(ascent));
    if (style.outline_size > 0 && outline.a > 0) {
      const float o = static_cast<float>(style.outline_size);
      // The outline is eight copies of the run, shifted by outline_size in each direction around
      // the centre, which the main text fills later.
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          // Every layer gets a fresh copy because draw_glyph_run reduces the count. With a shared
          // one, the first outline copy could use it up and leave nothing for the text itself.
          long b = budget;
          draw_glyph_run(canvas_, font, run, pen + glm::vec2(dx * o, dy * o), style.size, outline, visible >= 0 ? &b : nullptr);
        }
      }
    }
    if (style.shadow_color.a > 0) {
      long b = budget;
      draw_glyph_run(canvas_, font, run, pen + style.shadow_offset, style.size, shadow, visible >= 0 ? &b : nullptr);
    }
    long b = budget;
    draw_glyph_run(canvas_, font, run, pen, style.size, main, visible >= 0 ? &b : nullptr);
    y += static_cast<float>(layout.line_height + layout.line_spacing);
  }
}

}  // namespace yt
