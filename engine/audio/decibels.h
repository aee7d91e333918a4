#pragma once
// Levels in decibels and their linear gains. -80 dB is the floor: at or below it a sound is
// silent (gain 0), which is what a fade "to silence" means.
namespace yt {

inline constexpr float kSilenceDb = -80.0f;

// 10^(db/20); 0 at or below kSilenceDb and for NaN.
float db_to_linear(float db);
// 20·log10(linear); kSilenceDb for 0, negative or anything below 0.0001.
float linear_to_db(float linear);

}  // namespace yt
