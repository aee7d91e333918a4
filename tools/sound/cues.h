#pragma once
// Short one-shot sounds for actions in the story, each in a small room.
#include <cstdint>

#include "tools/sound/sound_buffer.h"

namespace yt::sound {

Stereo card_shuffle(std::uint64_t seed);
Stereo card_take(std::uint64_t seed);
Stereo card_flip(std::uint64_t seed);
Stereo pen_write(std::uint64_t seed);
Stereo folder_slide(std::uint64_t seed);
Stereo paper_turn(std::uint64_t seed);
Stereo keys_in_tray(std::uint64_t seed);
Stereo dishes_light(std::uint64_t seed);
Stereo doorbell(std::uint64_t seed);
Stereo medication_reminder(std::uint64_t seed);
// What the caller hears while the other phone rings: two long rings, unanswered.
Stereo phone_ringback(std::uint64_t seed);
// The call gives up: a click and the short busy beeps.
Stereo phone_unanswered_end(std::uint64_t seed);
Stereo footsteps(std::uint64_t seed);
Stereo chair_move(std::uint64_t seed);
Stereo cup_set_down(std::uint64_t seed);
Stereo phone_vibration(std::uint64_t seed);

}  // namespace yt::sound
