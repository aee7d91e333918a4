/*
 * Makes sine samples, writes samples as WAV files and hands out paths for them in a folder named
 * after the process and the running test. The first temp_file call also registers a listener that
 * deletes that folder when a test ends. Both sides get the name from folder_of, so they must keep
 * sharing it.
 */
#include "tests/support/test_wav.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

namespace yt::test {

std::vector<float> sine(double frequency, double seconds, int sample_rate, int channels, float amplitude) {
  // Rounding keeps a product just under a whole number from losing a frame.
  const auto frames = static_cast<size_t>(std::llround(seconds * sample_rate));
  std::vector<float> out(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / sample_rate));
    for (int c = 0; c < channels; ++c) out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
  }
  return out;
}

bool write_test_wav(const std::filesystem::path& path, const std::vector<float>& interleaved, const WavSpec& format) {
  SF_INFO info{};
  info.samplerate = format.sample_rate;
  info.channels = format.channels;
  info.format = SF_FORMAT_WAV | (format.float_samples ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    ADD_FAILURE() << "cannot write " << path << ": " << sf_strerror(nullptr);
    return false;
  }
  // The loop is set before the samples because libsndfile places this chunk ahead of the audio
  // data.
  if (format.loop_end >= 0) {
    SF_INSTRUMENT inst;
    std::memset(&inst, 0, sizeof(inst));
    inst.basenote = 60;
    inst.key_hi = 127;
    inst.velocity_hi = 127;
    inst.gain = 1;
    inst.loop_count = 1;
    inst.loops[0].mode = SF_LOOP_FORWARD;
    inst.loops[0].start = static_cast<unsigned>(format.loop_begin);
    inst.loops[0].end = static_cast<unsigned>(format.loop_end);
    sf_command(f, SFC_SET_INSTRUMENT, &inst, sizeof(inst));
  }
  // Samples short of a whole frame are left out: 5 samples in 2 channels write 2 frames.
  const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / static_cast<size_t>(format.channels));
  const sf_count_t wrote = sf_writef_float(f, interleaved.data(), frames);
  sf_close(f);
  EXPECT_EQ(wrote, frames) << path;
  return wrote == frames;
}

namespace {

std::filesystem::path folder_of(const ::testing::TestInfo* info) {
  std::string folder = std::string("yetan-") + std::to_string(::getpid());
  if (info) folder += std::string("-") + info->test_suite_name() + "-" + info->name();
  // Parameterised tests have slashes in their names, which would otherwise make nested folders.
  for (char& c : folder)
    if (c == '/') c = '_';
  return std::filesystem::temp_directory_path() / folder;
}

// Each test's folder goes when the test ends, so repeated runs leave nothing in the temporary
// folder (they used to leave one folder per test and run).
class RemoveTestFolders : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& info) override {
    // The error_code form does not throw for a filesystem error, and a test that made no folder is
    // no error.
    std::error_code ignored;
    std::filesystem::remove_all(folder_of(&info), ignored);
  }
};

void remove_folders_after_each_test() {
  // The static initialiser runs once per process, so repeated calls add one listener; GoogleTest
  // owns it after Append.
  static const bool added = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RemoveTestFolders);
    return true;
  }();
  (void)added;
}

}  // namespace

std::filesystem::path temp_file(const std::string& name) {
  remove_folders_after_each_test();
  // Outside a test there is no current info, and the folder carries the process id alone.
  const auto dir = folder_of(::testing::UnitTest::GetInstance()->current_test_info());
  std::filesystem::create_directories(dir);
  return dir / name;
}

}  // namespace yt::test
