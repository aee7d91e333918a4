#pragma once
// Tileable surface textures for the rooms (floors, plaster, furniture grain, fabric weave) and
// their mean luminance, which the surface shaders divide by so the average tint stays the
// authored colour.
#include <cstdint>
#include <string>
#include <vector>

namespace yt::figures {

struct SurfaceTexture {
  std::string name;  // "S00-floor", "wall-plaster", ...
  int size = 256;
  std::vector<std::uint8_t> rgb;  // size × size, sRGB
  double mean_luma_linear = 0;
  double mean_luma_srgb = 0;
};

std::vector<SurfaceTexture> paint_surface_textures();

}  // namespace yt::figures
