/*
 * Plays known signals through the engine and checks the stereo mix that comes out.
 * engine.update(seconds) renders that much sound, and engine.take_mixed_output() hands over the
 * interleaved left and right samples gathered since the last take. Tests that want a settled level
 * after a gain change therefore render and throw away a short stretch first, to get past the ramp.
 * The tests share the four buses added by the fixture, and the signals are mostly constants, so an
 * expected level is a plain product or sum of gains.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/decibels.h"
#include "engine/audio/mixer.h"
#include "tests/audio/audio_fixture.h"
#include "tests/support/test_wav.h"

namespace {

using yt::AudioPlayer;
using yt::AudioStream;

class Mix : public yt::test::NullAudio {
 protected:
  // The order matters: after Master these buses take indices 1 to 4, which is why a bus added
  // later in a test is expected at index 5.
  void SetUp() override {
    for (const char* bus : {"Music", "Ambience", "SFX", "Dialogue"}) ASSERT_TRUE(engine.add_bus(bus));
  }
  // Plays a constant 0.5 on `bus` for 0.1 s and gives back the peak of the mix.
  float peak_on(const std::string& bus) {
    // The player is local, so its voice is gone when the function returns and a second call on
    // another bus does not hear the first.
    AudioPlayer p(engine, bus);
    p.set_stream(constant(1.0, 0.5f));
    p.play();
    // Drops whatever was mixed earlier, so that the peak belongs to this playback alone.
    engine.take_mixed_output();
    engine.update(0.1);
    return peak(engine.take_mixed_output());
  }
};

// One row of the routing table: the settings of the Dialogue bus and of Master, and the peak that
// must come out.
struct RoutingCase {
  const char* name;
  float bus_db;
  bool bus_mute;
  float master_db;
  bool master_mute;
  float expected_peak;  // of a constant 0.5 on "Dialogue"
};

class BusRouting : public Mix, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(BusRouting, LevelsMultiplyDownToMaster) {
  const RoutingCase& c = GetParam();
  ASSERT_TRUE(engine.set_bus_volume_db("Dialogue", c.bus_db));
  ASSERT_TRUE(engine.set_bus_mute("Dialogue", c.bus_mute));
  ASSERT_TRUE(engine.set_bus_volume_db("Master", c.master_db));
  ASSERT_TRUE(engine.set_bus_mute("Master", c.master_mute));
  EXPECT_NEAR(peak_on("Dialogue"), c.expected_peak, 1e-4f);
  // Another bus is untouched by the Dialogue settings.
  EXPECT_NEAR(peak_on("Music"), c.master_mute ? 0.0f : 0.5f * yt::db_to_linear(c.master_db), 1e-4f);
}

// A gain of -6.0206 dB is a factor of 0.5, so with both buses lowered 0.5 * 0.5 * 0.5 = 0.125, and
// +6 dB followed by -6 dB gives back 0.5. At -80 dB the factor is 0.0001, which leaves 0.00005,
// inside the 1e-4 tolerance around zero. The names become part of the test names, so they must be
// unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, BusRouting,
                         ::testing::Values(RoutingCase{"unity", 0, false, 0, false, 0.5f},
                                           RoutingCase{"bus_minus6", -6.0206f, false, 0, false, 0.25f},
                                           RoutingCase{"bus_muted", 0, true, 0, false, 0.0f},
                                           RoutingCase{"bus_minus80", -80, false, 0, false, 0.0f},
                                           RoutingCase{"master_minus6", 0, false, -6.0206f, false, 0.25f},
                                           RoutingCase{"master_muted", 0, false, 0, true, 0.0f},
                                           RoutingCase{"both_minus6", -6.0206f, false, -6.0206f, false, 0.125f},
                                           RoutingCase{"bus_plus6", 6.0206f, false, -6.0206f, false, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mix, SilentBusStillLetsTimePass) {
  // Muted before the first frame is rendered, so there is no ramp down and the whole mix can be
  // compared with exact zero.
  engine.set_bus_mute("SFX", true);
  AudioPlayer p(engine, "SFX");
  int ends = 0;
  auto c = p.finished.connect([&] { ++ends; });
  p.set_stream(constant(0.3, 0.5f));
  p.play();
  engine.update(0.2);
  EXPECT_NEAR(p.playback_position(), 0.2, 1e-9);
  // 0.4 s in all, past the 0.3 s stream: the end has to be reported although nothing was audible.
  engine.update(0.2);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(peak(engine.take_mixed_output()), 0.0f);
}

TEST_F(Mix, BusesCreatedAtRunTimeTakeOverTheirPlayers) {
  AudioPlayer p(engine, "Voices");  // no such bus yet: plays into Master
  p.set_stream(constant(1.0, 0.5f));
  p.play();
  engine.update(0.05);
  EXPECT_NEAR(peak(engine.take_mixed_output()), 0.5f, 1e-5f);
  ASSERT_TRUE(engine.add_bus("Voices", "Dialogue"));
  // A name that is already taken is refused, and the existing bus keeps its place.
  EXPECT_FALSE(engine.add_bus("Voices"));
  EXPECT_EQ(engine.bus_index("Voices"), 5);
  EXPECT_EQ(engine.bus_name(5), "Voices");
  engine.set_bus_mute("Dialogue", true);  // a bus sends through every bus above it
  engine.update(0.05);
  // The stretch just thrown away holds the ramp down to silence; the next one must be exactly
  // zero.
  engine.take_mixed_output();
  engine.update(0.05);
  EXPECT_EQ(peak(engine.take_mixed_output()), 0.0f);
  EXPECT_FLOAT_EQ(engine.bus_effective_gain("Voices"), 0.0f);
  EXPECT_FALSE(engine.set_bus_volume_db("Nowhere", -3));
  EXPECT_FALSE(engine.set_bus_mute("Nowhere", true));
}

TEST_F(Mix, PlayerVolumeAndBusMoves) {
  AudioPlayer p(engine, "Music");
  p.set_stream(constant(1.0, 0.5f));
  p.set_volume_db(-6.0206f);
  p.play();
  engine.update(0.05);
  EXPECT_NEAR(peak(engine.take_mixed_output()), 0.25f, 1e-4f);
  engine.set_bus_mute("Music", true);
  engine.update(0.02);
  engine.take_mixed_output();
  engine.update(0.05);
  EXPECT_EQ(peak(engine.take_mixed_output()), 0.0f);
  // The player's own -6 dB goes with it to the new bus: the muted Music bus no longer counts, and
  // 0.5 * 0.5 = 0.25 is heard again.
  p.set_bus("SFX");
  engine.update(0.02);
  engine.take_mixed_output();
  engine.update(0.05);
  EXPECT_NEAR(peak(engine.take_mixed_output()), 0.25f, 1e-4f);
}

TEST_F(Mix, VolumeChangesRampWithoutSteps) {
  AudioPlayer p(engine, "Music");
  p.set_stream(constant(1.0, 0.5f));
  p.play();
  engine.update(0.01);
  engine.take_mixed_output();
  p.set_volume_db(-6.0206f);
  engine.update(0.01);
  const auto block = engine.take_mixed_output();
  // 0.01 s is 480 frames of two samples each.
  ASSERT_EQ(block.size(), 960u);
  // Steps by two to follow the left channel, comparing each frame with the one before.
  for (size_t i = 2; i < block.size(); i += 2) {
    EXPECT_LE(block[i], block[i - 2] + 1e-7f);
    // Falling from 0.5 to 0.25 evenly over 480 frames takes about 0.0005 a frame, so 0.001 leaves
    // room for the ramp but not for a jump.
    EXPECT_LT(block[i - 2] - block[i], 0.001f) << "a step at frame " << i / 2;
  }
  EXPECT_GT(block[0], 0.49f);
  // The last left sample: the ramp must be complete within this block.
  EXPECT_NEAR(block[block.size() - 2], 0.25f, 1e-4f);
}

TEST_F(Mix, MonoFillsBothSidesStereoKeepsThem) {
  AudioPlayer mono(engine, "Master");
  mono.set_stream(constant(1.0, 0.25f));
  AudioPlayer stereo(engine, "Master");
  std::vector<float> lr;
  for (int i = 0; i < 48000; ++i) {
    lr.push_back(0.3f);
    lr.push_back(-0.2f);
  }
  stereo.set_stream(AudioStream::from_samples(lr, 2, 48000));
  mono.play();
  stereo.play();
  engine.update(0.01);
  const auto out = engine.take_mixed_output();
  // Index 100 is the left side of frame 50: 0.25 + 0.3 = 0.55. The right side is 0.25 - 0.2 =
  // 0.05.
  EXPECT_NEAR(out[100], 0.55f, 1e-6f);
  EXPECT_NEAR(out[101], 0.05f, 1e-6f);
}

TEST_F(Mix, TheMasterNeverLeavesFullScale) {
  std::vector<std::unique_ptr<AudioPlayer>> players;
  for (int i = 0; i < 8; ++i) {
    players.push_back(std::make_unique<AudioPlayer>(engine, "SFX"));
    players.back()->set_stream(constant(1.0, i % 2 ? 0.5f : -0.5f));
    players.back()->play();
  }
  // The positive players are stopped before anything is rendered. If they still sounded, the eight
  // would cancel to zero.
  players[1]->stop();
  players[3]->stop();
  players[5]->stop();
  players[7]->stop();  // four of -0.5 remain: -2.0 in all
  engine.update(0.05);
  const auto out = engine.take_mixed_output();
  for (float s : out) {
    ASSERT_GE(s, -1.0f);
    ASSERT_LE(s, 1.0f);
  }
  EXPECT_LT(out[10], -0.95f);
  EXPECT_EQ(yt::audio_detail::soft_clip(0.5f), 0.5f);  // quiet signals pass untouched
  EXPECT_GT(yt::audio_detail::soft_clip(0.95f), 0.9f);
  EXPECT_LE(yt::audio_detail::soft_clip(50.0f), 1.0f);
  EXPECT_EQ(yt::audio_detail::soft_clip(std::nanf("")), 0.0f);
}

TEST_F(Mix, TheTailAfterTheLoopEndIsNeverHeard) {
  std::vector<float> samples(48000, 0.1f);
  for (size_t i = 24000; i < samples.size(); ++i) samples[i] = 0.8f;  // past the loop end
  AudioStream s = AudioStream::from_samples(samples, 1, 48000);
  s.set_loop_mode(yt::LoopMode::forward);
  s.set_loop_begin(4800);
  s.set_loop_end(24000);
  AudioPlayer p(engine, "Music");
  p.set_stream(s);
  p.play();
  // The first pass ends at 0.5 s and each later one lasts 19200 frames, or 0.4 s, so 3 s crosses
  // the loop end seven times. One frame read past it would lift the peak towards 0.8.
  engine.update(3.0);
  const auto out = engine.take_mixed_output();
  EXPECT_EQ(out.size(), 2u * 3 * 48000);
  EXPECT_NEAR(peak(out), 0.1f, 1e-6f);
}

TEST_F(Mix, ResamplingKeepsPitchAndLevel) {
  // 1 kHz at 22 050 Hz, mixed at 48 kHz: still 1000 cycles a second at about the same level.
  AudioPlayer p(engine, "Dialogue");
  p.set_stream(AudioStream::from_samples(yt::test::sine(1000.0, 1.0, 22050, 1, 0.5f), 1, 22050));
  p.play();
  engine.update(0.5);
  const auto out = engine.take_mixed_output();
  int rising = 0;
  for (size_t i = 2; i < out.size(); i += 2)
    if (out[i - 2] < 0.0f && out[i] >= 0.0f) ++rising;
  // 0.5 s of 1000 Hz has 500 rising zero crossings; the margin of two covers the cycles cut at
  // either end.
  EXPECT_NEAR(rising, 500, 2);
  EXPECT_NEAR(peak(out), 0.5f, 0.01f);
}

}  // namespace

namespace {

// Amplitude of the `frequency` component of the left channel (Goertzel over whole cycles).
double tone_level(const std::vector<float>& stereo, double frequency, int rate) {
  // Correlates the left channel with a cosine and a sine, so the phase of the tone does not
  // matter. A sine of amplitude A sums to A * n / 2, which the factor 2 / n turns back into A. The
  // stretch must hold whole cycles, or other tones leak into the result.
  const size_t n = stereo.size() / 2;
  const double w = 2.0 * M_PI * frequency / rate;
  double re = 0, im = 0;
  for (size_t i = 0; i < n; ++i) {
    re += stereo[2 * i] * std::cos(w * static_cast<double>(i));
    im += stereo[2 * i] * std::sin(w * static_cast<double>(i));
  }
  return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(n);
}

TEST_F(Mix, ResamplingLeavesLittleOfTheImagesAboveTheVoiceBand) {
  AudioPlayer p(engine, "Dialogue");
  p.set_stream(AudioStream::from_samples(yt::test::sine(4000.0, 1.0, 22050, 1, 0.5f), 1, 22050));
  p.play();
  engine.update(0.5);
  const auto out = engine.take_mixed_output();
  const double wanted = tone_level(out, 4000.0, 48000);
  // Sampling at 22050 Hz mirrors 4000 Hz to 18050 Hz, which still fits below the 24000 Hz limit of
  // the mix. In 0.5 s the two tones make 2000 and 9025 whole cycles, so neither disturbs the
  // measurement of the other.
  const double image = tone_level(out, 22050.0 - 4000.0, 48000);
  EXPECT_NEAR(wanted, 0.5, 0.03);
  EXPECT_LT(image, wanted * 0.03);  // below -30 dB; a straight line between samples leaves -26 dB
}

}  // namespace
