/*
 * Pins the conversion between decibels and linear gain in both directions. A table drives the
 * decibel side, including the silent floor and values that are not finite; the other side is
 * checked at single levels and by one round trip.
 */
#include "engine/audio/decibels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct DbCase {
  float db;
  float linear;
};

class DbToLinear : public ::testing::TestWithParam<DbCase> {};

TEST_P(DbToLinear, MatchesTheTable) {
  const DbCase c = GetParam();
  // The margin has a fixed and a relative part. At silence only 1e-5 remains, so a plain formula,
  // which gives 1e-4 at -80 dB, would fail: the floor has to be exactly cut to nothing.
  EXPECT_NEAR(yt::db_to_linear(c.db), c.linear, 1e-5f + c.linear * 1e-4f) << c.db << " dB";
}

INSTANTIATE_TEST_SUITE_P(Levels, DbToLinear,
                         ::testing::Values(DbCase{0.0f, 1.0f}, DbCase{-6.0206f, 0.5f}, DbCase{6.0206f, 2.0f},
                                           DbCase{-20.0f, 0.1f}, DbCase{-26.0206f, 0.05f}, DbCase{-2.0f, 0.794328f},
                                           DbCase{-1.4116f, 0.85f}, DbCase{-79.9f, 0.00010116f},
                                           // The floor and below are silence, as is an unusable level.
                                           DbCase{-80.0f, 0.0f}, DbCase{-120.0f, 0.0f},
                                           DbCase{-std::numeric_limits<float>::infinity(), 0.0f},
                                           DbCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

TEST(LinearToDb, SliderLevelsAndSilence) {
  EXPECT_NEAR(yt::linear_to_db(1.0f), 0.0f, 1e-5f);
  EXPECT_NEAR(yt::linear_to_db(0.05f), -26.0206f, 1e-3f);  // the slider's smallest step
  EXPECT_NEAR(yt::linear_to_db(0.85f), -1.4116f, 1e-3f);
  // 20 × log10(0.0001) is -80, so this gain sits right on the floor.
  EXPECT_FLOAT_EQ(yt::linear_to_db(0.0001f), yt::kSilenceDb);
  EXPECT_FLOAT_EQ(yt::linear_to_db(0.0f), yt::kSilenceDb);  // mute
  EXPECT_FLOAT_EQ(yt::linear_to_db(-1.0f), yt::kSilenceDb);
  EXPECT_NEAR(yt::db_to_linear(yt::linear_to_db(0.3f)), 0.3f, 1e-6f);
}

}  // namespace
