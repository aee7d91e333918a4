/*
 * Converts between decibels and linear gain: -20 dB gives 0.1, and a gain of 10 gives 20 dB.
 */
#include "engine/audio/decibels.h"

#include <cmath>

namespace yt {

float db_to_linear(float db) {
  if (!(db > kSilenceDb)) return 0.0f;  // also catches NaN
  return std::pow(10.0f, db / 20.0f);
}

float linear_to_db(float linear) {
  constexpr float kFloor = 0.0001f;  // 10^(-80/20)
  if (!(linear > kFloor)) return kSilenceDb;
  return 20.0f * std::log10(linear);
}

}  // namespace yt
