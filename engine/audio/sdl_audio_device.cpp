/*
 * Plays what a MixExchange renders through SDL. open_sdl_audio_device builds the object, and open
 * brings up the audio subsystem, opens the default output and unpauses it. From then on SDL calls
 * callback on its own thread, and the exchange fills the buffer it is given. The device holds only
 * a reference to the exchange, so the exchange must outlive it.
 */
#include <SDL.h>

#include "engine/audio/audio_device.h"

namespace yt::audio_detail {

namespace {

class SdlAudioDevice final : public AudioDevice {
 public:
  explicit SdlAudioDevice(MixExchange& exchange) : exchange_(exchange) {}
  ~SdlAudioDevice() override {
    // Closing comes first, while the subsystem is still up, so that no callback is left using
    // exchange_.
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the callback to return
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool open(int sample_rate, int buffer_frames, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("no audio subsystem: ") + SDL_GetError();
      return false;
    }
    // Set before the device is opened, so the destructor balances the init even if opening fails.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(buffer_frames);
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our 48 kHz stereo float to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      if (error) *error = std::string("no audio output: ") + SDL_GetError();
      return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    name_ = std::string("SDL ") + (driver ? driver : "?");
    // SDL opens a device paused; callbacks start here, once the fields are set.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  std::string name() const override { return name_; }
  bool lost() const override { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

 private:
  static void SDLCALL callback(void* userdata, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    // SDL counts bytes, the exchange stereo frames of 8 bytes: 4096 bytes are 512 frames.
    self->exchange_.render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
  }

  MixExchange& exchange_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::string name_;
};

}  // namespace

std::unique_ptr<AudioDevice> open_sdl_audio_device(MixExchange& exchange, int sample_rate, int buffer_frames,
                                                   std::string* error) {
  auto device = std::make_unique<SdlAudioDevice>(exchange);
  if (!device->open(sample_rate, buffer_frames, error)) return nullptr;
  return device;
}

}  // namespace yt::audio_detail
