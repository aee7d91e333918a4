#include "tools/voices/resample.h"

#include <soxr.h>

#include <cmath>

namespace yt::voices {

std::optional<std::vector<float>> resample(const std::vector<float>& samples, int from_rate, int to_rate) {
  if (from_rate <= 0 || to_rate <= 0) return std::nullopt;
  if (samples.empty() || from_rate == to_rate) return samples;
  const auto frames = static_cast<std::size_t>(
      std::llround(static_cast<double>(samples.size()) * to_rate / static_cast<double>(from_rate)));
  std::vector<float> out(frames, 0.0f);
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  // High quality (20-bit, more than the 16-bit files keep) is linear in phase: every frequency
  // is delayed alike, and the one-shot call takes that delay back out.
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  std::size_t used = 0, made = 0;
  const soxr_error_t error = soxr_oneshot(from_rate, to_rate, 1, samples.data(), samples.size(), &used, out.data(),
                                          out.size(), &made, &io, &quality, nullptr);
  if (error != nullptr) return std::nullopt;
  out.resize(frames);  // anything the resampler did not fill stays silent
  return out;
}

}  // namespace yt::voices
