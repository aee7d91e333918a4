/*
 * Turns six-digit hex text into channels in 0..1 and derives darker, lighter, blended or
 * re-alphaed copies from a colour, handing back a new value each time.
 */
#include "tools/figures/paint_colour.h"

#include <algorithm>

namespace yt::figures {

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Rgb hex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return {1, 0, 1, 1};
  double channel[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hex_digit(text[2 * i]);
    const int lo = hex_digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return {1, 0, 1, 1};
    // Two digits make one byte: "9c" is 9 * 16 + 12 = 156, stored as about 0.61.
    channel[i] = (hi * 16 + lo) / 255.0;
  }
  return {channel[0], channel[1], channel[2], 1};
}

Rgb shade(const Rgb& c, double factor) {
  if (factor <= 1.0) return {c.r * factor, c.g * factor, c.b * factor, c.a};
  // Factor 1.25 gives t = 0.25, a quarter of the way to white; the cap stops factors above 2 from
  // overshooting it.
  const double t = std::min(1.0, factor - 1.0);
  return mix(c, {1, 1, 1, c.a}, t);
}

Rgb mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgb with_alpha(const Rgb& c, double a) { return {c.r, c.g, c.b, a}; }

}  // namespace yt::figures
