#pragma once
// Coverage bitmaps of text in the pixel font (kept apart from the 3D label types so that it
// needs only the font).
#include <cstdint>
#include <string_view>
#include <vector>

namespace yt {
class Font;
}

namespace yt::game {

struct TextRaster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> cover;  // 255 where a glyph pixel lies
};

// Lines split at '\n'; align 0 left, 1 centre, 2 right; `pad` pixels of air on every side.
TextRaster raster_text(const Font& font, std::string_view text, int font_size, int line_spacing, int pad, int align);

}  // namespace yt::game
