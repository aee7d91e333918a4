#pragma once
// UISkin: puts the game's skin theme on the interface root and walks the tree below it so
// that every button, label and rich text takes the skin: buttons lose their own state styles
// and font colours (those inside a comic bubble become "BubbleContinueButton"), texts lose
// their own fonts and are sized in whole steps of the pixel font, never below 24. The phone
// screen keeps its own look and is skipped with everything below it.
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/ui/control.h"
#include "engine/ui/theme.h"

namespace yt::game {

inline constexpr const char* kSkinThemePath = "assets/ui_skin_v2/ui_theme.json";

struct UISkin {
  // Makes `theme` the root's theme, filters its textures nearest and walks the tree.
  static void apply(Control& root, std::shared_ptr<Theme> theme);
  // The walk alone, for a subtree.
  static void walk(Node& node, bool inside_bubble);
  // Reads the skin theme; its "default_font" names the font file (the pixel font is the one
  // shared instance). Null, after an error line naming the file, when it cannot be read;
  // entries that do not read are reported and skipped.
  static std::shared_ptr<Theme> load_theme(const ResourceRoots& roots, const std::string& path = kSkinThemePath);
};

}  // namespace yt::game
