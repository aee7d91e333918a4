#pragma once
// Where the mix goes. The SDL device pulls blocks from its own thread; without a device the
// engine mixes on the main thread as the game clock advances, so tests are deterministic.
#include <memory>
#include <string>

#include "engine/audio/mix_exchange.h"

namespace yt::audio_detail {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string name() const = 0;
  // True once the device has gone away (unplugged, driver lost): it pulls no more blocks.
  virtual bool lost() const = 0;
};

// Opens SDL's default output device (48 kHz, stereo, float; SDL converts to what the
// hardware takes) pulling from `exchange`, and starts it. Null with *error when SDL has no
// usable audio output. Initialises SDL's audio subsystem for its own lifetime only.
std::unique_ptr<AudioDevice> open_sdl_audio_device(MixExchange& exchange, int sample_rate, int buffer_frames,
                                                   std::string* error);

}  // namespace yt::audio_detail
