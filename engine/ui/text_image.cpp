/*
 * Turns a UTF-8 string into an RGBA image on the CPU. The text is decoded and laid out in lines,
 * and the layout plus the outline padding sets the image size. Glyph pixels are then stamped into
 * a one-byte-per-pixel mask, and a second pass colours the image from that mask. The mask has to
 * be complete before colouring starts, because an outline pixel depends on ink that may come from
 * a neighbouring glyph or line.
 */
#include "engine/ui/text_image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"

namespace yt {

namespace {
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Image rasterize_text(const Font& font, std::string_view utf8, const TextImageOptions& o) {
  Image img;
  const std::u32string text = utf8_to_u32(utf8);
  TextLayoutOptions lo;
  lo.size = o.size;
  lo.line_spacing = o.line_spacing;
  lo.autowrap = o.wrap_width > 0 ? Autowrap::word_smart : Autowrap::off;
  lo.wrap_width = o.wrap_width;
  const TextLayout layout = layout_text(text, font, lo);
  // Text made of spaces alone also ends here: trimming leaves its lines with width 0.
  if (layout.width <= 0 || layout.lines.empty()) return img;
  const int scale = font.scale_for(o.size);
  const int pad = std::max(0, o.outline_size);
  img.width = layout.width + 2 * pad;
  img.height = layout.height() + 2 * pad;
  // Coverage first (text and outline masks), then colour.
  std::vector<std::uint8_t> ink(static_cast<size_t>(img.width) * img.height, 0);
  const int ascent = font.ascent(o.size);
  int y = pad;
  for (const TextLine& line : layout.lines) {
    int x = pad;
    // Integer division keeps the line on whole pixels: a 95-pixel line in a 100-pixel layout moves
    // right by 2.
    if (o.alignment == HAlign::center) x += (layout.width - line.width) / 2;
    if (o.alignment == HAlign::right) x += layout.width - line.width;
    for (size_t k = line.begin; k < line.end; ++k) {
      const Glyph& g = font.glyph(text[k]);
      if (!g.blank) {
        const int gx = x + g.left * scale, gy = y + ascent - g.top * scale;
        for (int row = 0; row < g.height; ++row) {
          for (int col = 0; col < g.width; ++col) {
            if (font.atlas().at(g.atlas_x + col, g.atlas_y + row) < 128) continue;
            for (int sy = 0; sy < scale; ++sy) {
              for (int sx = 0; sx < scale; ++sx) {
                const int px = gx + col * scale + sx, py = gy + row * scale + sy;
                // A glyph may reach beyond its advance or line box; what falls outside the image
                // is dropped rather than written out of bounds.
                if (px >= 0 && py >= 0 && px < img.width && py < img.height) ink[static_cast<size_t>(py) * img.width + px] = 1;
              }
            }
          }
        }
      }
      x += g.advance * scale;
    }
    y += layout.line_height + layout.line_spacing;
  }
  img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  auto put = [&](size_t i, const Color& c) {
    img.rgba[i * 4 + 0] = byte(c.r);
    img.rgba[i * 4 + 1] = byte(c.g);
    img.rgba[i * 4 + 2] = byte(c.b);
    img.rgba[i * 4 + 3] = byte(c.a);
  };
  const int r = o.outline_size;
  for (int py = 0; py < img.height; ++py) {
    for (int px = 0; px < img.width; ++px) {
      const size_t i = static_cast<size_t>(py) * img.width + px;
      if (ink[i]) {
        put(i, o.color);
        continue;
      }
      if (r <= 0) continue;
      bool near = false;  // a square outline: hard pixel edges like the glyphs
      // An outline of 2 searches the 5x5 square around the pixel and stops at the first ink found.
      for (int dy = -r; dy <= r && !near; ++dy) {
        for (int dx = -r; dx <= r && !near; ++dx) {
          const int qx = px + dx, qy = py + dy;
          near = qx >= 0 && qy >= 0 && qx < img.width && qy < img.height && ink[static_cast<size_t>(qy) * img.width + qx];
        }
      }
      if (near) put(i, o.outline_color);
    }
  }
  return img;
}

}  // namespace yt
