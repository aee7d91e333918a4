/*
 * Loads the game's pixel font and hands it to the toolkit's demo; without that font the run ends
 * with status 1.
 */
#include "game/demo/ui_demo.h"

#include <cstdio>
#include <string>

#include "engine/core/resources.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_demo.h"

namespace yt::game {

int run_ui_demo(App& app) {
  std::string error;
  const auto& roots = ResourceRoots::standard();
  auto font = Font::load_resource("assets/ui_fonts_v1/fonts/fusion-pixel-12px-proportional-zh_hans.otf", roots, &error);
  if (!font) {
    std::fprintf(stderr, "yetan: %s\n", error.c_str());
    return 1;
  }
  // The fallback is optional: an unresolved path is passed over, and a failed load is only
  // reported.
  if (auto fallback = roots.resolve("assets/ui_fonts_v1/checkmark", &error)) {
    if (!font->add_fallback(*fallback, &error)) std::fprintf(stderr, "yetan: %s\n", error.c_str());
  }
  return yt::run_ui_demo(app, font);
}

}  // namespace yt::game
