/*
 * Opens an SDL window with an OpenGL context and drives it one frame at a time. step() hands the
 * queued events to handle_event(), fixes or measures the time step, runs update and draw, and then
 * either swaps the buffers or, when the draw called keep_picture(), leaves the shown picture and
 * rests. must_present_, keep_requested_ and quiet_seconds_ carry that choice between event
 * handling, draw and the next frame's time step. Screenshots are read from the back buffer between
 * draw and swap.
 */
#include "engine/platform/app.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/window_fit.h"

namespace yt {

// A failed step returns null and thereby destroys the partly built App, whose destructor frees
// whatever window or context exists by then. The SDL error text is copied before that clean-up
// runs.
std::unique_ptr<App> App::open(const AppOptions& options, std::string* error) {
  std::unique_ptr<App> app(new App());
  app->options_ = options;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    if (error) *error = std::string("needs OpenGL 3.3: ") + SDL_GetError();
    return nullptr;
  }
  // Gamepads are a comfort, not a need: a system without them still opens the window.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) log::warn(std::string("no gamepads: ") + SDL_GetError());
  // The attributes count only for windows and contexts created after them, so they come before
  // SDL_CreateWindow().
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  WindowSize size{options.width, options.height};
  if (options.fit_to_display) {
    SDL_Rect usable{};
    // The title bar is not part of the usable bounds; 40 pixels leave room for common ones.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = fit_window_size(size, {usable.w, usable.h}, 40);
  }
  app->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                  size.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!app->window_) {
    if (error) *error = std::string("needs OpenGL 3.3: ") + SDL_GetError();
    return nullptr;
  }
  // Taken from the size after fitting, so the minimum is not larger than the size the window was
  // asked to open at.
  const WindowSize smallest = minimum_window_size(size);
  SDL_SetWindowMinimumSize(app->window_, smallest.width, smallest.height);
  app->context_ = SDL_GL_CreateContext(app->window_);
  // epoxy_gl_version() needs a current context, which SDL_GL_CreateContext() leaves behind; the ||
  // skips the call when creation failed. 33 stands for version 3.3.
  if (!app->context_ || epoxy_gl_version() < 33) {
    if (error) *error = std::string("needs OpenGL 3.3: ") + (app->context_ ? "the driver offers less" : SDL_GetError());
    return nullptr;
  }
  // Tests and screenshots step a fixed clock; pacing to the display would only slow them.
  if (options.fixed_dt > 0.0) {
    SDL_GL_SetSwapInterval(0);
  } else {
    // Vertical sync counts only when the call succeeds and the interval reads back as 1; otherwise
    // pace() rests out the whole remaining period.
    app->pacing_.swap_waits = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    app->update_display_period();
  }
  // The first step() measures its dt from here, so the time spent opening the window is not
  // counted.
  app->last_ticks_ = SDL_GetPerformanceCounter();
  return app;
}

// Cursors and the fence are released by hand because the members' own destructors run after this
// body, when the GL context and SDL's video system are already gone.
App::~App() {
  cursors_.release();
  frames_in_flight_.release();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

int App::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}
int App::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}
int App::drawable_width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int App::drawable_height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

// Only sets flags: called from update or draw, the frame still runs to its end; called from an
// event handler, step() returns before update. A later call replaces the status.
void App::quit(int status) {
  quitting_ = true;
  status_ = status;
}

// The span must hold exactly four bytes a pixel: a 32 x 32 icon needs 4096. The sides are checked
// first, so the casts to size_t do not see a negative number.
bool App::set_icon(int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || width > 1024 || height > 1024 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return false;
  }
  // The surface only borrows the pixels; SDL copies them into the window's icon.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32, width * 4,
                                         SDL_PIXELFORMAT_RGBA32),
      &SDL_FreeSurface);
  if (!surface) return false;
  SDL_SetWindowIcon(window_, surface.get());
  return true;
}

void App::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void App::push_event(const SDL_Event& event) { injected_.push_back(event); }

bool App::may_keep_picture() const {
  // A pending request from the window system overrules even KeepPictures::yes.
  if (must_present_) return false;
  switch (options_.keep_pictures) {
    case AppOptions::KeepPictures::yes: return true;
    case AppOptions::KeepPictures::no: return false;
    case AppOptions::KeepPictures::automatic: return options_.fixed_dt <= 0.0 && options_.screenshot_path.empty();
  }
  return false;
}

void App::keep_picture(double quiet_seconds) {
  // After a refusal step() presents the back buffer whatever is in it, so a draw callback has to
  // ask may_keep_picture() before it skips drawing.
  if (!may_keep_picture()) return;
  keep_requested_ = true;
  quiet_seconds_ = std::max(0.0, quiet_seconds);
}

void App::set_size(int width, int height) {
  if (width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

// A close request that ends the loop and the fullscreen keys are used up here and do not reach
// on_event; the window events acted on here are still passed on.
void App::handle_event(const SDL_Event& event, const EventFn& on_event) {
  if (event.type == SDL_QUIT && options_.quit_on_close_request) {
    quit(0);
    return;
  }
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) update_display_period();
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED: must_present_ = true; break;
      default: break;
    }
  }
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    resized.emit(event.window.data1, event.window.data2);
  }
  // Holding F11 toggles once: its key repeats skip this block and go on to on_event.
  if (event.type == SDL_KEYDOWN && !event.key.repeat) {
    const auto key = event.key.keysym.scancode;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDL_SCANCODE_F11 || (alt && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER))) {
      toggle_fullscreen();
      return;
    }
  }
  if (on_event) on_event(event);
}

void App::update_display_period() {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // When the display or its mode cannot be read the rate passed is 0, for which display_period()
  // answers 1/60 second.
  pacing_.period = display_period(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
}

void App::pace(std::uint64_t frame_start) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double took = static_cast<double>(SDL_GetPerformanceCounter() - frame_start) / frequency;
  // At 60 Hz the period is about 16.7 ms. A frame of 5 ms rests 11.7 ms without vertical sync;
  // with it, it rests nothing, as 5 ms is more than a quarter of the period.
  const double rest = pacing_rest(pacing_, took);
  if (rest > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
}

bool App::step(const UpdateFn& update, const DrawFn& draw, const EventFn& on_event) {
  const std::uint64_t frame_start = SDL_GetPerformanceCounter();
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle_event(event, on_event);
  // Only what was queued before this frame: a handler that queues more waits a frame.
  for (size_t n = injected_.size(); n > 0 && !injected_.empty(); --n) {
    // Copied and popped before it is handled, because the handler may itself queue more events.
    const SDL_Event queued = injected_.front();
    injected_.pop_front();
    handle_event(queued, on_event);
  }
  if (quitting_) return false;

  double dt = options_.fixed_dt;
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (dt <= 0.0) {
    // Without a quiet rest the cap is 0.1 s, so a stall of 2 s counts as 0.1; after a rest asked
    // for 0.8 s it is 0.85. A rest ended by an event counts as one display period at most.
    dt = static_cast<double>(now - last_ticks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    // A stalled frame must not fling animations forward; a quiet rest, during which nothing
    // moved, hands its whole length to the timers that ended it. One that an event cut short
    // counts as one picture's time: what the event starts (a held key turning the view)
    // starts as it would have in a running loop.
    dt = std::clamp(dt, 0.0, std::max(0.1, quiet_seconds_ + 0.05));
    if (woken_by_event_) dt = std::min(dt, pacing_.period);
  }
  // The marks of the last rest are cleared once dt has used them, before this frame's draw can ask
  // for a new rest.
  woken_by_event_ = false;
  last_ticks_ = now;
  quiet_seconds_ = 0.0;

  if (update) update(dt);
  glViewport(0, 0, drawable_width(), drawable_height());
  keep_requested_ = false;
  if (draw) draw();
  ++frames_;

  // Comes before the swap, while the back buffer still holds this frame; after a swap its contents
  // are undefined.
  if (!options_.screenshot_path.empty() && frames_ >= static_cast<std::uint64_t>(std::max(1, options_.screenshot_frames))) {
    std::string error;
    if (!write_screenshot(options_.screenshot_path, &error)) {
      log::error(error);
      quit(1);
    } else {
      quit(0);
    }
  }
  // Passes on the status already set, so a screenshot that failed on the last frame still ends
  // with 1.
  if (options_.max_frames > 0 && frames_ >= static_cast<std::uint64_t>(options_.max_frames)) quit(status_);
  if (keep_requested_) {
    // The picture on show stays; nothing is presented, and with nothing moving the loop
    // sleeps until something may change.
    if (quiet_seconds_ > 0.0) rest_quietly(quiet_seconds_);
    else if (options_.fixed_dt <= 0.0) pace(frame_start);
  } else {
    SDL_GL_SwapWindow(window_);
    frames_in_flight_.after_present();
    ++presented_;
    must_present_ = false;
    if (options_.fixed_dt <= 0.0) pace(frame_start);
  }
  // Emitted for a kept picture too, after its rest, so whatever waits on it moves on although
  // nothing was presented.
  frame_drawn.emit();
  return !quitting_;
}

void App::rest_quietly(double seconds) {
  // SDL's wait knows nothing of injected_, so sleeping with events queued there would hold them
  // back for the whole rest.
  if (!injected_.empty() || quitting_) return;
  // Wakes at once for any event (input, the window system, a timer of SDL's); the event stays
  // queued for the next frame.
  const int ms = static_cast<int>(std::min(seconds, 1.0) * 1000.0);
  // One call sleeps a second at most: a quiet time of 2.5 s waits 1000 ms, then a frame runs and
  // its draw may ask again. Less than a millisecond truncates to 0 and does not wait.
  if (ms > 0) woken_by_event_ = SDL_WaitEventTimeout(nullptr, ms) == 1;
}

int App::run(const UpdateFn& update, const DrawFn& draw, const EventFn& on_event) {
  while (step(update, draw, on_event)) {
  }
  return status_;
}

Pixels App::read_pixels() const {
  Pixels out;
  out.width = drawable_width();
  out.height = drawable_height();
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL rows run bottom-up; images run top-down.
  const size_t row = static_cast<size_t>(out.width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows in pairs from the outside in; of 5 rows, 0 and 4 then 1 and 3 change places, and
  // the middle one stays.
  for (int y = 0; y < out.height / 2; ++y) {
    std::uint8_t* a = out.rgba.data() + static_cast<size_t>(y) * row;
    std::uint8_t* b = out.rgba.data() + static_cast<size_t>(out.height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return out;
}

bool App::write_screenshot(const std::string& path, std::string* error) const {
  Pixels px = read_pixels();
  for (size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = 255;  // the window is opaque
  if (!stbi_write_png(path.c_str(), px.width, px.height, 4, px.rgba.data(), px.width * 4)) {
    if (error) *error = "could not write screenshot " + path;
    return false;
  }
  return true;
}

}  // namespace yt
