#pragma once
// A headless run of the real window for tests: a fixed-step App under the offscreen video
// driver, frames run with the test's update/draw/event callbacks, input injected as the SDL
// events a player's devices would send, and the drawn pixels read back.
//
//   yt::test::Harness h(320, 200);
//   ASSERT_TRUE(h.ok());
//   h.on_event = [&](const SDL_Event& e) { ... };
//   h.click(40, 30);
//   h.run_frames(2);
//   yt::Pixels px = h.capture();
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/app.h"

namespace yt::test {

class Harness {
 public:
  explicit Harness(int width = 1280, int height = 800, double fixed_dt = 1.0 / 60.0);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  bool ok() const { return app_ != nullptr; }
  App& app() { return *app_; }

  std::function<void(double dt)> update;
  std::function<void()> draw;
  std::function<void(const SDL_Event&)> on_event;

  // Runs `n` frames; false when the app asked to quit before they were all run.
  bool run_frames(int n = 1);
  // Runs frames until `done()` holds after one (at most `max_frames`); false when it never did.
  bool run_until(const std::function<bool()>& done, int max_frames = 600);
  // Runs one frame and returns what it drew, read before the frame is presented.
  Pixels capture();

  // --- input, delivered at the next frame ------------------------------------------------------
  // Pointer positions are window pixels, origin top-left.
  void mouse_move(int x, int y);
  void mouse_down(int x, int y, std::uint8_t button = SDL_BUTTON_LEFT);
  void mouse_up(int x, int y, std::uint8_t button = SDL_BUTTON_LEFT);
  void click(int x, int y, std::uint8_t button = SDL_BUTTON_LEFT);  // down and up
  // Right-button drag from one point to another in `steps` motion events.
  void drag(int x0, int y0, int x1, int y1, std::uint8_t button = SDL_BUTTON_RIGHT, int steps = 4);
  // Positive `dy` scrolls away from the player (up).
  void wheel(float dy, float dx = 0.0f);
  void key_down(SDL_Scancode key, std::uint16_t mod = KMOD_NONE);
  void key_up(SDL_Scancode key, std::uint16_t mod = KMOD_NONE);
  void press(SDL_Scancode key, std::uint16_t mod = KMOD_NONE);  // down and up
  // Touches: finger index and window pixels (SDL reports them normalised to the window).
  void touch_down(int finger, float x, float y);
  void touch_move(int finger, float x, float y);
  void touch_up(int finger, float x, float y);
  void push(const SDL_Event& event) { app_->push_event(event); }

  // Resizes the window and runs a frame so the change is seen.
  void resize(int width, int height);

  int mouse_x() const { return mouse_x_; }
  int mouse_y() const { return mouse_y_; }

 private:
  SDL_Event base(std::uint32_t type) const;
  void touch(std::uint32_t type, int finger, float x, float y);

  std::unique_ptr<App> app_;
  int mouse_x_ = 0;
  int mouse_y_ = 0;
  std::uint32_t buttons_ = 0;
  std::array<float, 2> last_touch_[10] = {};
  bool capture_next_ = false;
  Pixels captured_;
};

// One pixel of a read-back image as {r, g, b, a}; out-of-range positions give zeros.
std::array<std::uint8_t, 4> pixel_at(const Pixels& px, int x, int y);
// Writes pixels as an opaque PNG, to look at what a test saw; false with *error.
bool save_png(const Pixels& px, const std::string& path, std::string* error = nullptr);

}  // namespace yt::test
