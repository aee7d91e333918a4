/*
 * Rounds text sizes to what the bitmap font can be drawn at and loads that font once for all
 * users.
 */
#include "game/hud/pixel_font.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/ui/font.h"

namespace yt::game {

int PixelFont::size_for(int requested) {
  // Integer rounding up: 25 gives 36 / 12 = 3 steps, hence size 36.
  const int steps = requested <= 0 ? 0 : (requested + 11) / 12;
  return 12 * std::max(2, steps);
}

std::shared_ptr<Font> PixelFont::get_font() {
  // Loaded once: the font never changes while the game runs.
  static const std::shared_ptr<Font> font = [] {
    const ResourceRoots& roots = ResourceRoots::standard();
    std::string error;
    auto f = Font::load_resource(kPath, roots, &error);
    if (!f) {
      log::error("pixel font: " + error);
      // The null is kept in the static as well, so a failed load is not tried again.
      return f;
    }
    if (auto fallback = roots.resolve(kFallbackPath, &error)) {
      // A failed fallback only warns; the main font is still returned.
      if (!f->add_fallback(*fallback, &error)) log::warn("pixel font fallback: " + error);
    } else {
      log::warn("pixel font fallback: " + error);
    }
    return f;
  }();
  return font;
}

}  // namespace yt::game
