// The window icon: 夜 in cream, centred on the night-blue ground, drawn with the game's font.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/font.h"
#include "game/hud/hud_styles.h"
#include "game/hud/pixel_font.h"
#include "game/hud/window_icon.h"

namespace yt::game {
namespace {

const std::uint8_t* pixel(const Image& image, int x, int y) {
  return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}

bool is_cream(const std::uint8_t* p) {
  return p[3] == 255 && std::abs(p[0] - 0xed) <= 1 && std::abs(p[1] - 0xe4) <= 1 && std::abs(p[2] - 0xce) <= 1;
}

TEST(WindowIcon, TheNightCharacterSitsCentredOnItsGround) {
  const auto font = PixelFont::get_font();
  ASSERT_TRUE(font);
  const Image icon = window_icon(font.get());
  ASSERT_EQ(icon.width, kWindowIconSize);
  ASSERT_EQ(icon.height, kWindowIconSize);
  EXPECT_EQ(pixel(icon, 0, 0)[3], 0) << "the corners are cut";
  const std::uint8_t* ground = pixel(icon, 6, 6);
  EXPECT_EQ(ground[3], 255);
  EXPECT_EQ(ground[2], 0x2a) << "the night-blue ground";
  int left = kWindowIconSize, right = -1, top = kWindowIconSize, bottom = -1, cream = 0;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      if (!is_cream(pixel(icon, x, y))) continue;
      ++cream;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // A character of the 12-pixel strike at four times: big enough to read in a task bar.
  EXPECT_GT(cream, 300);
  EXPECT_GE(right - left + 1, 36);
  EXPECT_LE(std::abs((left + right) - (kWindowIconSize - 1)), 1) << "centred across";
  EXPECT_LE(std::abs((top + bottom) - (kWindowIconSize - 1)), 1) << "centred down";
}

// The installed icon sizes: each holds the character in whole pixels of the strike, centred,
// filling most of the square, on the cut-cornered ground.
TEST(WindowIcon, EveryInstalledSizeIsTheSameCharacterCentredAndLarge) {
  const auto font = PixelFont::get_font();
  ASSERT_TRUE(font);
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const Image icon = window_icon(font.get(), size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    EXPECT_EQ(pixel(icon, 0, 0)[3], 0) << size << ": the corners are cut";
    EXPECT_EQ(pixel(icon, size / 2, 1)[3], 255) << size << ": the rim reaches the edge";
    int left = size, right = -1, top = size, bottom = -1;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (!is_cream(pixel(icon, x, y))) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, 0) << size;
    EXPECT_GE(right - left + 1, size * 2 / 5) << size;
    EXPECT_LE(std::abs((left + right) - (size - 1)), std::max(1, size / 32)) << size << ": centred across";
    EXPECT_LE(std::abs((top + bottom) - (size - 1)), std::max(1, size / 32)) << size << ": centred down";
  }
}

TEST(WindowIcon, WithoutTheFontTheGroundAloneStillMakesAnIcon) {
  const Image icon = window_icon(nullptr);
  ASSERT_EQ(icon.width, kWindowIconSize);
  EXPECT_EQ(pixel(icon, kWindowIconSize / 2, kWindowIconSize / 2)[3], 255);
  EXPECT_FALSE(is_cream(pixel(icon, kWindowIconSize / 2, kWindowIconSize / 2)));
}

}  // namespace
}  // namespace yt::game
