#pragma once
// Changing a recording's sample rate once, at the highest quality, with no delay: a sound at t
// seconds is still at t seconds afterwards.
#include <optional>
#include <vector>

namespace yt::voices {

// The samples at `to_rate`: as many as last as long (rounded to the nearest sample). Empty
// input and equal rates give the samples unchanged; nothing when a rate is not positive or the
// resampler refuses.
std::optional<std::vector<float>> resample(const std::vector<float>& samples, int from_rate, int to_rate);

}  // namespace yt::voices
