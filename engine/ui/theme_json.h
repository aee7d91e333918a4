#pragma once
// Themes from JSON, so a skin can be data:
//   { "default_font_size": 24,
//     "variations": { "SubtleButton": "Button" },
//     "types": { "Button": {
//         "colors": { "font_color": "ede4ce" },          (hex text, or [r, g, b, a] in 0..1)
//         "constants": { "h_separation": 8 },
//         "font_sizes": { "font_size": 24 },
//         "styles": { "normal": { "type": "flat", "bg_color": "303b3b", "corner_radius": 8,
//                                 "content_margin": [22, 12, 22, 12] } } } } }
// A style is "flat" (bg_color, border_width, border_color, corner_radius, content_margin,
// shadow_color, shadow_size, shadow_offset, draw_center, expand_margin) or "empty"
// (content_margin). Numbers per side or corner are one number or four (left, top, right,
// bottom; corners from the top-left, clockwise). Entries that do not read are skipped with
// a message naming the file and key; the rest of the theme still loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/theme.h"

namespace yt {

// Fills *theme; returns false only when the text is not a JSON object. `source` names the
// file in messages; every skipped entry adds one line to *problems.
bool load_theme_json(std::string_view text, std::string_view source, Theme* theme,
                     std::vector<std::string>* problems);

}  // namespace yt
