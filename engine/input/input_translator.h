#pragma once
// Turns SDL events into input::Events and keeps the little state that needs: which fingers are
// down under which index, which keys are held, whether the app is in the background.
#include <SDL.h>

#include <array>
#include <vector>

#include "engine/input/input_event.h"

namespace yt::input {

class Translator {
 public:
  // The window size turns touch coordinates (SDL gives them as fractions of the window) into
  // window pixels. Window resize events keep it current.
  Translator(int window_width, int window_height) { set_window_size(window_width, window_height); }
  void set_window_size(int width, int height);

  // Zero, one or more engine events for one SDL event. Events the game has no use for give
  // none.
  std::vector<Event> translate(const SDL_Event& event);

  bool key_held(Key key) const { return held_[static_cast<size_t>(key)]; }
  // The held arrows as a direction: left -x, right +x, up -y, down +y (opposites cancel).
  glm::vec2 arrow_direction() const;
  int fingers_down() const { return static_cast<int>(fingers_.size()); }
  bool in_background() const { return background_; }

  static Key key_for(SDL_Scancode scancode);

 private:
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID id;
    int index;
  };
  void translate_touch(const SDL_TouchFingerEvent& e, std::vector<Event>* out);
  void enter_background(std::vector<Event>* out);
  Finger* find_finger(SDL_TouchID touch, SDL_FingerID id);
  int free_index() const;
  void release_keys() { held_.fill(false); }

  float width_ = 1.0f;
  float height_ = 1.0f;
  std::vector<Finger> fingers_;
  std::array<bool, kKeyCount> held_{};
  bool background_ = false;
};

}  // namespace yt::input
