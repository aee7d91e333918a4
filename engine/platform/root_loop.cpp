#include "engine/platform/root_loop.h"

#include "engine/core/log.h"

namespace yt {

int run_root(App& app, const RootFactory& make) {
  std::unique_ptr<AppRoot> root = make(app);
  if (!root) {
    log::error("the game could not be started");
    return 1;
  }
  AppRoot* current = root.get();
  const App::UpdateFn update = [&](double dt) { current->update(dt); };
  const App::DrawFn draw = [&] { current->draw(); };
  const App::EventFn on_event = [&](const SDL_Event& e) { current->on_event(e); };
  while (app.step(update, draw, on_event)) {
    if (!app.take_reload_request()) continue;
    // The old root goes first: nothing of it (tasks, connections, files it holds open)
    // may overlap with the new one's start-up.
    root.reset();
    root = make(app);
    if (!root) {
      log::error("the game could not be started again");
      return 1;
    }
    current = root.get();
  }
  return app.exit_status();
}

}  // namespace yt
