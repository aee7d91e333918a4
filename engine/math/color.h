#pragma once
// Colours as four floats in 0..1 (sRGB-encoded, as authored), made from hex texts like "ede4ce".
#include <optional>
#include <string>
#include <string_view>

namespace yt {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  // Accepts "rgb", "rrggbb" and "rrggbbaa", with or without a leading '#'.
  static std::optional<Color> parse_hex(std::string_view hex);
  // parse_hex, or `fallback` when the text is not a colour.
  static Color hex(std::string_view hex, Color fallback = Color(1, 0, 1, 1));
  std::string to_hex(bool with_alpha = false) const;

  Color with_alpha(float alpha) const { return Color(r, g, b, alpha); }
  Color darkened(float amount) const { return Color(r * (1 - amount), g * (1 - amount), b * (1 - amount), a); }
  Color lightened(float amount) const {
    return Color(r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a);
  }
  Color lerp(const Color& to, float t) const {
    return Color(r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t);
  }
  bool operator==(const Color&) const = default;
};

}  // namespace yt
