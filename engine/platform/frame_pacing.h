#pragma once
// How long the main loop rests after a frame so that it draws no faster than the display shows
// pictures. Where the swap waits for the display (vertical sync), nothing is added. Where it
// cannot (many software rasterisers and virtual displays offer no vertical sync) or does not
// (a hidden or minimised window swaps at once), the loop would otherwise draw hundreds of
// frames a second and keep every core busy for pictures nobody sees.
namespace yt {

struct FramePacing {
  double period = 1.0 / 60.0;  // seconds between two pictures of the display
  bool swap_waits = false;     // the driver accepted vertical sync
};

// The display's period for its refresh rate in hertz; 60 Hz when the rate is unknown (0) or
// implausible.
double display_period(int refresh_hz);

// Seconds to rest after a frame that took `frame_seconds` from its start to the end of its
// swap. A swap that returned in under a quarter of the period did not wait, whatever the
// driver said.
double pacing_rest(const FramePacing& pacing, double frame_seconds);

}  // namespace yt
