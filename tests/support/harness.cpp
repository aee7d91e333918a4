/*
 * Drives an App frame by frame for tests. Input methods build SDL events and push them to the App,
 * and the next run_frames steps it with the test's callbacks, where on_event can see them. The
 * harness keeps its own pointer position, button mask and last touch points, because relative
 * motion is derived from them. Pixels are read from inside the draw callback, through a one-shot
 * flag that capture raises. Input methods and resize need an App that opened, so tests check ok()
 * first; run_frames returns false without one.
 */
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/image.h"


namespace yt::test {

namespace {
constexpr SDL_TouchID kTouchDevice = 1;
}

Harness::Harness(int width, int height, double fixed_dt) {
  AppOptions options;
  options.width = width;
  options.height = height;
  options.fixed_dt = fixed_dt;
  std::string error;
  app_ = App::open(options, &error);
  EXPECT_TRUE(app_) << error;
}

Harness::~Harness() = default;

bool Harness::run_frames(int n) {
  if (!app_) return false;
  // Reading after the test's draw but still inside the draw step yields the finished frame.
  // Clearing the flag here limits the read to one frame.
  auto wrapped_draw = [this] {
    if (draw) draw();
    if (capture_next_) {
      captured_ = app_->read_pixels();
      capture_next_ = false;
    }
  };
  for (int i = 0; i < n; ++i) {
    if (!app_->step(update, wrapped_draw, on_event)) return false;
  }
  return true;
}

bool Harness::run_until(const std::function<bool()>& done, int max_frames) {
  // The condition is tested after a frame, so one that already holds still costs a frame, and
  // max_frames of 0 returns false without calling done.
  for (int i = 0; i < max_frames; ++i) {
    if (!run_frames(1)) return false;
    if (done()) return true;
  }
  return false;
}

Pixels Harness::capture() {
  // Emptying the old result first means a frame that did not reach the draw step returns empty
  // Pixels, not an earlier image. The flag is lowered below for the same case, so that a later
  // frame is not read by surprise.
  captured_ = {};
  capture_next_ = true;
  run_frames(1);
  capture_next_ = false;
  return std::move(captured_);
}

SDL_Event Harness::base(std::uint32_t type) const {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  e.common.timestamp = SDL_GetTicks();
  return e;
}

void Harness::mouse_move(int x, int y) {
  SDL_Event e = base(SDL_MOUSEMOTION);
  e.motion.windowID = SDL_GetWindowID(app_->window());
  e.motion.state = buttons_;
  e.motion.x = x;
  e.motion.y = y;
  // Moving from (10, 20) to (40, 25) reports a relative motion of (30, 5); the stored position
  // must be updated after this.
  e.motion.xrel = x - mouse_x_;
  e.motion.yrel = y - mouse_y_;
  mouse_x_ = x;
  mouse_y_ = y;
  push(e);
}

void Harness::mouse_down(int x, int y, std::uint8_t button) {
  // The motion goes out before the button joins the mask, so it reads as a hover.
  if (x != mouse_x_ || y != mouse_y_) mouse_move(x, y);
  SDL_Event e = base(SDL_MOUSEBUTTONDOWN);
  e.button.windowID = SDL_GetWindowID(app_->window());
  e.button.button = button;
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  buttons_ |= SDL_BUTTON(button);
  push(e);
}

void Harness::mouse_up(int x, int y, std::uint8_t button) {
  // The button is still in the mask here, so this motion reads as part of the drag.
  if (x != mouse_x_ || y != mouse_y_) mouse_move(x, y);
  SDL_Event e = base(SDL_MOUSEBUTTONUP);
  e.button.windowID = SDL_GetWindowID(app_->window());
  e.button.button = button;
  e.button.state = SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  buttons_ &= ~SDL_BUTTON(button);
  push(e);
}

void Harness::click(int x, int y, std::uint8_t button) {
  mouse_down(x, y, button);
  mouse_up(x, y, button);
}

void Harness::drag(int x0, int y0, int x1, int y1, std::uint8_t button, int steps) {
  // At least one step avoids dividing by zero. Multiplying before dividing puts the last step
  // exactly on the end: 0 to 10 in 4 steps gives 2, 5, 7, 10.
  steps = std::max(1, steps);
  mouse_down(x0, y0, button);
  for (int i = 1; i <= steps; ++i) mouse_move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
  mouse_up(x1, y1, button);
}

void Harness::wheel(float dy, float dx) {
  SDL_Event e = base(SDL_MOUSEWHEEL);
  e.wheel.windowID = SDL_GetWindowID(app_->window());
  // The integer fields drop fractions: a dy of 0.5 gives y 0 and preciseY 0.5.
  e.wheel.x = static_cast<Sint32>(dx);
  e.wheel.y = static_cast<Sint32>(dy);
  e.wheel.preciseX = dx;
  e.wheel.preciseY = dy;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = mouse_x_;
  e.wheel.mouseY = mouse_y_;
  push(e);
}

void Harness::key_down(SDL_Scancode key, std::uint16_t mod) {
  SDL_Event e = base(SDL_KEYDOWN);
  e.key.windowID = SDL_GetWindowID(app_->window());
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  e.key.keysym.mod = mod;
  push(e);
}

void Harness::key_up(SDL_Scancode key, std::uint16_t mod) {
  SDL_Event e = base(SDL_KEYUP);
  e.key.windowID = SDL_GetWindowID(app_->window());
  e.key.state = SDL_RELEASED;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  e.key.keysym.mod = mod;
  push(e);
}

void Harness::press(SDL_Scancode key, std::uint16_t mod) {
  key_down(key, mod);
  key_up(key, mod);
}

void Harness::touch(std::uint32_t type, int finger, float x, float y) {
  // The clamp keeps the index inside the ten stored points; the event still carries the finger as
  // given.
  const int slot = std::clamp(finger, 0, 9);
  const float w = static_cast<float>(std::max(1, app_->width()));
  const float h = static_cast<float>(std::max(1, app_->height()));
  SDL_Event e = base(type);
  e.tfinger.touchId = kTouchDevice;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x / w;
  e.tfinger.y = y / h;
  // A new touch has no earlier point to measure from, so its delta is zero.
  e.tfinger.dx = type == SDL_FINGERDOWN ? 0.0f : (x - last_touch_[slot][0]) / w;
  e.tfinger.dy = type == SDL_FINGERDOWN ? 0.0f : (y - last_touch_[slot][1]) / h;
  e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
  e.tfinger.windowID = SDL_GetWindowID(app_->window());
  last_touch_[slot] = {x, y};
  push(e);
}

void Harness::touch_down(int finger, float x, float y) { touch(SDL_FINGERDOWN, finger, x, y); }
void Harness::touch_move(int finger, float x, float y) { touch(SDL_FINGERMOTION, finger, x, y); }
void Harness::touch_up(int finger, float x, float y) { touch(SDL_FINGERUP, finger, x, y); }

void Harness::resize(int width, int height) {
  app_->set_size(width, height);
  run_frames(1);
}

std::array<std::uint8_t, 4> pixel_at(const Pixels& px, int x, int y) {
  if (x < 0 || y < 0 || x >= px.width || y >= px.height) return {0, 0, 0, 0};
  // Rows are packed, four bytes a pixel: (2, 1) in a 320-wide image starts at byte 1288.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(px.width) + static_cast<size_t>(x)) * 4;
  return {px.rgba[i], px.rgba[i + 1], px.rgba[i + 2], px.rgba[i + 3]};
}

}  // namespace yt::test

namespace yt::test {

bool save_png(const Pixels& px, const std::string& path, std::string* error) {
  Image image;
  image.width = px.width;
  image.height = px.height;
  image.rgba = px.rgba;
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window is opaque
  return write_png(path, image, error);
}

}  // namespace yt::test
