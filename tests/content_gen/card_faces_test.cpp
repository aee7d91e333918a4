// The playing card textures the card package binds to its faces.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/content_gen/generated_files.h"

namespace yt::test {
namespace {

TEST(CardFaces, EveryFaceCodeHasItsOwnOpaqueTexture) {
  // The drawing cards of the five owners, the two practice cards and the back.
  const char* codes[] = {"2-spades", "2-hearts", "2-clubs", "2-diamonds", "joker-small", "5-spades", "7-diamonds", "back"};
  std::map<std::string, std::string> seen;  // pixels -> code, to catch two codes with one picture
  for (const char* code : codes) {
    SCOPED_TRACE(code);
    const Image image = read_generated_image(std::string("assets/playing_card_faces_v1/textures/") + code + ".png");
    ASSERT_FALSE(image.empty());
    // The face template is 0.17 × 0.24 m: the picture keeps that shape.
    EXPECT_NEAR(double(image.width) / image.height, 0.17 / 0.24, 0.01);
    for (int y = 0; y < image.height; y += 7)
      for (int x = 0; x < image.width; x += 7) ASSERT_EQ(image.alpha_at(x, y), 255) << x << "," << y;
    const std::string pixels(image.rgba.begin(), image.rgba.end());
    EXPECT_FALSE(seen.count(pixels)) << "same picture as " << seen[pixels];
    seen[pixels] = code;
  }
}

TEST(CardFaces, RedSuitsPrintRedAndBlackSuitsDark) {
  auto reddish_share = [](const Image& image) {
    int red = 0, ink = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
      const int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
      if (r + g + b > 600) continue;  // the card's cream
      ++ink;
      if (r > g + 50 && r > b + 50) ++red;
    }
    return ink ? double(red) / ink : 0.0;
  };
  for (const char* red : {"2-hearts", "2-diamonds", "7-diamonds"})
    EXPECT_GT(reddish_share(read_generated_image(std::string("assets/playing_card_faces_v1/textures/") + red + ".png")), 0.5) << red;
  for (const char* dark : {"2-spades", "2-clubs", "5-spades", "joker-small"})
    EXPECT_LT(reddish_share(read_generated_image(std::string("assets/playing_card_faces_v1/textures/") + dark + ".png")), 0.05) << dark;
}

}  // namespace
}  // namespace yt::test
