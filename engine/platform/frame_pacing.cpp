#include "engine/platform/frame_pacing.h"

#include <algorithm>

namespace yt {

double display_period(int refresh_hz) {
  if (refresh_hz < 24 || refresh_hz > 500) return 1.0 / 60.0;
  return 1.0 / static_cast<double>(refresh_hz);
}

double pacing_rest(const FramePacing& pacing, double frame_seconds) {
  if (!(frame_seconds >= 0.0)) frame_seconds = 0.0;  // a clock that went back (or NaN) rests a whole period
  if (pacing.swap_waits && frame_seconds >= pacing.period * 0.25) return 0.0;
  return std::max(0.0, pacing.period - frame_seconds);
}

}  // namespace yt
