/*
 * Creates a controller, runs the app loop on it and, when the game asks for a restart, goes round
 * again with a fresh controller; otherwise the loop's status is handed back.
 */
#include "game/controller/run_game.h"

#include <SDL.h>

#include <cstdio>

#include "engine/platform/app.h"

namespace yt::game {

int run_game(App& app, GameOptions options) {
  for (;;) {
    std::string error;
    auto game = GameController::create(app, options, &error);
    if (!game) {
      std::fprintf(stderr, "yetan: %s\n", error.c_str());
      const char* driver = SDL_GetCurrentVideoDriver();
      // Nobody could close a message box under the offscreen and dummy drivers, so there the error
      // goes to stderr alone.
      if (driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy")
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "夜谈", error.c_str(), app.window());
      return 2;
    }
    bool restart = false;
    const int status = app.run(
        [&](double dt) {
          game->update(dt);
          if (game->wants_quit()) app.quit(0);
          if (game->wants_restart()) {
            restart = true;
            app.quit(0);
          }
        },
        [&] { game->draw(); }, [&](const SDL_Event& e) { game->handle_sdl_event(e); });
    if (!restart) return status;
    // A new game starts over from nothing: the checkpoint is gone and start-up runs again.
    app.resume();
    // The options outlive each controller, so a new-game request would otherwise reach the next
    // one too.
    options.new_game = false;
  }
}

}  // namespace yt::game
