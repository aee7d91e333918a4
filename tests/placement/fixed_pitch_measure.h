#pragma once
// A text measure with one full-width cell per code point (`size` pixels wide and high), so
// that widths and wrapped heights in the placement tests are easy to work out by hand.
#include <cmath>
#include <string_view>

#include "engine/ui/utf8.h"
#include "game/hud/placement/text_measure.h"

namespace yt::game::test {

class FixedPitchMeasure final : public TextMeasure {
 public:
  float line_width(std::string_view text, int size) const override {
    return static_cast<float>(utf8_length(text)) * static_cast<float>(size);
  }
  float wrapped_height(std::string_view text, float width, int size) const override {
    ++wrap_calls;
    const float n = static_cast<float>(utf8_length(text));
    const float per_line = std::max(1.0f, std::floor(width / static_cast<float>(size)));
    return std::max(1.0f, std::ceil(n / per_line)) * static_cast<float>(size);
  }
  mutable int wrap_calls = 0;
};

}  // namespace yt::game::test
