/*
 * Animates a speaking figure by swapping its sprite's texture among registered mouth frames.
 * Starting finds the sprite and remembers its current texture as the closed mouth, which is also
 * the key to its frames. Updates choose a frame from the voice position, and closing puts the
 * remembered texture back. The sprite belongs to the scene, so its lifetime is checked before the
 * stored pointer is used.
 */
#include "game/audio/speaking_mouth.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/sprite3d.h"

namespace yt::game {

bool SpeakingMouth::load_index(const ResourceRoots& roots, const std::string& path) {
  std::string text;
  if (!roots.read_text(path, &text)) return false;
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_array() || it.value().size() < 2 || !it.value()[0].is_string() || !it.value()[1].is_string())
      continue;
    register_sequence(it.key(), it.value()[0].get<std::string>(), it.value()[1].get<std::string>());
  }
  return true;
}

void SpeakingMouth::register_sequence(const std::string& closed, const std::string& half, const std::string& open) {
  // The half-open frame is listed twice so the cycle opens and closes evenly before it repeats.
  frames_[closed] = {closed, half, open, half};
}

namespace {
Sprite3D* figure_image(Node3D* figure) {
  if (!figure) return nullptr;
  // The named children are preferred; failing those, the first Sprite3D met while visiting the
  // figure is used.
  for (const char* name : {"SeatedVisual", "CharacterVisual"})
    if (auto* s = dynamic_cast<Sprite3D*>(figure->find_child(name))) return s;
  Sprite3D* found = nullptr;
  figure->visit([&](Node& n) {
    if (!found) found = dynamic_cast<Sprite3D*>(&n);
  });
  return found;
}
}  // namespace

void SpeakingMouth::start(Node3D* figure, const std::string& voice_id) {
  close();
  Sprite3D* image = figure_image(figure);
  // A texture that is not a registered closed-mouth path leaves nothing animated, and the previous
  // figure has already been closed.
  if (!image || !frames_.count(image->texture)) return;
  image_ = image;
  image_alive_ = image->lifetime();
  closed_ = image->texture;
  voice_id_ = voice_id;
  image_->set_meta("mouth_source_path", closed_);
}

void SpeakingMouth::update(double t, bool playing) {
  if (image_ && image_alive_.expired()) image_ = nullptr;  // the room it belonged to is gone
  if (!image_) return;
  if (!playing) {
    close();
    return;
  }
  const auto& seq = frames_[closed_];
  // Seven frames a second of the voice's own time, so the mouth pauses and resumes with it.
  const int frame = static_cast<int>(std::floor(t * 7.0)) % static_cast<int>(seq.size());
  image_->texture = seq[static_cast<size_t>(frame)];
}

bool SpeakingMouth::animating(const std::string& voice_id) const {
  if (!image_ || image_alive_.expired() || voice_id_ != voice_id) return false;
  auto it = frames_.find(closed_);
  return it != frames_.end() && std::find(it->second.begin(), it->second.end(), image_->texture) != it->second.end();
}

void SpeakingMouth::close() {
  if (image_ && !image_alive_.expired()) {
    image_->texture = closed_;
    image_->remove_meta("mouth_source_path");
  }
  image_ = nullptr;
  closed_.clear();
  voice_id_.clear();
}

}  // namespace yt::game
