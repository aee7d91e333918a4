/*
 * Decodes encoded bytes into RGBA images and writes images out as PNG, both through stb. Loading
 * from a path reads the whole file, hands it to the memory decoder and puts the path in front of
 * the decoder's reason. Failures return false, and the error string is optional.
 */
#include "engine/render/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/core/resources.h"

namespace yt {

bool decode_image(const std::uint8_t* bytes, size_t size, Image* out, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // stb takes the length as an int, so a larger size would be mangled by the cast below.
  if (size > static_cast<size_t>(INT32_MAX)) {
    if (error) *error = "image too large";
    return false;
  }
  // The last argument asks for four channels whatever the file holds; `channels` only receives the
  // file's own count.
  stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = std::string("cannot decode image: ") + stbi_failure_reason();
    return false;
  }
  out->width = w;
  out->height = h;
  out->rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

bool load_image(const std::filesystem::path& path, Image* out, std::string* error) {
  std::string bytes;
  if (!read_file(path, &bytes, error)) return false;
  std::string why;
  if (!decode_image(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out, &why)) {
    if (error) *error = path.string() + ": " + why;
    return false;
  }
  return true;
}

bool write_png(const std::filesystem::path& path, const Image& image, std::string* error) {
  if (image.empty() || !stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

Image placeholder_image() {
  Image img;
  img.width = img.height = 8;
  img.rgba.resize(8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Squares are four pixels wide: x=5, y=2 gives 1+0, odd, so black; x=5, y=6 gives 1+1, so
      // magenta.
      const bool on = ((x / 4) + (y / 4)) % 2 == 0;
      std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 8 + x) * 4];
      p[0] = on ? 255 : 0;
      p[1] = 0;
      p[2] = on ? 255 : 0;
      p[3] = 255;
    }
  return img;
}

}  // namespace yt
