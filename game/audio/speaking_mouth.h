#pragma once
// SpeakingMouth: while a voice plays, the speaking figure's painted face cycles through its
// mouth frames (closed, half-open, open, half-open).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resources.h"

namespace yt {
class Node3D;
class Sprite3D;
}  // namespace yt

namespace yt::game {

class SpeakingMouth {
 public:
  // Reads the frame index (closed-mouth path -> [half, open]); false when missing.
  bool load_index(const ResourceRoots& roots, const std::string& path);
  void register_sequence(const std::string& closed, const std::string& half, const std::string& open);
  // Takes over another animator's frame table (a second mouth for a second voice).
  void copy_frames_from(const SpeakingMouth& other) { frames_ = other.frames_; }
  // Whether a figure image (its closed-mouth path) has mouth frames, so it can be seen to speak.
  bool has_frames(const std::string& closed_path) const { return frames_.count(closed_path) != 0; }
  // Starts animating the figure's image (a Sprite3D under `figure`) for the utterance.
  void start(Node3D* figure, const std::string& voice_id);
  // Advances the frames from the voice's position; `playing` false closes the mouth.
  void update(double voice_seconds, bool playing);
  void close();
  const std::string& voice_id() const { return voice_id_; }
  // Whether the utterance is being animated on a figure that still shows one of its frames
  // (false once the menu closed the mouth, the room was rebuilt or the picture was changed).
  bool animating(const std::string& voice_id) const;

 private:
  std::map<std::string, std::vector<std::string>> frames_;
  Sprite3D* image_ = nullptr;
  std::weak_ptr<const void> image_alive_;  // expires with the figure (a rebuilt room)
  std::string closed_;
  std::string voice_id_;
};

}  // namespace yt::game
