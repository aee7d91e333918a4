/*
 * Runs the engine on SDL's own audio drivers, chosen through environment variables that must be
 * set before the engine is built. Here the device's thread moves playback on, so the tests wait in
 * real time and call engine.update to pick up what has happened. They cover a natural end, the
 * exact samples written, the fallback when no driver opens, and SDL's video side staying up.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_player.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // Keeps the name as a bare pointer, so it must outlive the object, as the string literals here
  // do. The old value is copied, because setenv may invalidate what getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was unset is removed again, which is not the same as setting it to an empty
    // string.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SdlAudioDevice, PlaysToTheEndOnTheAudioThread) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  yt::AudioEngine engine;
  ASSERT_FALSE(engine.using_null_device());
  EXPECT_EQ(engine.device_name(), "SDL dummy");
  yt::AudioPlayer p(engine, "Master");
  int ends = 0;
  auto c = p.finished.connect([&] { ++ends; });
  p.set_stream(yt::AudioStream::from_samples(std::vector<float>(4800, 0.2f), 1, 48000));  // 0.1 s
  p.play();
  // Gives up after about 3 s, so a device that never moves on fails the test instead of hanging
  // it.
  for (int i = 0; i < 300 && ends == 0; ++i) {
    SDL_Delay(10);
    engine.update(0.0);  // the clock is the device's here
  }
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(p.playing());
}

TEST(SdlAudioDevice, TheDiskDriverRecordsExactlyWhatWasPlayed) {
  // The process id keeps test runs going on at the same time from writing to one file.
  const std::string file = ::testing::TempDir() + "yetan-disk-audio-" + std::to_string(getpid()) + ".raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", file.c_str());
  {
    yt::AudioEngine engine;
    ASSERT_EQ(engine.device_name(), "SDL disk");
    engine.add_bus("SFX");
    engine.set_bus_volume_db("SFX", -6.0206f);
    yt::AudioPlayer p(engine, "SFX");
    p.set_stream(yt::AudioStream::from_samples(std::vector<float>(2205, 0.5f), 1, 22050));  // 0.1 s
    p.play();
    for (int i = 0; i < 300 && p.playing(); ++i) {
      SDL_Delay(10);
      engine.update(0.0);
    }
    ASSERT_FALSE(p.playing());
    // The inner scope then closes the engine and its device before the file is read.
    SDL_Delay(50);  // let the last block reach the file
  }
  std::vector<float> mixed;
  {
    std::ifstream raw(file, std::ios::binary);
    float v = 0;
    while (raw.read(reinterpret_cast<char*>(&v), sizeof(v))) mixed.push_back(v);
  }
  std::remove(file.c_str());
  ASSERT_GE(mixed.size(), 2u * 4800);
  size_t heard = 0;
  for (size_t i = 0; i + 1 < mixed.size(); i += 2) {
    // The device also writes silence before playback starts and after it ends; those frames are
    // skipped.
    if (mixed[i] == 0.0f) continue;
    ++heard;
    // 0.5 lowered by 6.0206 dB is 0.25. A constant stays constant when resampled, so every heard
    // frame can be checked.
    ASSERT_NEAR(mixed[i], 0.25f, 1e-5f) << "frame " << i / 2;
    ASSERT_EQ(mixed[i + 1], mixed[i]);
  }
  EXPECT_NEAR(static_cast<double>(heard), 4800.0, 2.0);  // 0.1 s at 48 kHz
}

TEST(SdlAudioDevice, NoDeviceFallsBackToTheNullDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  yt::AudioEngine engine;
  EXPECT_TRUE(engine.using_null_device());
  yt::AudioPlayer p(engine, "Master");
  p.set_stream(yt::AudioStream::from_samples(std::vector<float>(48000, 0.2f), 1, 48000));
  p.play();
  // With the null device the argument drives the clock again, so no waiting is needed.
  engine.update(0.5);
  EXPECT_NEAR(p.playback_position(), 0.5, 1e-9);
}

TEST(SdlAudioDevice, LeavesTheVideoSubsystemAlone) {
  // Lets SDL's video start without a display.
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    yt::AudioEngine engine;
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
  }
  // The engine must shut down just the audio subsystem it started; a full SDL_Quit would take
  // video down too.
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
  EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
