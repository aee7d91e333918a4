#pragma once
// Writing the synthesiser's sounds as 16-bit stereo WAV, loops marked in the file's sampler
// chunk, and reading them back to measure what was written.
#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/sound/sound_buffer.h"

namespace yt::sound {

bool write_sound(const std::filesystem::path& path, const Stereo& sound, bool loop, std::string* error);

struct SoundMeasure {
  std::int64_t frames = 0;
  int sample_rate = 0;
  int channels = 0;
  double peak_dbfs = -200.0;
  double rms_dbfs = -200.0;
  bool nonempty = false;
  // The jump from the last frame back to the first, and the largest jump between neighbours
  // anywhere inside: a seamless loop's seam is no bigger than its ordinary steps.
  double boundary_step = 0.0;
  double largest_step = 0.0;
};

// Decodes the file as it will be played; false with *error when it cannot.
bool measure_sound(const std::filesystem::path& path, SoundMeasure* measure, std::string* error);

}  // namespace yt::sound
