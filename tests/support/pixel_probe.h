#pragma once
// Reading single pixels of a rendered image in tests. A probe off the image is a mistake of
// the test: it fails visibly and reads nothing outside the image.
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/render/image.h"

namespace yt::test {

struct Rgb {
  int r, g, b;
  int luma() const { return (r * 3 + g * 6 + b) / 10; }
};

inline Rgb probe_pixel(const Image& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) {
    ADD_FAILURE() << "probe (" << x << ", " << y << ") lies outside the " << img.width << "x" << img.height << " image";
    return {-1000, -1000, -1000};
  }
  const size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
  return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

}  // namespace yt::test
