#pragma once
// The main loop around one root object (the game controller) that can be made anew: after a
// frame in which App::request_reload() was called, the root is destroyed and the factory runs
// again, so start-up happens from scratch (a new game reloads the whole game).
#include <SDL.h>

#include <functional>
#include <memory>

#include "engine/platform/app.h"

namespace yt {

class AppRoot {
 public:
  virtual ~AppRoot() = default;
  virtual void update(double /*dt*/) {}
  virtual void draw() {}
  virtual void on_event(const SDL_Event& /*event*/) {}
};

using RootFactory = std::function<std::unique_ptr<AppRoot>(App&)>;

// Runs until the app quits; returns its exit status. A factory that returns null ends the
// loop with status 1.
int run_root(App& app, const RootFactory& make);

}  // namespace yt
