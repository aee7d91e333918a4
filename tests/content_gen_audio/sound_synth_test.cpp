// The synthesiser's building blocks: loops that close without a seam, and sounds that come out
// the same every time.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/sound/ambience.h"
#include "tools/sound/random_source.h"
#include "tools/sound/sound_buffer.h"
#include "tools/sound/sound_catalog.h"

namespace yt::sound {
namespace {

// The two loop helpers are tested on small buffers built by hand, and the catalog on its listed
// properties and on rendered samples. The step measured here is the jump a listener would meet
// when the last frame is followed by the first, taken from whichever channel jumps more. The
// crossfade test holds it against the steps found inside the sound.
double seam_step(const Stereo& loop) {
  return std::max(std::fabs(loop.left.front() - loop.left.back()), std::fabs(loop.right.front() - loop.right.back()));
}

TEST(WrapTail, WhatRingsPastTheLoopEndSoundsAtItsHead) {
  Stereo buffer(1000);
  // A note that starts near the end and rings on 300 frames past it.
  for (std::size_t i = 900; i < 1300; ++i) {
    // The buffer grows by one frame at a time once the note passes frame 1000, and ends at 1300
    // frames.
    buffer.resize(std::max(buffer.frames(), i + 1));
    buffer.left[i] = buffer.right[i] = 0.5f;
  }
  wrap_tail(buffer, 1000);
  ASSERT_EQ(buffer.frames(), 1000u);
  // The 300 frames past the end land on frames 0 to 299, so frame 300 is the first left silent,
  // and the note's own start at 950 stays at 0.5 without being doubled.
  EXPECT_FLOAT_EQ(buffer.left[0], 0.5f);
  EXPECT_FLOAT_EQ(buffer.left[299], 0.5f);
  EXPECT_FLOAT_EQ(buffer.left[300], 0.0f);
  EXPECT_FLOAT_EQ(buffer.left[950], 0.5f);
}

TEST(CrossfadeLoop, NoiseClosesAsSmoothlyAsItRuns) {
  // A fixed seed gives the same noise on each run, so the bound below can't pass one time and fail
  // the next.
  RandomSource random(7);
  const std::size_t loop = seconds_to_frames(1.0);
  // The extra 0.3 seconds is material beyond the loop for the crossfade to use; afterwards only
  // the loop's length remains.
  Stereo bed(loop + seconds_to_frames(0.3));
  float smooth = 0.0f;
  for (std::size_t i = 0; i < bed.frames(); ++i) {
    smooth = smooth * 0.999f + random.noise() * 0.01f;  // slow, so neighbours are close
    bed.left[i] = bed.right[i] = smooth;
  }
  // Measured before the crossfade, which changes the buffer in place. If the largest step is 0.01,
  // the seam may jump by up to 0.015.
  double largest = 0.0;
  for (std::size_t i = 1; i < bed.frames(); ++i) largest = std::max(largest, double(std::fabs(bed.left[i] - bed.left[i - 1])));
  crossfade_loop(bed, loop);
  ASSERT_EQ(bed.frames(), loop);
  EXPECT_LE(seam_step(bed), largest * 1.5);
}

TEST(SoundCatalog, NamesEverySoundTheGamePlaysOnItsBus) {
  struct Expected {
    const char* id;
    const char* bus;
    bool loop;
  };
  const Expected expected[] = {
      {"real_warm", "Music", true},      {"memory_variant", "Music", true},     {"late_sparse", "Music", true},
      {"quiet_room", "Ambience", true},  {"card_shuffle", "SFX", false},        {"card_take", "SFX", false},
      {"card_flip", "SFX", false},       {"pen_write", "SFX", false},           {"folder_slide", "SFX", false},
      {"paper_turn", "SFX", false},      {"keys_in_tray", "SFX", false},        {"dishes_light", "SFX", false},
      {"phone_ringback", "SFX", false},  {"phone_unanswered_end", "SFX", false}, {"medication_reminder", "SFX", false},
      {"doorbell", "SFX", false}};
  for (const auto& e : expected) {
    const SoundRecipe* found = nullptr;
    for (const auto& recipe : sound_catalog()) {
      if (recipe.id == e.id) found = &recipe;
    }
    // Stops before the null pointer is read. Sounds in the catalog beyond those expected are not
    // an error.
    ASSERT_NE(found, nullptr) << e.id;
    EXPECT_EQ(found->bus, e.bus) << e.id;
    EXPECT_EQ(found->loop, e.loop) << e.id;
    EXPECT_LT(found->gain_db, 0.0) << e.id;  // every sound sits under the voices
  }
}

TEST(SoundCatalog, RecipesGiveTheSameSamplesEveryTime) {
  for (const auto& recipe : sound_catalog()) {
    if (recipe.id != "card_shuffle" && recipe.id != "quiet_room" && recipe.id != "doorbell") continue;
    const auto first = recipe.render();
    // Rendering twice in one process shows up state carried over from the first call, and the
    // samples are compared exactly, with no tolerance.
    const auto second = recipe.render();
    EXPECT_EQ(first.left, second.left) << recipe.id;
    EXPECT_EQ(first.right, second.right) << recipe.id;
    // Two silent buffers would also be equal, so the sound must reach a peak above 0.01, or -40
    // dB.
    EXPECT_GT(peak_of(first), 0.01) << recipe.id;
  }
}

}  // namespace
}  // namespace yt::sound
