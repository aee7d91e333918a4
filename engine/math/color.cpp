/*
 * Converts between hex texts and float colours. Parsing rejects a bad digit or length outright;
 * writing clamps each channel and emits lowercase digits without '#'.
 */
#include "engine/math/color.h"

#include <cmath>
#include <cstdio>

namespace yt {
namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::parse_hex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  int v[8] = {};
  // Stops at 8 to stay inside v; longer texts are refused by the length switch below.
  for (size_t i = 0; i < hex.size() && i < 8; ++i) {
    v[i] = hex_digit(hex[i]);
    if (v[i] < 0) return std::nullopt;
  }
  auto byte = [&](int i) { return static_cast<float>(v[i] * 16 + v[i + 1]) / 255.0f; };
  switch (hex.size()) {
    // Times 17 doubles a digit: f is 15 * 17 = 255, the same as ff.
    case 3: return Color(v[0] * 17 / 255.0f, v[1] * 17 / 255.0f, v[2] * 17 / 255.0f, 1.0f);
    case 6: return Color(byte(0), byte(2), byte(4), 1.0f);
    case 8: return Color(byte(0), byte(2), byte(4), byte(6));
    default: return std::nullopt;
  }
}

Color Color::hex(std::string_view text, Color fallback) { return parse_hex(text).value_or(fallback); }

std::string Color::to_hex(bool with_alpha) const {
  // Rounds to the nearest byte: 0.5 is 127.5, so 128, written "80".
  auto b = [](float f) { return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, f)) * 255.0f)); };
  char buf[16];
  if (with_alpha)
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", b(r), b(g), b(this->b), b(a));
  else
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", b(r), b(g), b(this->b));
  return buf;
}

}  // namespace yt
