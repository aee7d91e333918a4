/*
 * Plays one remark at a time and keeps the speaking mouth in step with it. A non-empty active id
 * marks a remark as current: play sets it, and both stop and the player's finished signal clear it
 * and close the mouth.
 */
#include "game/guidance/guidance_voice.h"

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/scene/node3d.h"

namespace yt::game {

GuidanceVoice::GuidanceVoice(AudioEngine& engine, const ResourceRoots& roots)
    : roots_(roots), player_(std::make_unique<AudioPlayer>(engine, "Dialogue", "GuidanceVoice")) {
  player_->set_volume_db(kVolumeDb);
  finished_connection_ = player_->finished.connect([this] { finished(); });
}

GuidanceVoice::~GuidanceVoice() { mouth_.close(); }

bool GuidanceVoice::play(const std::string& remark_id, const std::string& path, Node3D* figure) {
  // Comes before the checks, so the previous remark ends even when the new one cannot be played.
  stop();
  if (path.empty() || path == broken_path_) return false;
  std::string error;
  auto stream = load_wav(roots_, path, &error);
  if (!stream) {
    // Remembered so that repeated requests for this path return early instead of loading and
    // logging again.
    broken_path_ = path;
    log::warn("guidance voice " + remark_id + ": " + error + "; the remark is shown silently");
    return false;
  }
  player_->set_stream(std::move(*stream));
  player_->play();
  active_id_ = remark_id;
  mouth_.start(figure, remark_id);
  return true;
}

void GuidanceVoice::stop() {
  player_->stop();
  active_id_.clear();
  mouth_.close();
}

bool GuidanceVoice::playing() const { return player_->playing(); }

void GuidanceVoice::update_mouth() {
  // Without a current remark the mouth is left as stop or finished closed it.
  if (active_id_.empty()) return;
  mouth_.update(player_->playback_position(), player_->playing());
}

void GuidanceVoice::finished() {
  active_id_.clear();
  mouth_.close();
}

}  // namespace yt::game
