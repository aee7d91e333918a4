// The soundscape as it reaches the mix: which music and ambience play for a scene and step, the
// reading duck, the cues it lets through, and silence after stop_all. Each track of the test's
// manifest is a constant level on one channel (music left, ambience and cues right), so the
// mixed output says what plays and how loud; the late music may instead rise steadily over its
// four seconds, so that its level says how far it has played.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_player.h"
#include "game/audio/soundscape.h"
#include "tests/audio/audio_fixture.h"
#include "tests/support/test_wav.h"

namespace yt::game {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr float kMaster = 0.85f;  // the soundscape sets the master bus to it
constexpr float kWarm = 0.10f, kMemory = 0.20f, kLate = 0.40f;  // music levels, left
constexpr float kRoom = 0.20f, kCue = 0.30f;                    // ambience and cue levels, right

float db(float gain_db) { return std::pow(10.0f, gain_db / 20.0f); }

class SoundscapeMix : public test::NullAudio {
 protected:
  void SetUp() override {
    const auto folder = test::temp_file("audio").parent_path();
    std::filesystem::create_directories(folder / "assets/audio");
    nlohmann::json manifest = {{"tracks", nlohmann::json::array()}};
    auto& qa = manifest["qa"]["wav_decode_peak_nonempty_and_loop_boundary"] = nlohmann::json::array();
    const auto add = [&](const std::string& id, const std::string& bus, bool loop, float left, float right,
                         int frames = 0, bool rising = false) {
      if (frames == 0) frames = loop ? 48000 : 24000;
      std::vector<float> samples;
      for (int i = 0; i < frames; ++i) samples.insert(samples.end(), {rising ? left * i / frames : left, right});
      test::WavSpec format;
      format.channels = 2;
      format.float_samples = true;
      ASSERT_TRUE(test::write_test_wav(folder / "assets/audio" / (id + ".wav"), samples, format));
      manifest["tracks"].push_back(
          {{"id", id}, {"file", id + ".wav"}, {"loop", loop}, {"suggested_bus", bus}, {"suggested_gain_db", 0.0}});
      qa.push_back({{"id", id}, {"frames", frames}});
    };
    add("real_warm", "Music", true, kWarm, 0);
    add("memory_variant", "Music", true, kMemory, 0);
    add("late_sparse", "Music", true, kLate, 0, late_rises_ ? kLateSeconds * 48000 : 0, late_rises_);
    add("quiet_room", "Ambience", true, 0, kRoom);
    for (const char* cue : {"pen_write", "doorbell", "phone_ringback", "medication_reminder"})
      add(cue, "SFX", false, 0, kCue);
    add("audition", "AuditionOnly", false, 0, kCue);
    std::ofstream(folder / "assets/audio/manifest.json") << manifest.dump();
    roots_ = std::make_unique<ResourceRoots>(std::vector<std::filesystem::path>{folder});
    sound_ = std::make_unique<Soundscape>(engine, *roots_);
    sound_->setup();
  }
  // Runs the game's frames for `seconds`, then returns the mean left and right of the next 20 ms.
  std::pair<float, float> level_after(double seconds) {
    for (double t = 0; t < seconds; t += kDt) {
      sound_->update(kDt);
      engine.update(kDt);
    }
    engine.take_mixed_output();
    engine.update(0.02);
    const std::vector<float> mixed = engine.take_mixed_output();
    double left = 0, right = 0;
    for (size_t i = 0; i + 1 < mixed.size(); i += 2) {
      left += mixed[i];
      right += mixed[i + 1];
    }
    const double frames = static_cast<double>(mixed.size() / 2);
    return {static_cast<float>(left / frames), static_cast<float>(right / frames)};
  }

  static constexpr int kLateSeconds = 4;
  bool late_rises_ = false;  // the late music rises from silence to kLate over its four seconds
  std::unique_ptr<ResourceRoots> roots_;
  std::unique_ptr<Soundscape> sound_;
};

TEST_F(SoundscapeMix, MusicAndAmbienceFollowTheSceneAndStep) {
  struct Case {
    const char* scene;
    const char* step;
    float music;    // left
    float ambience; // right
  };
  const Case cases[] = {
      {"S00", "P01", kWarm, kRoom},
      {"S01", "P01", kMemory, kRoom * db(-5)},
      {"S03", "P05A", kMemory, kRoom * db(-7)},
      {"S00", "P03", kWarm, kRoom},
      {"S06", "P07", kLate, kRoom * db(-6)},
      {"S05", "P08", kLate, 0},  // no ambience in the hotel
      {"S00", "P10", kLate, kRoom},
      {"S00", "P11", 0, kRoom * db(-4)},  // no music in the last step, the room 4 dB lower
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.step);
    sound_->set_scene(c.scene, c.step);
    const auto [left, right] = level_after(0.6);  // longer than every fade
    EXPECT_NEAR(left, c.music * kMaster, 0.002f);
    EXPECT_NEAR(right, c.ambience * kMaster, 0.002f);
  }
}

TEST_F(SoundscapeMix, ReadingLowersTheMusicTenAndTheRoomThreeDecibels) {
  sound_->set_scene("S00", "P02");
  level_after(0.6);
  sound_->set_reading(true);
  const auto [left, right] = level_after(0.5);
  EXPECT_NEAR(left, kWarm * db(-10) * kMaster, 0.002f);
  EXPECT_NEAR(right, kRoom * db(-3) * kMaster, 0.002f);
  // A memory entered while reading starts its music already lowered.
  sound_->set_scene("S01", "P04");
  EXPECT_NEAR(level_after(0.1).first, kMemory * db(-10) * kMaster, 0.002f);
  sound_->set_reading(false);
  const auto [back_left, back_right] = level_after(0.5);
  EXPECT_NEAR(back_left, kMemory * kMaster, 0.002f);
  EXPECT_NEAR(back_right, kRoom * db(-5) * kMaster, 0.002f);
}

TEST_F(SoundscapeMix, CuesPlayOnlyWhenUnblockedKnownAndInTheirStep) {
  EXPECT_EQ(sound_->play_cue("pen_write"), nullptr) << "blocked until the first scene";
  sound_->set_scene("S05", "P06");  // no ambience: the right channel is the cues alone
  struct Case {
    const char* step;
    const char* cue;
    bool plays;
  };
  const Case cases[] = {
      {"P06", "pen_write", true},        {"P06", "doorbell", false},      {"P05B", "doorbell", true},
      {"P05B", "medication_reminder", true}, {"P06", "medication_reminder", false}, {"P05B", "phone_ringback", false},
      {"P06", "phone_ringback", true},   {"P06", "real_warm", false},     {"P06", "audition", false},
      {"P06", "no_such_cue", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " " + c.cue);
    sound_->set_scene("S05", c.step);
    level_after(0.6);  // the last cue has ended
    AudioPlayer* player = sound_->play_cue(c.cue);
    EXPECT_EQ(player != nullptr, c.plays);
    EXPECT_NEAR(level_after(0.05).second, c.plays ? kCue * kMaster : 0.0f, 0.002f);
  }
}

TEST_F(SoundscapeMix, StopAllSilencesEverythingAndBlocksCuesUntilTheNextScene) {
  sound_->set_scene("S00", "P05B");
  level_after(0.6);
  ASSERT_NE(sound_->play_cue("doorbell"), nullptr);
  sound_->stop_all();
  const auto [left, right] = level_after(0.05);
  EXPECT_EQ(left, 0.0f);
  EXPECT_EQ(right, 0.0f);
  EXPECT_EQ(sound_->play_cue("doorbell"), nullptr);
  sound_->set_scene("S00", "P05B");
  EXPECT_NEAR(level_after(0.6).first, kWarm * kMaster, 0.002f) << "the music starts again";
  EXPECT_NE(sound_->play_cue("doorbell"), nullptr);
}

class LateMusicMix : public SoundscapeMix {
 protected:
  LateMusicMix() { late_rises_ = true; }
};

// From P07 on the late music runs on untouched through every scene change, from the study into
// a memory and back, the hotel included; it starts from its beginning when it takes over from
// the memory's music, and the last step silences it. Its level tells how far it has played.
TEST_F(LateMusicMix, TheLateMusicRunsOnAcrossScenesAndStopsInTheLastStep) {
  sound_->set_scene("S06", "P06");
  EXPECT_NEAR(level_after(0.6).first, kMemory * kMaster, 0.002f) << "the memory's own music before P07";
  struct Case {
    const char* scene;
    const char* step;
    bool late_from_start;  // the late music starts here
  };
  const Case cases[] = {
      {"S00", "P07", true}, {"S06", "P07", false}, {"S00", "P07", false}, {"S05", "P08", false}, {"S00", "P09", false},
  };
  double played = 0.0;  // seconds of the late music heard so far
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.step);
    sound_->set_scene(c.scene, c.step);
    if (c.late_from_start) played = 0.0;
    const int frames = 30;
    const float left = level_after(frames * kDt - kDt / 2).first;
    played += frames * kDt;
    EXPECT_NEAR(left, kLate * static_cast<float>((played + 0.01) / kLateSeconds) * kMaster, 0.004f)
        << "the late music does not stand " << played << " s into its track";
    played += 0.02;  // the measured stretch
  }
  sound_->set_scene("S00", "P11");
  EXPECT_NEAR(level_after(0.6).first, 0.0f, 0.0005f) << "music in the last step";
}

}  // namespace
}  // namespace yt::game
