/*
 * Lays text out line by line and writes each glyph's atlas pixels, enlarged by a whole factor,
 * into one coverage bitmap. A first pass measures every line, because the bitmap's size and the
 * alignment both depend on the widest one. The second pass moves a pen along each baseline and
 * fills the blocks.
 */
#include "game/world/pixel_text_raster.h"

#include <algorithm>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace yt::game {

TextRaster raster_text(const Font& font, std::string_view text, int font_size, int line_spacing, int pad, int align) {
  TextRaster out;
  const int scale = font.scale_for(font_size);
  std::vector<std::u32string> lines;
  std::u32string all = utf8_to_u32(text);
  size_t start = 0;
  // The loop runs one step past the end so that the last line is stored too; "a\n" gives "a" and
  // an empty line.
  for (size_t i = 0; i <= all.size(); ++i)
    if (i == all.size() || all[i] == U'\n') {
      lines.push_back(all.substr(start, i - start));
      start = i + 1;
    }
  const int line_h = font.line_height(font_size) + line_spacing;
  std::vector<int> widths;
  int max_w = 0;
  for (const auto& line : lines) {
    int w = 0;
    for (char32_t c : line) w += font.advance(c, font_size);
    widths.push_back(w);
    max_w = std::max(max_w, w);
  }
  pad = std::max(0, pad);
  out.width = std::max(1, max_w + 2 * pad);
  out.height = std::max(1, line_h * static_cast<int>(lines.size()) + 2 * pad);
  out.cover.assign(static_cast<size_t>(out.width) * out.height, 0);
  const GlyphAtlas& atlas = font.atlas();
  for (size_t li = 0; li < lines.size(); ++li) {
    int pen = pad;
    // With a widest line of 20 and this one at 12, centring shifts the pen by 4 and right
    // alignment by 8.
    if (align == 1) pen += (max_w - widths[li]) / 2;
    if (align == 2) pen += max_w - widths[li];
    const int baseline = pad + static_cast<int>(li) * line_h + font.ascent(font_size);
    for (char32_t c : lines[li]) {
      const Glyph& g = font.glyph(c);
      if (!g.blank)
        for (int gy = 0; gy < g.height; ++gy)
          for (int gx = 0; gx < g.width; ++gx) {
            if (!atlas.at(g.atlas_x + gx, g.atlas_y + gy)) continue;
            for (int sy = 0; sy < scale; ++sy)
              for (int sx = 0; sx < scale; ++sx) {
                const int x = pen + (g.left + gx) * scale + sx;
                // Rows count down from the glyph's top above the baseline: top 9 at scale 2 starts
                // 18 pixels above it.
                const int y = baseline + (gy - g.top) * scale + sy;
                if (x >= 0 && y >= 0 && x < out.width && y < out.height) out.cover[static_cast<size_t>(y) * out.width + x] = 255;
              }
          }
      pen += g.advance * scale;
    }
  }
  return out;
}

}  // namespace yt::game
