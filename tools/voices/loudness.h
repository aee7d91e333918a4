#pragma once
// How loud a recording sounds, and keeping its peaks under a ceiling, on samples in -1..1.
#include <cstddef>
#include <optional>
#include <vector>

namespace yt::voices {

// Integrated loudness in LUFS as EBU R128 measures it (K-weighted, gated), so that lines of
// different voices and lengths that measure the same sound equally loud. A clip shorter than
// the measure's 400 ms block is measured as if said again until long enough. Nothing when
// the samples are silent or the rate is not one the measure takes.
std::optional<double> integrated_loudness(const std::vector<float>& samples, int sample_rate);

// Lowers the gain smoothly around every sample louder than `ceiling` so that none exceeds it.
// The gain starts to fall `smoothing` samples before a peak and is back as long after it; the
// work is done on the whole buffer at once, so nothing is delayed.
void limit_peaks(std::vector<float>& samples, float ceiling, std::size_t smoothing);

float peak_of(const std::vector<float>& samples);

}  // namespace yt::voices
