#pragma once
// The game's one pixel font, a 12-pixel bitmap song drawn only at whole multiples of 12.
#include <memory>

namespace yt {
class Font;
}

namespace yt::game {

struct PixelFont {
  static constexpr const char* kPath = "assets/ui_fonts_v1/fonts/fusion-pixel-12px-proportional-zh_hans.otf";
  static constexpr const char* kFallbackPath = "assets/ui_fonts_v1/checkmark";
  // 12 times the larger of 2 and n/12 rounded up: 12..24 -> 24, 25..36 -> 36, 37..48 -> 48.
  static int size_for(int requested);
  // The shared font, loaded on first use and kept for the life of the process; null (after one
  // error line) when the font file is missing.
  static std::shared_ptr<Font> get_font();
};

}  // namespace yt::game
