#pragma once
// Text rasterised into an RGBA image with the pixel font (for text shown in the 3D world):
// the same glyphs, line breaks and integer scaling as the interface, without GL.
#include <string_view>

#include "engine/math/color.h"
#include "engine/render/image.h"
#include "engine/ui/painter.h"

namespace yt {

class Font;

struct TextImageOptions {
  int size = 24;
  Color color{1, 1, 1, 1};
  int outline_size = 0;  // pixels of outline around every glyph, at the drawn size
  Color outline_color{0, 0, 0, 1};
  int line_spacing = 0;
  HAlign alignment = HAlign::left;  // of lines within the widest one
  float wrap_width = 0;             // > 0: wrap at this many pixels (word_smart)
};

// An image just large enough for the text and its outline; empty for an empty text.
Image rasterize_text(const Font& font, std::string_view utf8, const TextImageOptions& options);

}  // namespace yt
