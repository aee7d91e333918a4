#pragma once
// The game's sound: named buses sending into "Master", players on those buses, and the device
// the mix goes to. One AudioEngine per game, owned by whoever owns the game; call update(dt)
// once per frame on the main thread. Players' finished signals are emitted from update(), so
// every callback runs on the main thread.
#include <memory>
#include <string>
#include <vector>

namespace yt {

namespace audio_detail {
class EngineCore;
}

struct AudioEngineOptions {
  enum class Device {
    automatic,  // SDL's output device; the null device (one log line) when there is none
                // or when it is lost while playing
    null,       // no device: playback advances by the dt given to update(); what
                // fixed-step runs and tests want, so that sound keeps the game clock
  };
  Device device = Device::automatic;
  int buffer_frames = 512;  // the device's block; about 10.7 ms at 48 kHz
  // Null device only: keep every mixed block for take_mixed_output() (tests).
  bool record_null_output = false;
};

class AudioEngine {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr const char* kMasterBus = "Master";

  explicit AudioEngine(AudioEngineOptions options = {});
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  bool using_null_device() const;
  std::string device_name() const;
  int sample_rate() const { return kSampleRate; }

  // Hands queued changes to the mixer, takes its reports and emits the finished signals of
  // players that reached their natural end. With the null device it first mixes dt seconds.
  void update(double dt);

  // --- buses -------------------------------------------------------------------------------
  // Adds a bus at the end of the list; false when the name is empty or already taken, or the
  // bus limit is reached. An unknown `send` sends into "Master".
  bool add_bus(const std::string& name, const std::string& send = kMasterBus);
  bool has_bus(const std::string& name) const;
  int bus_count() const;
  std::string bus_name(int index) const;  // "" when out of range
  int bus_index(const std::string& name) const;  // -1 when absent
  // Changes of an unknown bus are ignored (false).
  bool set_bus_volume_db(const std::string& name, float db);
  float bus_volume_db(const std::string& name) const;  // 0 for an unknown bus
  bool set_bus_mute(const std::string& name, bool mute);
  bool bus_mute(const std::string& name) const;
  // The gain a bus finally applies (its level times every bus it sends through, 0 if any
  // of them is muted).
  float bus_effective_gain(const std::string& name) const;

  // Null device with record_null_output: everything mixed since the last call, interleaved
  // stereo at kSampleRate.
  std::vector<float> take_mixed_output();

  audio_detail::EngineCore& core() { return *core_; }

 private:
  std::shared_ptr<audio_detail::EngineCore> core_;
};

}  // namespace yt
