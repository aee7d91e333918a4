#pragma once
// Soundscape: every sound but the voices. One music track by scene and step, one room
// ambience, short cues for staged actions, the reading duck and the four buses' volumes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/resources.h"

namespace yt {
class AudioEngine;
class AudioPlayer;
}  // namespace yt

namespace yt::game {

class Soundscape {
 public:
  explicit Soundscape(AudioEngine& engine, const ResourceRoots& roots = ResourceRoots::standard());
  ~Soundscape();

  // Reads assets/audio/manifest.json and creates the buses "Music", "Ambience", "SFX" and
  // "Dialogue"; only the first call does anything.
  void setup();
  void set_scene(const std::string& scene, const std::string& step);
  // The player of the cue, or null when it does not play (unknown, refused, blocked).
  AudioPlayer* play_cue(const std::string& id);
  void set_reading(bool reading);
  void stop_actions();
  void stop_all();
  void set_bus_volume(const std::string& bus, double linear);
  double bus_volume(const std::string& bus) const;  // linear; 0 when muted

  bool one_shot_playing() const;
  bool fading() const { return music_fade_.active || ambience_fade_.active; }
  bool ringback_playing() const;
  bool doorbell_playing() const;
  void set_doorbells_paused(bool paused);
  void stop_doorbells();
  // Advances fades and drops finished cue players; once per frame.
  void update(double dt);

 private:
  struct Track {
    std::string file;
    bool loop = false;
    std::string bus;
    float gain_db = 0.0f;
    std::int64_t loop_end = 0;
  };
  struct Fade {
    float from = -80.0f, to = -80.0f;
    double time = 0.0, duration = 0.0;
    bool stop_at_end = false;
    bool active = false;
  };
  AudioStream* stream(const std::string& id);
  void fade(AudioPlayer& player, Fade& f, float to_db, double duration, bool stop_at_end);
  void step_fade(AudioPlayer& player, Fade& f, double dt);

  AudioEngine& engine_;
  const ResourceRoots& roots_;
  bool set_up_ = false;
  bool blocked_ = true;
  bool reading_ = false;
  std::string step_;
  std::map<std::string, Track> tracks_;
  std::map<std::string, AudioStream> streams_;
  std::unique_ptr<AudioPlayer> music_, ambience_, ringback_;
  std::vector<std::unique_ptr<AudioPlayer>> cues_;
  std::string music_id_, ambience_id_;
  float ambience_target_ = -80.0f;
  Fade music_fade_, ambience_fade_;
};

}  // namespace yt::game
