#pragma once
// Horizontal bands that outline a painted figure, computed from the alpha of its image.
#include <cstdint>
#include <optional>
#include <vector>

namespace yt::figures {

struct AlphaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;  // row by row, top row first
  std::uint8_t at(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

// Pixel edges: a band covers rows [top, bottom) and columns [left, right).
struct PixelBox {
  int top = 0, bottom = 0, left = 0, right = 0;
};

// Pixels at or above this alpha are drawn: the same cut-out the game uses (0.5).
constexpr std::uint8_t kOpaque = 128;

// Groups of `rows_per_band` rows, each reduced to the span of its opaque pixels; rows without
// any opaque pixel start a new band, so gaps between limbs stay open.
std::vector<PixelBox> silhouette_bands(const AlphaImage& image, int rows_per_band);
std::optional<PixelBox> opaque_bounds(const AlphaImage& image);

}  // namespace yt::figures
