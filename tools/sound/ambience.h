#pragma once
// Room ambiences: a noise bed cross-faded into itself plus events (clock ticks, waves) that
// wrap around the loop, so every ambience loops without a seam.
#include <cstdint>

#include "tools/sound/sound_buffer.h"

namespace yt::sound {

// The study at night: a low room tone, a faint fridge hum, a wall clock ticking.
Stereo night_room(std::uint64_t seed);
// The island: wind over the roof and the sea below.
Stereo island_wind_and_sea(std::uint64_t seed);
// An old living room in the afternoon: a slow clock, the street far off.
Stereo old_living_room(std::uint64_t seed);
// The little watch shop: many small clocks ticking at their own pace.
Stereo watch_shop(std::uint64_t seed);
// A shore hotel corridor room: air conditioning, mains hum.
Stereo hotel_room(std::uint64_t seed);

// Makes the first `loop_frames` of a longer buffer loop: the part past the loop end is
// cross-faded (equal power) into the head.
void crossfade_loop(Stereo& buffer, std::size_t loop_frames);

}  // namespace yt::sound
