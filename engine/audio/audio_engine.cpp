/*
 * Keeps the main-thread side of audio: a tree of buses, a fixed pool of player slots and the
 * commands that tell the mixer about changes. Blocks are rendered from the exchange by the output
 * device or, when there is none, by update() itself. Each update() then collects the mixer's
 * reports, frees sample data that is no longer needed, settles the players and emits their
 * finished signals. AudioEngine is a thin front that forwards to one shared core.
 */
#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_player.h"
#include "engine/audio/decibels.h"
#include "engine/audio/engine_core.h"
#include "engine/core/log.h"

namespace yt {
namespace audio_detail {

EngineCore::EngineCore(const AudioEngineOptions& options)
    : options_(options), exchange_(AudioEngine::kSampleRate) {
  // The lower bound also keeps mix_null() moving: with a block of 0 frames its loop would never
  // end.
  options_.buffer_frames = std::clamp(options_.buffer_frames, 64, 8192);
  // Master must stay at index 0, because chain_gain() ends its walk there and treats index 0 as
  // the root.
  buses_.push_back(Bus{AudioEngine::kMasterBus, "", 0.0f, false, 1.0f});
  free_slots_.reserve(kMaxVoices);
  // Filled from high to low because slots are taken from the back, so the first player gets slot
  // 0.
  for (int i = kMaxVoices - 1; i >= 0; --i) free_slots_.push_back(i);
  if (options_.device == AudioEngineOptions::Device::automatic) {
    std::string error;
    device_ = open_sdl_audio_device(exchange_, AudioEngine::kSampleRate, options_.buffer_frames, &error);
    if (!device_) log::warn("audio: " + error + "; sound runs on the null device");
  }
}

EngineCore::~EngineCore() {
  // The device goes first because it pulls blocks from exchange_, which is destroyed with the
  // other members after this body. Players that outlive the core are then marked as having no
  // slot.
  device_.reset();
  for (AudioPlayer* p : players_)
    if (p) p->slot_ = -1;
}

int EngineCore::bus_index(const std::string& name) const {
  for (size_t i = 0; i < buses_.size(); ++i)
    if (buses_[i].name == name) return static_cast<int>(i);
  return -1;
}

Bus* EngineCore::bus(const std::string& name) {
  const int i = bus_index(name);
  return i < 0 ? nullptr : &buses_[static_cast<size_t>(i)];
}

bool EngineCore::add_bus(const std::string& name, const std::string& send) {
  // The send is not checked, so a bus may name one that is added later. Until then its chain goes
  // straight to Master, and buses_changed() below recomputes it once the name exists.
  if (name.empty() || bus_index(name) >= 0 || buses_.size() >= static_cast<size_t>(kMaxBuses)) return false;
  buses_.push_back(Bus{name, send, 0.0f, false, 1.0f});
  buses_changed();
  // Players that named this bus before it existed played into Master; now they move.
  const int index = static_cast<int>(buses_.size()) - 1;
  for (size_t slot = 0; slot < players_.size(); ++slot) {
    AudioPlayer* p = players_[slot];
    if (!p || p->bus() != name) continue;
    // In this command index is the player's slot and bus the target; in a bus_gain command index
    // is the bus itself.
    MixCommand c;
    c.kind = MixCommand::Kind::bus;
    c.index = static_cast<int>(slot);
    c.bus = index;
    push(c);
  }
  return true;
}

// Multiplies the linear gains from this bus up to Master, so one muted bus on the way gives 0. For
// example, gains of 0.5 on a bus, 0.5 on its send and 1 on Master give 0.25.
float EngineCore::chain_gain(size_t index) const {
  float gain = 1.0f;
  // Follow the sends up to Master; a cycle or a missing send ends in Master.
  for (int depth = 0; depth <= kMaxBuses; ++depth) {
    const Bus& b = buses_[index];
    gain *= b.mute ? 0.0f : db_to_linear(b.volume_db);
    if (index == 0) return gain;
    const int next = bus_index(b.send);
    index = (next <= 0 || depth == kMaxBuses) ? 0 : static_cast<size_t>(next);
  }
  return gain;
}

void EngineCore::buses_changed() {
  for (size_t i = 0; i < buses_.size(); ++i) {
    const float gain = chain_gain(i);
    // One edit can alter every bus that sends through the edited one, so all are recomputed, but
    // only those whose result differs cost a command.
    if (gain == buses_[i].effective_gain) continue;
    buses_[i].effective_gain = gain;
    MixCommand c;
    c.kind = MixCommand::Kind::bus_gain;
    c.index = static_cast<int>(i);
    c.gain = gain;
    push(c);
  }
}

// Returns -1 when the pool is empty, and warns about that only once per engine.
int EngineCore::acquire_slot(AudioPlayer* player) {
  if (free_slots_.empty()) {
    if (!warned_full_) log::warn("audio: more than " + std::to_string(kMaxVoices) + " players; extra ones stay silent");
    warned_full_ = true;
    return -1;
  }
  const int slot = free_slots_.back();
  free_slots_.pop_back();
  players_[static_cast<size_t>(slot)] = player;
  return slot;
}

// Ignores -1, the value of a player without a slot. The slot goes to the back of the free list and
// is the next one handed out, so a slot number alone does not identify a player over time.
void EngineCore::release_slot(int slot) {
  if (slot < 0 || slot >= kMaxVoices) return;
  players_[static_cast<size_t>(slot)] = nullptr;
  free_slots_.push_back(slot);
}

// Tags the data with the exchange's pushed() value at this moment. update() drops it once
// collect() returns at least that number, so commands pushed earlier that may still refer to the
// data have been applied by then.
void EngineCore::retire(std::shared_ptr<const PcmData> data) {
  if (data) retired_.emplace_back(exchange_.pushed(), std::move(data));
}

void EngineCore::mix_null(double dt) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0.0) || !std::isfinite(dt)) return;
  // Every second given is mixed, so long steps in tests land exactly; only an absurd step is
  // cut to an hour rather than spending minutes mixing it.
  null_carry_ += std::min(dt, 3600.0) * AudioEngine::kSampleRate;
  // Only whole frames can be mixed, so the fraction is carried over. At 48000 Hz a step of 1/144 s
  // is 333.33 frames: 333 are mixed now and 0.33 is added to the next step, which keeps the sound
  // in time with the game clock.
  auto frames = static_cast<std::int64_t>(null_carry_);
  null_carry_ -= static_cast<double>(frames);
  const int block = options_.buffer_frames;
  // Two floats per frame, for the stereo pair.
  scratch_.resize(static_cast<size_t>(block) * 2);
  while (frames > 0) {
    const int n = static_cast<int>(std::min<std::int64_t>(frames, block));
    exchange_.render(scratch_.data(), n);
    if (options_.record_null_output) recorded_.insert(recorded_.end(), scratch_.begin(), scratch_.begin() + 2 * n);
    frames -= n;
  }
}

void EngineCore::update(double dt) {
  // A finished handler may tear down the whole game, engine included (a new game does);
  // this walk must still end on live state.
  const auto keep_alive = shared_from_this();
  if (device_ && device_->lost()) {
    // Without this, playback would stand still and anything waiting for a sound's end
    // would wait for ever.
    log::warn("audio: the output device " + device_->name() + " was lost; sound runs on the null device");
    // With the device gone, the check below mixes on the null path in this same update, so no step
    // is skipped.
    device_.reset();
  }
  if (!device_) mix_null(dt);
  const std::uint64_t applied = exchange_.collect(&reports_);
  // Frees retired data whose tag the mixer has reached: data tagged 12 stays while applied is 11
  // and goes at 12.
  std::erase_if(retired_, [applied](const auto& r) { return r.first <= applied; });

  // First settle every player, then emit: a finished handler may start, stop or destroy
  // players, which must not disturb this walk.
  std::vector<std::pair<int, std::uint32_t>> ended;
  for (size_t slot = 0; slot < players_.size(); ++slot) {
    AudioPlayer* p = players_[slot];
    if (p && p->sync(reports_[slot])) ended.emplace_back(static_cast<int>(slot), p->serial_);
  }
  for (const auto& [slot, serial] : ended) {
    // An earlier handler in this loop may have destroyed this player, given its slot to another or
    // started it again. The slot is therefore read afresh, and the signal is emitted only if the
    // serial still matches and nothing is playing.
    AudioPlayer* p = players_[static_cast<size_t>(slot)];
    if (p && p->serial_ == serial && !p->playing()) p->finished.emit();
  }
}

}  // namespace audio_detail

AudioEngine::AudioEngine(AudioEngineOptions options)
    : core_(std::make_shared<audio_detail::EngineCore>(options)) {}

AudioEngine::~AudioEngine() = default;

bool AudioEngine::using_null_device() const { return core_->null_device(); }
std::string AudioEngine::device_name() const { return core_->device_name(); }
void AudioEngine::update(double dt) { core_->update(dt); }

bool AudioEngine::add_bus(const std::string& name, const std::string& send) { return core_->add_bus(name, send); }
bool AudioEngine::has_bus(const std::string& name) const { return core_->bus_index(name) >= 0; }
int AudioEngine::bus_count() const { return static_cast<int>(core_->buses().size()); }
std::string AudioEngine::bus_name(int index) const {
  const auto& b = core_->buses();
  return index >= 0 && index < static_cast<int>(b.size()) ? b[static_cast<size_t>(index)].name : std::string();
}
int AudioEngine::bus_index(const std::string& name) const { return core_->bus_index(name); }

bool AudioEngine::set_bus_volume_db(const std::string& name, float db) {
  audio_detail::Bus* b = core_->bus(name);
  // NaN is refused because a NaN gain never equals itself, so buses_changed() would push a command
  // for it on every call. Values above 24 dB are lowered to 24 and still count as success.
  if (!b || std::isnan(db)) return false;
  b->volume_db = std::min(db, 24.0f);
  core_->buses_changed();
  return true;
}
float AudioEngine::bus_volume_db(const std::string& name) const {
  const int i = core_->bus_index(name);
  // An unknown bus reads as 0 dB, the same as an untouched one; has_bus() tells them apart.
  return i < 0 ? 0.0f : core_->buses()[static_cast<size_t>(i)].volume_db;
}
bool AudioEngine::set_bus_mute(const std::string& name, bool mute) {
  audio_detail::Bus* b = core_->bus(name);
  if (!b) return false;
  // The volume is kept while muted, so unmuting brings back the earlier level.
  b->mute = mute;
  core_->buses_changed();
  return true;
}
bool AudioEngine::bus_mute(const std::string& name) const {
  const int i = core_->bus_index(name);
  return i >= 0 && core_->buses()[static_cast<size_t>(i)].mute;
}
float AudioEngine::bus_effective_gain(const std::string& name) const {
  const int i = core_->bus_index(name);
  // The gain after all sends and mutes, as last computed by buses_changed(); an unknown bus gives
  // 0, like a silent one.
  return i < 0 ? 0.0f : core_->buses()[static_cast<size_t>(i)].effective_gain;
}

std::vector<float> AudioEngine::take_mixed_output() { return core_->take_recorded(); }

}  // namespace yt
