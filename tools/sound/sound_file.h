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
  // The jump from the last frame back to the first; the largest jump between neighbours
  // anywhere inside, and within kSeamNeighbourhood frames either side of the seam.
  double boundary_step = 0.0;
  double largest_step = 0.0;
  double seam_neighbourhood_step = 0.0;
};

// Frames either side of a loop's seam that it is judged against (5 ms).
constexpr std::int64_t kSeamNeighbourhood = 240;

// A loop's seam is clean when its jump is no larger than the sound's own steps right around
// it: a click stands out from its neighbourhood even where the sound has sharper attacks
// elsewhere. A seam in near silence may jump by an inaudible step.
bool loop_seam_clean(const SoundMeasure& measure);

// Decodes the file as it will be played; false with *error when it cannot.
bool measure_sound(const std::filesystem::path& path, SoundMeasure* measure, std::string* error);

}  // namespace yt::sound
