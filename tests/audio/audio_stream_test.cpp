/*
 * Checks how WAV files become audio streams and how a stream holds its loop points. The loading
 * tests write small files to temporary paths, read them back and compare shape, samples, loop or
 * error text with what was written. The stream tests build their data in memory, so they need no
 * files. Refusal shows in two ways: load_wav returns an empty result and fills the error, while
 * from_samples returns a stream that reports itself empty.
 */
#include "engine/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/resources.h"
#include "tests/support/test_wav.h"

namespace {

using yt::test::WavSpec;

// The tolerance is the largest error allowed on one sample. A 16-bit step is 1/32768, about 3e-5,
// so those cases allow 1e-4; float files are held to 1e-7. The -1 pair in the formats stands for
// no loop.
struct FormatCase {
  const char* name;
  WavSpec format;
  float tolerance;
};

class LoadWav : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LoadWav, DecodesShapeAndSamples) {
  const FormatCase& c = GetParam();
  const auto samples = yt::test::sine(441.0, 0.25, c.format.sample_rate, c.format.channels, 0.5f);
  const auto path = yt::test::temp_file(std::string(c.name) + ".wav");
  ASSERT_TRUE(yt::test::write_test_wav(path, samples, c.format));
  std::string error;
  const auto stream = yt::load_wav(path, &error);
  ASSERT_TRUE(stream) << error;
  EXPECT_EQ(stream->sample_rate(), c.format.sample_rate);
  EXPECT_EQ(stream->channels(), c.format.channels);
  EXPECT_EQ(stream->frames(), static_cast<std::int64_t>(samples.size()) / c.format.channels);
  // The length need not be exact: 0.25 s at 22050 Hz is 5512.5 frames, and a whole count is off by
  // about 2.3e-5 s.
  EXPECT_NEAR(stream->length(), 0.25, 1e-4);
  EXPECT_FALSE(stream->loops());
  const auto& got = stream->data()->samples;
  // Must stop the test on a mismatch, because the loop below indexes both arrays by the size of
  // one.
  ASSERT_EQ(got.size(), samples.size());
  float worst = 0;
  for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - samples[i]));
  EXPECT_LT(worst, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadWav,
                         ::testing::Values(FormatCase{"voice_mono16_22050", {22050, 1, false, -1, -1}, 1e-4f},
                                           FormatCase{"music_stereo16_48000", {48000, 2, false, -1, -1}, 1e-4f},
                                           FormatCase{"float_stereo_44100", {44100, 2, true, -1, -1}, 1e-7f},
                                           FormatCase{"float_mono_48000", {48000, 1, true, -1, -1}, 1e-7f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The loop points lie well inside the 48000 frames, so a reader that fell back to the whole file
// would fail on both ends.
TEST(LoadWavLoop, ReadsTheForwardLoopOfTheSmplChunk) {
  const auto path = yt::test::temp_file("loop.wav");
  ASSERT_TRUE(yt::test::write_test_wav(path, yt::test::sine(220, 1.0, 48000, 2), {48000, 2, false, 4800, 36000}));
  std::string error;
  const auto stream = yt::load_wav(path, &error);
  ASSERT_TRUE(stream) << error;
  EXPECT_TRUE(stream->loops());
  EXPECT_EQ(stream->loop_begin(), 4800);
  EXPECT_EQ(stream->loop_end(), 36000);  // exclusive: playback wraps at this frame
}

// One error string serves all four cases. Each search is for words that the earlier cases have no
// reason to leave there, so a stale message does not pass.
TEST(LoadWavErrors, NameTheFileAndTheFault) {
  std::string error;
  EXPECT_FALSE(yt::load_wav("/nonexistent/voice.wav", &error));
  EXPECT_NE(error.find("/nonexistent/voice.wav"), std::string::npos) << error;

  const auto garbage = yt::test::temp_file("garbage.wav");
  std::ofstream(garbage) << "RIFF but not really a wave file at all";
  EXPECT_FALSE(yt::load_wav(garbage, &error));
  EXPECT_NE(error.find("garbage.wav"), std::string::npos) << error;

  const auto surround = yt::test::temp_file("three.wav");
  // 100 whole frames of three channels: the data is well formed, which leaves the channel count as
  // the reason for refusal.
  std::vector<float> three(3 * 100, 0.1f);
  ASSERT_TRUE(yt::test::write_test_wav(surround, three, {48000, 3, false, -1, -1}));
  EXPECT_FALSE(yt::load_wav(surround, &error));
  EXPECT_NE(error.find("3 channels"), std::string::npos) << error;

  const auto empty = yt::test::temp_file("empty.wav");
  ASSERT_TRUE(yt::test::write_test_wav(empty, {}, {48000, 1, false, -1, -1}));
  EXPECT_FALSE(yt::load_wav(empty, &error));
  EXPECT_NE(error.find("no audio"), std::string::npos) << error;
}

TEST(LoadWavResource, FindsGameFilesInTheRootsAndRefusesUnsafePaths) {
  const auto root = yt::test::temp_file("root");
  std::filesystem::create_directories(root / "assets/audio");
  ASSERT_TRUE(yt::test::write_test_wav(root / "assets/audio/ring.wav", yt::test::sine(440, 0.1, 48000), {}));
  // The first root does not exist, so finding the file shows that the search goes on to the next
  // root.
  const yt::ResourceRoots roots({root / "missing-gen", root});
  std::string error;
  const auto stream = yt::load_wav(roots, "assets/audio/ring.wav", &error);
  ASSERT_TRUE(stream) << error;
  EXPECT_EQ(stream->frames(), 4800);
  EXPECT_FALSE(yt::load_wav(roots, "assets/audio/none.wav", &error));
  EXPECT_NE(error.find("assets/audio/none.wav"), std::string::npos) << error;
  // This path leads back to the file that was just loaded, so the refusal must come from the
  // path's form and not from a missing file.
  EXPECT_FALSE(yt::load_wav(roots, "../root/assets/audio/ring.wav", &error));
  EXPECT_FALSE(yt::load_wav(roots, "/etc/passwd", &error));
}

// The samples are compared by pointer, which shows that the copy did not duplicate them. The loop
// is set on the copy alone, and the original must still report no loop and an end of 0.
TEST(AudioStream, CopiesShareSamplesButKeepTheirOwnLoop) {
  auto original = yt::AudioStream::from_samples(std::vector<float>(1000, 0.25f), 1, 48000);
  ASSERT_FALSE(original.empty());
  yt::AudioStream looped = original.copy();
  looped.set_loop_mode(yt::LoopMode::forward);
  looped.set_loop_begin(100);
  looped.set_loop_end(600);
  EXPECT_EQ(looped.data().get(), original.data().get());
  EXPECT_FALSE(original.loops());
  EXPECT_EQ(original.loop_end(), 0);
  EXPECT_EQ(looped.effective_loop_end(), 600);
  EXPECT_EQ(looped.effective_loop_begin(), 100);
}

// The set values may be out of range; only the effective ones are held inside. With 1000 frames
// the end may equal 1000, being exclusive, but the beginning stops at 999 so that at least one
// frame remains to loop.
TEST(AudioStream, LoopPointsOutsideTheDataAreHeldInside) {
  auto s = yt::AudioStream::from_samples(std::vector<float>(1000, 0.0f), 1, 48000);
  s.set_loop_end(0);
  EXPECT_EQ(s.effective_loop_end(), 1000);  // 0: the stream's end
  s.set_loop_end(5000);
  EXPECT_EQ(s.effective_loop_end(), 1000);
  s.set_loop_begin(2000);
  EXPECT_EQ(s.effective_loop_begin(), 999);
  s.set_loop_begin(-5);
  EXPECT_EQ(s.effective_loop_begin(), 0);
}

TEST(AudioStream, RejectsShapesItCannotPlay) {
  EXPECT_TRUE(yt::AudioStream::from_samples(std::vector<float>(9, 0.0f), 2, 48000).empty());  // half a frame
  EXPECT_TRUE(yt::AudioStream::from_samples(std::vector<float>(8, 0.0f), 3, 48000).empty());
  EXPECT_TRUE(yt::AudioStream::from_samples(std::vector<float>(8, 0.0f), 1, 0).empty());
  EXPECT_TRUE(yt::AudioStream().empty());
}

}  // namespace
