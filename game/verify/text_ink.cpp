/*
 * Counts the pixels of a text that stand off its background and judges from samples at rising
 * character counts whether the text is really appearing.
 */
#include "game/verify/text_ink.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace yt::game::verify {

// The area is clipped to the frame; an empty rest gives 0.
int text_ink(const Pixels& px, const Rect2& area) {
  std::vector<int> lumas;
  for (int y = std::max(0, int(area.top())); y < std::min(px.height, int(area.bottom())); ++y)
    for (int x = std::max(0, int(area.left())); x < std::min(px.width, int(area.right())); ++x) {
      const size_t i = (static_cast<size_t>(y) * px.width + x) * 4;
      lumas.push_back((px.rgba[i] * 3 + px.rgba[i + 1] * 6 + px.rgba[i + 2]) / 10);
    }
  if (lumas.empty()) return 0;
  std::vector<int> sorted = lumas;
  // The median serves as background, as long as text covers less than half the area. With a median
  // of 200, 139 counts as ink and 140 does not.
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const int middle = sorted[sorted.size() / 2];
  return static_cast<int>(std::count_if(lumas.begin(), lumas.end(), [&](int l) { return std::abs(l - middle) > 60; }));
}

void InkGrowth::sample(App& app, const Label& label, int shown) {
  if (shown <= 0) return;  // nothing to see yet
  const float scale = static_cast<float>(app.drawable_width()) / static_cast<float>(app.width());
  const Rect2 r = label.global_rect();
  ink[shown] = text_ink(app.read_pixels(), Rect2(r.position * scale, r.size * scale));
}

bool InkGrowth::grows() const {
  int most = 0;
  for (const auto& [shown, pixels] : ink) {
    // Eight pixels of loss are allowed: after a most of 100, 92 passes and 91 fails.
    if (pixels + 8 < most) return false;
    most = std::max(most, pixels);
  }
  // With a most of 100, the first count may show 50 at the most.
  return judged() && ink.begin()->second * 2 <= most;
}

std::string InkGrowth::summary() const {
  return ink.empty() ? std::string("no ink seen")
                     : std::to_string(ink.begin()->second) + " to " + std::to_string(ink.rbegin()->second) +
                           " pixels over " + std::to_string(ink.size()) + " counts";
}

}  // namespace yt::game::verify
