#pragma once
// The guidance's own voice: a friend's remark played on the "Dialogue" bus at -3 dB, with a
// speaking mouth of its own on that friend's figure while it plays.
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/signal.h"
#include "game/audio/speaking_mouth.h"

namespace yt {
class AudioEngine;
class AudioPlayer;
class Node3D;
}  // namespace yt

namespace yt::game {

class GuidanceVoice {
 public:
  static constexpr float kVolumeDb = -3.0f;

  GuidanceVoice(AudioEngine& engine, const ResourceRoots& roots);
  ~GuidanceVoice();
  GuidanceVoice(const GuidanceVoice&) = delete;
  GuidanceVoice& operator=(const GuidanceVoice&) = delete;

  SpeakingMouth& mouth() { return mouth_; }
  // Plays a remark's recording and animates `figure` (may be null) while it plays. False when
  // the file cannot be loaded (logged once per file); nothing plays then.
  bool play(const std::string& remark_id, const std::string& path, Node3D* figure);
  void stop();
  bool playing() const;
  const std::string& active_id() const { return active_id_; }
  // Drives the mouth from the playback position; call every frame the guidance runs.
  void update_mouth();

 private:
  void finished();

  const ResourceRoots& roots_;
  std::unique_ptr<AudioPlayer> player_;
  SpeakingMouth mouth_;
  std::string active_id_;
  std::string broken_path_;
  Connection finished_connection_;
};

}  // namespace yt::game
