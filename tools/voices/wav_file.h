#pragma once
// 16-bit PCM WAV files through libsndfile.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace yt::voices {

struct WavInfo {
  int sample_rate = 0;
  int channels = 0;
  std::int64_t frames = 0;
};

// Writes interleaved samples; creates the folder. Written to a temporary name and renamed, so
// a reader never sees half a file. False with *error when it cannot.
bool write_wav16(const std::filesystem::path& path, const std::vector<std::int16_t>& interleaved, int sample_rate,
                 int channels, std::string* error);

// Reads the header only; false with *error when the file is missing or not audio.
bool read_wav_info(const std::filesystem::path& path, WavInfo* info, std::string* error);

// Reads every sample, interleaved.
bool read_wav16(const std::filesystem::path& path, std::vector<std::int16_t>* interleaved, WavInfo* info,
                std::string* error);

}  // namespace yt::voices
