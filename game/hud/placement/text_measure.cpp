/*
 * Measures text through the engine's layout functions, as a single unwrapped line or as a block
 * with smart word wrapping. Without a font both sizes are zero.
 */
#include "game/hud/placement/text_measure.h"

#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"

namespace yt::game {

float FontTextMeasure::line_width(std::string_view text, int size) const {
  if (!font_) return 0.0f;
  return static_cast<float>(text_width(utf8_to_u32(text), *font_, size));
}

float FontTextMeasure::wrapped_height(std::string_view text, float width, int size) const {
  if (!font_) return 0.0f;
  TextLayoutOptions o;
  o.size = size;
  o.wrap_width = width;
  o.autowrap = Autowrap::word_smart;
  return measure_text(text, *font_, o).y;
}

}  // namespace yt::game
