#pragma once
// Colours for the figure painter: hex parsing and the light and shade tones of a base colour.
#include <cstdint>
#include <string_view>

namespace yt::figures {

struct Rgb {
  double r = 0, g = 0, b = 0, a = 1;
};

// "9c7852" or "#9c7852"; anything unreadable becomes magenta so a typo shows at once.
Rgb hex(std::string_view text);
// Multiplies towards black (factor < 1) or mixes towards white (factor > 1, 2 = white).
Rgb shade(const Rgb& c, double factor);
Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb with_alpha(const Rgb& c, double a);

}  // namespace yt::figures
