#pragma once
// Sound files made on the spot for tests (nothing is committed): tones written as WAV through
// libsndfile, optionally with a forward loop in the smpl chunk.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace yt::test {

struct WavSpec {
  int sample_rate = 48000;
  int channels = 1;
  bool float_samples = false;  // 32-bit float instead of 16-bit integer
  std::int64_t loop_begin = -1;  // with loop_end >= 0: a forward loop [begin, end)
  std::int64_t loop_end = -1;
};

// Interleaved sine of `seconds` (every channel the same), amplitude `amplitude`.
std::vector<float> sine(double frequency, double seconds, int sample_rate, int channels = 1, float amplitude = 0.5f);
// Writes the WAV; fails the current test and returns false when it cannot.
bool write_test_wav(const std::filesystem::path& path, const std::vector<float>& interleaved, const WavSpec& format);
// A fresh file path inside a folder of its own for this test.
std::filesystem::path temp_file(const std::string& name);

}  // namespace yt::test
