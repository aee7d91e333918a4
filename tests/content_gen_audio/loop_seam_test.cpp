// The seam of a generated loop, judged as it is written and read back: a click at the seam
// is found even when the music has sharper attacks elsewhere, and a seamless loop passes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "tools/sound/sound_buffer.h"

#include "tools/sound/sound_file.h"

namespace yt::sound {
namespace {

// One second of a quiet 480 Hz tone (a whole number of periods, so it loops seamlessly).
float tone(std::size_t i) { return 0.2f * static_cast<float>(std::sin(2.0 * M_PI * 480.0 * i / kSampleRate)); }

TEST(LoopSeam, AClickStandsOutFromItsNeighbourhoodNotFromTheWholeSound) {
  struct Case {
    const char* what;
    std::function<float(std::size_t)> sample;
    bool clean;
  };
  constexpr std::size_t kFrames = kSampleRate;
  // A hard attack inside the loop: a step of 0.5 up and back down.
  const auto attack = [](std::size_t i) { return i >= kFrames / 2 && i < kFrames / 2 + 2400 ? 0.5f : 0.0f; };
  const Case cases[] = {
      {"a whole number of periods", tone, true},
      {"the same tone with a hard attack inside", [&](std::size_t i) { return tone(i) + attack(i); }, true},
      {"near silence with a tiny step at the seam", [](std::size_t i) { return i == 0 ? 0.002f : 0.0f; }, true},
      // The level creeps up by 0.3 over the loop and drops back where it turns: a click
      // smaller than the attack inside, yet all a listener hears at the seam.
      {"a level that drops back at the seam",
       [&](std::size_t i) { return tone(i) + attack(i) + 0.3f * static_cast<float>(i) / kFrames; }, false},
  };
  const auto dir = std::filesystem::temp_directory_path() / ("yetan-seam-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stereo loop(kFrames);
    for (std::size_t i = 0; i < kFrames; ++i) loop.left[i] = loop.right[i] = c.sample(i);
    const auto path = dir / "loop.wav";
    std::string error;
    ASSERT_TRUE(write_sound(path, loop, true, &error)) << error;
    SoundMeasure measure;
    ASSERT_TRUE(measure_sound(path, &measure, &error)) << error;
    EXPECT_EQ(loop_seam_clean(measure), c.clean)
        << "seam step " << measure.boundary_step << ", around it " << measure.seam_neighbourhood_step;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace yt::sound
