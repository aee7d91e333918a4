#pragma once
// The group photo of the five friends that stands framed on the study bookshelf and opens in
// the reader. The faces sit exactly in the head boxes the photo identity panel frames.
#include <array>
#include <string>
#include <vector>

#include <cairo.h>

namespace yt::figures {

struct PhotoPerson {
  std::string name;
  std::array<int, 4> head;  // left, top, width, height in photo pixels
};

constexpr int kPhotoWidth = 1600;
constexpr int kPhotoHeight = 1120;

// Left to right, as the photo identity panel names them.
std::vector<PhotoPerson> photo_people();
// A new ARGB surface with the finished photo; the caller destroys it.
cairo_surface_t* paint_group_photo();

}  // namespace yt::figures
