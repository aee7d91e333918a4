#pragma once
// A player of one stream on one bus. It is a Node, so it can live in the scene tree and carry
// metadata (e.g. which cue it plays). A player whose engine is gone stays silent.
//
// `playing()` is true from play() until stop() or the natural end; pausing (stream_paused)
// holds the position without ending playback, so waits for the end keep waiting.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_stream.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace yt {

class AudioEngine;
namespace audio_detail {
class EngineCore;
struct VoiceReport;
}

class AudioPlayer : public Node {
 public:
  explicit AudioPlayer(AudioEngine& engine, std::string bus = "Master", std::string name = "AudioPlayer");
  ~AudioPlayer() override;
  const char* type_name() const override { return "AudioPlayer"; }

  // A new stream stops what plays.
  void set_stream(AudioStream stream);
  const AudioStream& stream() const { return stream_; }
  bool has_stream() const { return !stream_.empty(); }
  double stream_length() const { return stream_.length(); }

  // An unknown bus plays into "Master" until a bus of that name is added.
  void set_bus(std::string bus);
  const std::string& bus() const { return bus_; }

  void set_volume_db(float db);
  float volume_db() const { return volume_db_; }

  // Starts from `from_seconds` (clamped into the stream) and clears the paused flag. Nothing
  // plays without a stream.
  void play(double from_seconds = 0.0);
  void stop();
  bool playing() const { return playing_; }
  void set_stream_paused(bool paused);
  bool stream_paused() const { return paused_; }
  // Moves the playing position; ignored while not playing.
  void seek(double seconds);
  // Seconds into the stream; 0 while not playing.
  double playback_position() const;

  // Emitted on the main thread (from AudioEngine::update) when playback reaches the stream's
  // end; never for stop(), a new play() or a looping stream.
  Signal<> finished;

 private:
  friend class audio_detail::EngineCore;
  // Called by the engine with the mixer's report of this player's voice. Returns true when
  // playback has just ended naturally (the engine then emits `finished`).
  bool sync(const audio_detail::VoiceReport& report);
  void send_start(double from_seconds);
  std::uint32_t next_serial();

  std::weak_ptr<audio_detail::EngineCore> core_;
  int slot_ = -1;
  AudioStream stream_;
  std::string bus_;
  float volume_db_ = 0.0f;
  bool playing_ = false;
  bool paused_ = false;
  std::uint32_t serial_ = 0;
  std::int64_t frame_ = 0;
  std::uint32_t frac_ = 0;
};

}  // namespace yt
