#pragma once
// The application shell: one SDL window with an OpenGL 3.3 core context, the main loop
// (events -> update -> draw -> swap), a fixed-step mode for tests and screenshots.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/platform/frame_fence.h"
#include "engine/platform/frame_pacing.h"
#include "engine/platform/system_cursors.h"

namespace yt {

struct AppOptions {
  std::string title = "夜谈";
  int width = 1280;
  int height = 800;
  // Greater than zero: every frame advances exactly this much game time (tests, screenshots).
  double fixed_dt = 0.0;
  // With a path: after `screenshot_frames` frames the window's pixels are written there and
  // the loop ends.
  std::string screenshot_path;
  int screenshot_frames = 1;
  // Greater than zero: the loop ends after this many frames.
  int max_frames = 0;
  // False: the window system's close request (SDL_QUIT) goes to the event handler like any
  // other event instead of ending the loop, for a game that ends through its own menu.
  bool quit_on_close_request = true;
  // True: a window too large for the display it opens on is shrunk, keeping its shape, to fit
  // (an interactive start; tests and screenshots keep the size they ask for).
  bool fit_to_display = false;
  // Whether a frame whose picture is the one on show may go undrawn (see App::keep_picture).
  // Automatic: yes in real time; no under a fixed step or for a screenshot, whose frames are
  // read back as drawn (tests).
  enum class KeepPictures { automatic, yes, no };
  KeepPictures keep_pictures = KeepPictures::automatic;
};

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // top row first
};

class App {
 public:
  // Opens the window and the GL context. Returns null and fills *error when either fails.
  static std::unique_ptr<App> open(const AppOptions& options, std::string* error);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  using UpdateFn = std::function<void(double dt)>;
  using DrawFn = std::function<void()>;
  using EventFn = std::function<void(const SDL_Event&)>;

  // Runs the main loop until quit() or the window's close request; returns the exit status.
  int run(const UpdateFn& update, const DrawFn& draw, const EventFn& on_event = {});
  // Runs exactly one frame of the loop; returns false once the loop should end.
  bool step(const UpdateFn& update, const DrawFn& draw, const EventFn& on_event = {});
  void quit(int status = 0);
  bool quitting() const { return quitting_; }
  // A draw callback may leave the picture on show instead of drawing the same one again, when
  // this allows it: not under a fixed step or for a screenshot (unless asked for), and not
  // while the window system wants the window drawn anew (shown, exposed, resized, focus
  // changed) until a frame has been presented.
  bool may_keep_picture() const;
  // Called by the draw callback instead of drawing: the frame is not presented, and the loop
  // then sleeps until an event arrives or `quiet_seconds` have passed (the callback's own
  // next timer), instead of pacing to the display.
  void keep_picture(double quiet_seconds);
  // Frames presented so far (drawn and swapped; kept pictures are not counted).
  std::uint64_t presented_count() const { return presented_; }

  // Lets run() be called again after quit() (a game that reloads itself).
  void resume() { quitting_ = false; }
  int exit_status() const { return status_; }

  // Asks for the whole game to be made anew after this frame (a new game); run_root() acts
  // on it, see engine/platform/root_loop.h.
  void request_reload() { reload_requested_ = true; }
  bool take_reload_request() { return std::exchange(reload_requested_, false); }

  int width() const;   // window size in interface pixels
  int height() const;
  int drawable_width() const;  // framebuffer size in device pixels
  int drawable_height() const;
  std::uint64_t frame_count() const { return frames_; }
  const AppOptions& options() const { return options_; }
  // A game that ends through its own menu takes the window's close request itself.
  void set_quit_on_close_request(bool on) { options_.quit_on_close_request = on; }
  SDL_Window* window() const { return window_; }

  // Queues an event as if the system had sent it; the next step() delivers it after the
  // system's own events, in the order queued. Tests drive input through this.
  void push_event(const SDL_Event& event);
  // Asks for a new window size; `resized` follows once the system has applied it.
  void set_size(int width, int height);

  // After each frame has been drawn and presented (waiting sequences resume on it).
  Signal<> frame_drawn;
  // The window's interface size changed (resize, fullscreen, rotation).
  Signal<int, int> resized;

  // The picture the window system shows for the window (title bar, task bar, switcher): RGBA,
  // top row first. False, changing nothing, when the pixels do not make such a picture.
  bool set_icon(int width, int height, std::span<const std::uint8_t> rgba);

  // The pointer's look over the window (kept until changed).
  void set_cursor(CursorShape shape) { cursors_.set(shape); }
  CursorShape cursor() const { return cursors_.shape(); }

  void toggle_fullscreen();
  Pixels read_pixels() const;  // the back buffer after the last draw
  bool write_screenshot(const std::string& path, std::string* error) const;

 private:
  App() = default;
  void handle_event(const SDL_Event& event, const EventFn& on_event);
  void update_display_period();
  // Rests what is left of the display's period after a frame that began at `frame_start`.
  void pace(std::uint64_t frame_start);
  // After a kept picture: sleeps until an event or `seconds`, whichever comes first.
  void rest_quietly(double seconds);

  AppOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::deque<SDL_Event> injected_;
  std::uint64_t frames_ = 0;
  std::uint64_t presented_ = 0;
  std::uint64_t last_ticks_ = 0;
  bool keep_requested_ = false;  // by this frame's draw
  double quiet_seconds_ = 0.0;
  bool must_present_ = true;  // the window system wants a new picture
  bool woken_by_event_ = false;  // the last quiet rest ended early
  FramePacing pacing_;
  FrameFence frames_in_flight_;
  SystemCursors cursors_;
  bool quitting_ = false;
  bool reload_requested_ = false;
  int status_ = 0;
};

}  // namespace yt
