#pragma once
// Measurements on synthesised speech: where the voice is, how loud it is, where it pauses.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace yt::voices {

using Pcm = std::vector<std::int16_t>;

struct SampleSpan {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last sample; begin == end means no speech
  std::size_t size() const { return end - begin; }
  bool empty() const { return end <= begin; }
};

// Short windows louder than a low floor count as voice; the span runs from the first to the
// last of them. Empty when the samples hold no voice at all.
SampleSpan find_speech(const Pcm& samples, int sample_rate);

// The longest quiet run that touches the window [from, to): the pause a synthesiser left there.
std::size_t longest_pause_near(const Pcm& samples, int sample_rate, std::size_t from, std::size_t to);

// Root mean square over the voiced windows only, and the largest magnitude, in sample units.
double voiced_rms(const Pcm& samples, int sample_rate);
int peak_magnitude(const Pcm& samples);

// A short linear fade at both ends, so that cut speech never starts or stops with a click.
void fade_edges(Pcm& samples, std::size_t fade_samples);

}  // namespace yt::voices
