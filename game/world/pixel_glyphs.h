#pragma once
// Text images for the world's 3D labels drawn with the game's pixel font: crisp glyphs at a
// whole multiple of the 12-pixel strike, lines centred, an optional outline around them.
// The controller gives one to the world: room.set_glyph_source(make_pixel_glyph_source()).
#include <memory>

#include "engine/scene/sprite3d.h"

namespace yt {
class Font;
}

namespace yt::game {

class PixelGlyphSource : public GlyphSource {
 public:
  explicit PixelGlyphSource(std::shared_ptr<Font> font) : font_(std::move(font)) {}
  Image render_text(const TextImageRequest& request) override;

 private:
  std::shared_ptr<Font> font_;
};

// The pixel font's glyph source; null when the font could not be loaded (labels stay blank).
std::shared_ptr<GlyphSource> make_pixel_glyph_source();

}  // namespace yt::game
