/*
 * Turns a player's calls into MixCommands for its mixer slot and mirrors the playback state on the
 * main thread. Each start, stop and seek takes a new serial, and sync() accepts only reports
 * carrying the latest one, so a stale report cannot undo a newer call. With the engine gone or no
 * slot held, no command is sent.
 */
#include "engine/audio/audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/decibels.h"
#include "engine/audio/engine_core.h"

namespace yt {

using audio_detail::MixCommand;

AudioPlayer::AudioPlayer(AudioEngine& engine, std::string bus, std::string name)
    : Node(std::move(name)), bus_(std::move(bus)) {
  core_ = engine.core().weak_from_this();
  if (auto core = core_.lock()) slot_ = core->acquire_slot(this);
}

AudioPlayer::~AudioPlayer() {
  auto core = core_.lock();
  if (!core || slot_ < 0) return;
  // The order matters: the stop makes the mixer drop its raw sample pointer, retire() keeps the
  // samples until that stop has been applied, and the slot is given up only after its last
  // command.
  MixCommand c;
  c.kind = MixCommand::Kind::stop;
  c.index = slot_;
  c.serial = core->next_serial(slot_);
  core->push(c);
  core->retire(stream_.data());
  core->release_slot(slot_);
}

std::uint32_t AudioPlayer::next_serial() {
  auto core = core_.lock();
  serial_ = (core && slot_ >= 0) ? core->next_serial(slot_) : serial_ + 1;
  return serial_;
}

void AudioPlayer::set_stream(AudioStream stream) {
  // The stop must be queued before retire(), which holds the old samples only until the commands
  // queued so far have been applied.
  if (playing_) stop();
  if (auto core = core_.lock()) core->retire(stream_.data());
  stream_ = std::move(stream);
}

void AudioPlayer::set_bus(std::string bus) {
  bus_ = std::move(bus);
  auto core = core_.lock();
  if (!core || slot_ < 0) return;
  MixCommand c;
  c.kind = MixCommand::Kind::bus;
  c.index = slot_;
  c.bus = core->route(bus_);
  core->push(c);
}

void AudioPlayer::set_volume_db(float db) {
  // NaN keeps the old level, since std::min would not reliably filter it. The cap of 24 dB is a
  // gain of about 15.8; there is no lower limit here.
  if (std::isnan(db)) return;
  volume_db_ = std::min(db, 24.0f);
  auto core = core_.lock();
  if (!core || slot_ < 0) return;
  MixCommand c;
  c.kind = MixCommand::Kind::gain;
  c.index = slot_;
  c.gain = db_to_linear(volume_db_);
  core->push(c);
}

void AudioPlayer::send_start(double from_seconds) {
  auto core = core_.lock();
  if (!core || slot_ < 0) return;
  const double rate = stream_.sample_rate();
  // Splits the position into whole frames and a 32-bit fraction: 1.25 s at 22050 Hz is 27562.5, so
  // frame 27562 and frac 2147483648. NaN is replaced first because clamp would let it through to
  // the integer cast.
  const double at = std::clamp(std::isnan(from_seconds) ? 0.0 : from_seconds, 0.0, stream_.length()) * rate;
  frame_ = static_cast<std::int64_t>(at);
  frac_ = static_cast<std::uint32_t>((at - std::floor(at)) * 4294967296.0);
  MixCommand c;
  c.kind = MixCommand::Kind::start;
  c.index = slot_;
  c.serial = next_serial();
  // A raw pointer: stream_ keeps the samples alive while the voice may read them.
  c.data = stream_.data().get();
  c.frame = frame_;
  c.frac = frac_;
  c.flag = false;
  c.loop = stream_.loops();
  c.loop_begin = stream_.effective_loop_begin();
  c.loop_end = stream_.effective_loop_end();
  c.gain = db_to_linear(volume_db_);
  c.bus = core->route(bus_);
  core->push(c);
  playing_ = true;
}

void AudioPlayer::play(double from_seconds) {
  paused_ = false;
  if (stream_.empty()) {
    if (playing_) stop();
    return;
  }
  send_start(from_seconds);
}

void AudioPlayer::stop() {
  playing_ = false;
  frame_ = 0;
  frac_ = 0;
  auto core = core_.lock();
  if (!core || slot_ < 0) return;
  MixCommand c;
  c.kind = MixCommand::Kind::stop;
  c.index = slot_;
  c.serial = next_serial();
  core->push(c);
}

// Takes no new serial, so position reports already under way stay valid.
void AudioPlayer::set_stream_paused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  auto core = core_.lock();
  if (!core || slot_ < 0) return;
  MixCommand c;
  c.kind = MixCommand::Kind::pause;
  c.index = slot_;
  c.flag = paused;
  core->push(c);
}

void AudioPlayer::seek(double seconds) {
  if (!playing_) return;
  auto core = core_.lock();
  if (!core || slot_ < 0) return;
  const double rate = stream_.sample_rate();
  const double at = std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, stream_.length()) * rate;
  frame_ = static_cast<std::int64_t>(at);
  frac_ = static_cast<std::uint32_t>((at - std::floor(at)) * 4294967296.0);
  MixCommand c;
  c.kind = MixCommand::Kind::seek;
  c.index = slot_;
  c.serial = next_serial();
  c.frame = frame_;
  c.frac = frac_;
  core->push(c);
}

double AudioPlayer::playback_position() const {
  if (!playing_ || stream_.sample_rate() <= 0) return 0.0;
  return (static_cast<double>(frame_) + frac_ / 4294967296.0) / stream_.sample_rate();
}

bool AudioPlayer::sync(const audio_detail::VoiceReport& report) {
  // A report from before our latest start/stop/seek says nothing about the playback now.
  if (report.serial != serial_ || !playing_) return false;
  frame_ = report.frame;
  frac_ = report.frac;
  if (report.playing) return false;
  // The mixer sets finished_serial only when a voice runs out, so a match means a natural end.
  playing_ = false;
  return report.finished_serial == serial_;
}

}  // namespace yt
