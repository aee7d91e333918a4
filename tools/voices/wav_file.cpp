/*
 * Reads and writes 16-bit WAV files through libsndfile, with each handle owned by a unique_ptr so
 * that every return closes it. Writing goes to a temporary file that is renamed once closed. Both
 * readers open through one helper, which words the error for a failed open; the error pointer may
 * be null throughout, but the other output pointers may not.
 */
#include "tools/voices/wav_file.h"

#include <sndfile.h>

#include <memory>
#include <system_error>

namespace yt::voices {
namespace {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

SndfileHandle open_for_reading(const std::filesystem::path& path, SF_INFO* info, std::string* error) {
  *info = SF_INFO{};
  // libsndfile expects the format field to be zero when opening for reading, hence the reset
  // above. With no handle yet, sf_strerror(nullptr) gives the reason for the failed open.
  SndfileHandle file(sf_open(path.c_str(), SFM_READ, info));
  if (!file && error) *error = path.string() + ": " + sf_strerror(nullptr);
  return file;
}

}  // namespace

bool write_wav16(const std::filesystem::path& path, const std::vector<std::int16_t>& interleaved, int sample_rate,
                 int channels, std::string* error) {
  std::error_code ec;
  // A failure here is not reported by itself; it shows when the temporary file cannot be opened.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const auto temporary = std::filesystem::path(path.string() + ".tmp");
  SF_INFO info{};
  info.samplerate = sample_rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  {
    // The inner scope closes the file before the rename, so the header and samples are complete
    // under the final name.
    SndfileHandle file(sf_open(temporary.c_str(), SFM_WRITE, &info));
    if (!file) {
      if (error) *error = temporary.string() + ": " + sf_strerror(nullptr);
      return false;
    }
    // libsndfile counts frames, one sample per channel: 1000 samples in 2 channels make 500
    // frames. channels must be at least 1, as it divides here.
    const auto frames = static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(channels));
    if (sf_writef_short(file.get(), interleaved.data(), frames) != frames) {
      if (error) *error = temporary.string() + ": " + sf_strerror(file.get());
      return false;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    if (error) *error = path.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool read_wav_info(const std::filesystem::path& path, WavInfo* info, std::string* error) {
  SF_INFO sf{};
  auto file = open_for_reading(path, &sf, error);
  if (!file) return false;
  *info = {sf.samplerate, sf.channels, static_cast<std::int64_t>(sf.frames)};
  return true;
}

bool read_wav16(const std::filesystem::path& path, std::vector<std::int16_t>* interleaved, WavInfo* info,
                std::string* error) {
  SF_INFO sf{};
  auto file = open_for_reading(path, &sf, error);
  if (!file) return false;
  *info = {sf.samplerate, sf.channels, static_cast<std::int64_t>(sf.frames)};
  interleaved->assign(static_cast<std::size_t>(sf.frames) * static_cast<std::size_t>(sf.channels), 0);
  const auto got = sf_readf_short(file.get(), interleaved->data(), sf.frames);
  // By now *info and the buffer have already been overwritten, so a caller must not use them after
  // false.
  if (got != sf.frames) {
    if (error) *error = path.string() + ": file shorter than its header says";
    return false;
  }
  return true;
}

}  // namespace yt::voices
