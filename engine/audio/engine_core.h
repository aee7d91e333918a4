#pragma once
// The engine's main-thread state, shared with its players through weak pointers so that a
// player outliving the engine is harmless.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/mix_exchange.h"

namespace yt {
class AudioPlayer;
}

namespace yt::audio_detail {

struct Bus {
  std::string name;
  std::string send;
  float volume_db = 0.0f;
  bool mute = false;
  float effective_gain = 1.0f;  // sent to the mixer
};

class EngineCore : public std::enable_shared_from_this<EngineCore> {
 public:
  explicit EngineCore(const AudioEngineOptions& options);
  ~EngineCore();
  EngineCore(const EngineCore&) = delete;
  EngineCore& operator=(const EngineCore&) = delete;

  void update(double dt);

  // Buses.
  bool add_bus(const std::string& name, const std::string& send);
  int bus_index(const std::string& name) const;
  // The bus a player of this name plays into: the named bus, else Master.
  int route(const std::string& name) const { return std::max(0, bus_index(name)); }
  Bus* bus(const std::string& name);
  const std::vector<Bus>& buses() const { return buses_; }
  void buses_changed();

  // Players.
  int acquire_slot(AudioPlayer* player);
  void release_slot(int slot);
  std::uint32_t next_serial(int slot) { return ++slot_serials_[static_cast<size_t>(slot)]; }
  void push(const MixCommand& command) { exchange_.push(command); }
  // Keeps sample data alive until the mixer has applied every command queued so far (after
  // which it can no longer be reading it).
  void retire(std::shared_ptr<const PcmData> data);

  bool null_device() const { return !device_; }
  std::string device_name() const { return device_ ? device_->name() : "null"; }
  std::vector<float> take_recorded() { return std::exchange(recorded_, {}); }

 private:
  void mix_null(double dt);
  float chain_gain(size_t index) const;

  AudioEngineOptions options_;
  MixExchange exchange_;
  std::unique_ptr<AudioDevice> device_;  // after exchange_: closed before it goes

  std::vector<Bus> buses_;
  std::array<AudioPlayer*, kMaxVoices> players_{};
  std::array<std::uint32_t, kMaxVoices> slot_serials_{};
  std::vector<int> free_slots_;
  bool warned_full_ = false;
  std::vector<std::pair<std::uint64_t, std::shared_ptr<const PcmData>>> retired_;
  std::array<VoiceReport, kMaxVoices> reports_{};

  double null_carry_ = 0.0;  // fractional frames not yet mixed
  std::vector<float> scratch_;
  std::vector<float> recorded_;
};

}  // namespace yt::audio_detail
