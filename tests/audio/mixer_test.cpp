#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using yt::audio_detail::MixCommand;
using yt::audio_detail::Mixer;

// The audio thread's view alone, for orders of commands that the main thread cannot produce
// with the null device but a real device can: commands that cross the end of a playback.
class MixerAlone : public ::testing::Test {
 protected:
  void SetUp() override {
    data.sample_rate = 48000;
    data.channels = 1;
    data.frames = 480;
    data.samples.assign(480, 0.5f);
  }
  void start(std::uint32_t serial) {
    MixCommand c;
    c.kind = MixCommand::Kind::start;
    c.index = 0;
    c.serial = serial;
    c.data = &data;
    mixer.apply(c);
  }
  void render(int frames) {
    out.assign(static_cast<size_t>(frames) * 2, 0.0f);
    mixer.render(out.data(), frames);
  }
  yt::PcmData data;
  Mixer mixer{48000};
  std::vector<float> out;
};

TEST_F(MixerAlone, ASeekArrivingJustAfterTheEndPlaysOnAndEndsAgain) {
  start(1);
  render(480);
  EXPECT_FALSE(mixer.reports()[0].playing);
  EXPECT_EQ(mixer.reports()[0].finished_serial, 1u);
  MixCommand seek;
  seek.kind = MixCommand::Kind::seek;
  seek.index = 0;
  seek.serial = 2;
  seek.frame = 240;
  mixer.apply(seek);
  render(120);
  EXPECT_TRUE(mixer.reports()[0].playing);
  EXPECT_EQ(mixer.reports()[0].frame, 360);
  EXPECT_EQ(out[0], 0.5f);
  render(240);
  EXPECT_EQ(mixer.reports()[0].finished_serial, 2u);  // the end of the playback the main thread knows
}

TEST_F(MixerAlone, ASeekAfterAStopStaysStopped) {
  start(1);
  MixCommand stop;
  stop.kind = MixCommand::Kind::stop;
  stop.index = 0;
  stop.serial = 2;
  mixer.apply(stop);
  MixCommand seek;
  seek.kind = MixCommand::Kind::seek;
  seek.index = 0;
  seek.serial = 3;
  seek.frame = 10;
  mixer.apply(seek);
  render(100);
  EXPECT_FALSE(mixer.reports()[0].playing);
  EXPECT_EQ(out[0], 0.0f);
}

}  // namespace
