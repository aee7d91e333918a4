#pragma once
// DialogueVoice: plays the recorded voice of story lines. Each line is looked up by its exact
// speaker and text in the voice index; one utterance plays at a time on the "Dialogue" bus.
// The controller connects `line_started` to its caption start and `line_finished` to its
// voice-finished handler, and calls update() once per frame after the audio engine.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio_stream.h"
#include "engine/core/resources.h"
#include "engine/core/signal.h"

namespace yt {
class AudioEngine;
class AudioPlayer;
}  // namespace yt

namespace yt::game {

class DialogueVoice {
 public:
  explicit DialogueVoice(AudioEngine& engine, const ResourceRoots& roots = ResourceRoots::standard());
  ~DialogueVoice();

  // Stops what plays, forgets the previous index and its loaded recordings, and reads the
  // voice index ("utterances" array). False with *error when it cannot be read: every line is
  // then silent.
  bool setup(const std::string& index_path, std::string* error = nullptr);

  // The utterance id for a speaker and text, or empty when the index has none.
  std::string resolve(const std::string& speaker, const std::string& text) const;
  // The whole record of an utterance, or null.
  const nlohmann::json* record(const std::string& id) const;

  // Plays the line's recording; false (and nothing plays) when it has none or cannot load.
  // Whatever played before stops either way.
  bool play_line(const std::string& speaker, const std::string& text);
  bool play_id(const std::string& id, double from_seconds = 0.0);
  // Length in seconds of the line's recording; 0 when it has none.
  double duration(const std::string& speaker, const std::string& text);
  // Stops the utterance without a finished event.
  void cancel();
  bool is_playing() const;
  const std::string& active_id() const { return active_id_; }
  double playback_position() const;
  void seek(double seconds);
  void set_paused(bool paused);
  // Plays an utterance again (the history of lines) on a player of its own on the same bus,
  // leaving the line's own playback, its position and its events untouched.
  bool replay_id(const std::string& id);
  void stop_replay();
  bool replay_playing() const;
  const std::string& replaying_id() const { return replay_id_; }
  // Emits line_finished for an utterance that reached its end this frame.
  void update();

  // Both carry the utterance id and its line text.
  Signal<std::string, std::string> line_started;
  Signal<std::string, std::string> line_finished;

 private:
  AudioEngine& engine_;
  const ResourceRoots& roots_;
  std::map<std::string, nlohmann::json> records_;
  std::map<std::string, std::string> lookup_;
  // Recordings by utterance id, loaded on first use and kept until the next setup; an empty
  // stream marks one that failed to load (logged once).
  std::map<std::string, AudioStream> streams_;
  std::unique_ptr<AudioPlayer> player_;
  std::unique_ptr<AudioPlayer> replay_player_;
  std::string replay_id_;
  // The recording of an utterance, or null when it has none.
  const AudioStream* recording(const std::string& id);
  std::string text_of(const std::string& id) const;

  std::string active_id_;
  bool was_playing_ = false;
};

}  // namespace yt::game
