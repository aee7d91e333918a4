#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_player.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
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
  for (int i = 0; i < 300 && ends == 0; ++i) {
    SDL_Delay(10);
    engine.update(0.0);  // the clock is the device's here
  }
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(p.playing());
}

TEST(SdlAudioDevice, NoDeviceFallsBackToTheNullDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  yt::AudioEngine engine;
  EXPECT_TRUE(engine.using_null_device());
  yt::AudioPlayer p(engine, "Master");
  p.set_stream(yt::AudioStream::from_samples(std::vector<float>(48000, 0.2f), 1, 48000));
  p.play();
  engine.update(0.5);
  EXPECT_NEAR(p.playback_position(), 0.5, 1e-9);
}

TEST(SdlAudioDevice, LeavesTheVideoSubsystemAlone) {
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    yt::AudioEngine engine;
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
  }
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
  EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
