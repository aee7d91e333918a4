/*
 * Turns a label's text into an RGBA image in two stages: the rasteriser yields a coverage bitmap,
 * then each pixel takes the text colour, the outline colour or stays transparent. The outline size
 * is passed on as padding, so the outline has room at the edges of the image. Without a font or
 * text the result is an empty image.
 */
#include "game/world/pixel_glyphs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/hud/pixel_font.h"
#include "game/world/pixel_text_raster.h"

namespace yt::game {
namespace {

// Clamping comes first because a value such as 1.2 would become 306 and wrap in eight bits.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Image PixelGlyphSource::render_text(const TextImageRequest& request) {
  Image out;
  if (!font_ || request.text.empty()) return out;
  const int align = request.align == TextImageRequest::Align::left ? 0 : request.align == TextImageRequest::Align::right ? 2 : 1;
  TextRaster raster = raster_text(*font_, request.text, request.font_size, request.line_spacing, request.outline_size, align);
  out.width = raster.width;
  out.height = raster.height;
  const std::vector<std::uint8_t>& cover = raster.cover;
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  auto put = [&](size_t i, const Color& c) {
    out.rgba[i * 4] = channel(c.r);
    out.rgba[i * 4 + 1] = channel(c.g);
    out.rgba[i * 4 + 2] = channel(c.b);
    out.rgba[i * 4 + 3] = channel(c.a);
  };
  const int o = request.outline_size;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const size_t i = static_cast<size_t>(y) * out.width + x;
      if (cover[i]) {
        put(i, request.color);
        // Glyph pixels win, so the outline never paints over the text.
        continue;
      }
      if (o <= 0) continue;
      bool near = false;
      // The search covers a square: an outline of 1 tests the 3 by 3 block around the pixel,
      // diagonals included, and stops at the first hit.
      for (int dy = -o; dy <= o && !near; ++dy)
        for (int dx = -o; dx <= o && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < out.width && ny < out.height && cover[static_cast<size_t>(ny) * out.width + nx];
        }
      if (near) put(i, request.outline_color);
    }
  return out;
}

std::shared_ptr<GlyphSource> make_pixel_glyph_source() {
  auto font = PixelFont::get_font();
  if (!font) return nullptr;
  return std::make_shared<PixelGlyphSource>(std::move(font));
}

}  // namespace yt::game
