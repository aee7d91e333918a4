/*
 * Paints a square icon in layers, each written over the last: a rim, the ground inside it, then
 * one character blended on top. The buffer starts fully transparent, and whatever no layer touches
 * stays so. A missing font or an empty glyph ends the work early with the layers painted so far.
 */
#include "game/hud/window_icon.h"

#include <algorithm>

#include "engine/platform/app.h"
#include "engine/ui/font.h"
#include "engine/ui/text_image.h"
#include "game/hud/hud_styles.h"
#include "game/hud/pixel_font.h"

namespace yt::game {

namespace {

const Color kIconGround = Color::hex("17202a");  // the study's night
const Color kIconRim = Color::hex("2c3a46");

// Covers x0 to x1 and y0 to y1 with the end values excluded, clipped to the image. Pixels are
// overwritten as opaque, not blended, and colour components must lie between 0 and 1 to fit a
// byte.
void fill(Image& image, int x0, int y0, int x1, int y1, const Color& c) {
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
      std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      p[0] = static_cast<std::uint8_t>(c.r * 255.0f + 0.5f);
      p[1] = static_cast<std::uint8_t>(c.g * 255.0f + 0.5f);
      p[2] = static_cast<std::uint8_t>(c.b * 255.0f + 0.5f);
      p[3] = 255;
    }
  }
}

}  // namespace

Image window_icon(const Font* font, int size) {
  const int s = size;
  Image icon;
  icon.width = icon.height = s;
  icon.rgba.assign(static_cast<size_t>(s) * s * 4, 0);
  // A square of the night with a one-pixel-art rim, its corners cut like the interface's panels.
  const int r = std::max(1, s / 32);
  // Two crossing rectangles leave an r by r transparent notch at each corner; at size 64, r is 2.
  fill(icon, r, 0, s - r, s, kIconRim);
  fill(icon, 0, r, s, s - r, kIconRim);
  fill(icon, 2 * r, r, s - 2 * r, s - r, kIconGround);
  fill(icon, r, 2 * r, s - r, s - 2 * r, kIconGround);
  if (!font) return icon;
  TextImageOptions options;
  options.size = 12 * std::max(1, s / 16);  // whole multiples of the 12-pixel strike: crisp pixels
  options.color = hud_colors::kCream;
  const Image glyph = rasterize_text(*font, "夜", options);
  if (glyph.empty()) return icon;
  // Centred on its drawn pixels, not on its advance box.
  int left = glyph.width, top = glyph.height, right = -1, bottom = -1;
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      if (glyph.alpha_at(x, y) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // right is still -1 when no pixel had any alpha, so there is nothing to centre.
  if (right < 0) return icon;
  // Subtracting left cancels the glyph's own blank margin. With 64 pixels and ink in columns 3 to
  // 44, ox is 11 - 3 = 8, so the ink lands in columns 11 to 52.
  const int ox = (s - (right - left + 1)) / 2 - left;
  const int oy = (s - (bottom - top + 1)) / 2 - top;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const int tx = x + ox, ty = y + oy;
      if (tx < 0 || ty < 0 || tx >= s || ty >= s) continue;
      const std::uint8_t* g = &glyph.rgba[(static_cast<size_t>(y) * glyph.width + x) * 4];
      std::uint8_t* p = &icon.rgba[(static_cast<size_t>(ty) * s + tx) * 4];
      const int a = g[3];
      // Adding 127 rounds the integer division to nearest. Only colour is blended; the icon's
      // alpha stays as the fills left it.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((g[c] * a + p[c] * (255 - a) + 127) / 255);
    }
  }
  return icon;
}

void apply_window_icon(App& app) {
  const auto font = PixelFont::get_font();
  const Image icon = window_icon(font.get());
  app.set_icon(icon.width, icon.height, icon.rgba);
}

}  // namespace yt::game
