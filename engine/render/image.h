#pragma once
// Decoded images in memory: 8-bit RGBA, top row first.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace yt {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t alpha_at(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// Decodes a PNG (or any format stb_image reads) into RGBA; false with *error naming the file.
bool load_image(const std::filesystem::path& path, Image* out, std::string* error);
bool decode_image(const std::uint8_t* bytes, size_t size, Image* out, std::string* error);
bool write_png(const std::filesystem::path& path, const Image& image, std::string* error);
// A small magenta-and-black checker that marks a missing texture on screen.
Image placeholder_image();

}  // namespace yt
