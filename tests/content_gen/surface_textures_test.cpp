// The tileable room textures and the mean luminance the surface shaders divide by.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/content_gen/generated_files.h"

namespace yt::test {
namespace {

// Both tests walk the ten names built here, seven numbered floors and three other surfaces, and
// load each PNG from the generated tree. One recomputes the mean luminance pixel by pixel and
// holds it against the metrics JSON; the other compares the brightness step across the wrap with
// steps in the middle of the image. An unreadable image ends the whole test at that name, because
// ASSERT returns from the test body.
std::vector<std::string> texture_names() {
  std::vector<std::string> names;
  for (int s = 0; s <= 6; ++s) names.push_back("S0" + std::to_string(s) + "-floor");
  for (const char* n : {"wall-plaster", "furniture-grain", "fabric-weave"}) names.push_back(n);
  return names;
}

double srgb_to_linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

TEST(SurfaceTextures, MetricsMatchTheImages) {
  const auto metrics = read_generated_json("assets/surface_textures_v1/texture-metrics.json");
  for (const auto& name : texture_names()) {
    SCOPED_TRACE(name);
    const Image image = read_generated_image("assets/surface_textures_v1/textures/" + name + ".png");
    ASSERT_FALSE(image.empty());
    ASSERT_TRUE(metrics.contains(name));
    double lin = 0, srgb = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
      const double r = image.rgba[i] / 255.0, g = image.rgba[i + 1] / 255.0, b = image.rgba[i + 2] / 255.0;
      EXPECT_EQ(image.rgba[i + 3], 255);
      srgb += 0.2126 * r + 0.7152 * g + 0.0722 * b;
      // Each channel is linearised before averaging, since the curve bends: half black and half
      // white pixels average 0.5 in linear light, while linearising their sRGB mean of 0.5 would
      // give about 0.214.
      lin += 0.2126 * srgb_to_linear(r) + 0.7152 * srgb_to_linear(g) + 0.0722 * srgb_to_linear(b);
    }
    const double n = image.rgba.size() / 4.0;
    EXPECT_NEAR(metrics[name]["mean_luma_linear"].get<double>(), lin / n, 1e-6);
    EXPECT_NEAR(metrics[name]["mean_luma_srgb"].get<double>(), srgb / n, 1e-6);
  }
}

TEST(SurfaceTextures, OppositeEdgesMeetWithoutASeam) {
  for (const auto& name : texture_names()) {
    SCOPED_TRACE(name);
    const Image image = read_generated_image("assets/surface_textures_v1/textures/" + name + ".png");
    ASSERT_FALSE(image.empty());
    auto grey = [&](int x, int y) { return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 1]; };
    // The step across the wrap must look like any other step between neighbouring pixels.
    double wrap = 0, inner = 0;
    for (int y = 0; y < image.height; ++y) {
      wrap += std::abs(grey(image.width - 1, y) - grey(0, y));
      inner += std::abs(grey(image.width / 2, y) - grey(image.width / 2 - 1, y));
    }
    for (int x = 0; x < image.width; ++x) {
      wrap += std::abs(grey(x, image.height - 1) - grey(x, 0));
      inner += std::abs(grey(x, image.height / 2) - grey(x, image.height / 2 - 1));
    }
    // The second term keeps a nearly flat texture, where inner is close to 0, from failing on
    // rounding. A square image has 2 * width pairs across the wrap, so it allows 2 levels per
    // pair: with inner steps averaging 3, wrap steps must average below 9.5.
    EXPECT_LT(wrap, 2.5 * inner + 4 * image.width);
  }
}

}  // namespace
}  // namespace yt::test
