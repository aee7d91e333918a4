/*
 * Sends a made-up quit event through a real app loop under both settings of quit_on_close_request.
 * With the setting off, the event goes to the caller's handler, where the translator turns it into
 * one close request and the loop goes on. With it on, the step itself reports the end and the app
 * is marked as quitting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_translator.h"
#include "engine/platform/app.h"

namespace {

std::unique_ptr<yt::App> open_app(bool quit_on_close) {
  yt::AppOptions options;
  options.width = 320;
  options.height = 200;
  options.fixed_dt = 1.0 / 60.0;
  options.quit_on_close_request = quit_on_close;
  std::string error;
  auto app = yt::App::open(options, &error);
  EXPECT_TRUE(app) << error;
  return app;
}

SDL_Event quit_event() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

TEST(CloseRequest, ReachesTheGameWhenTheAppDoesNotQuitByItself) {
  auto app = open_app(false);
  ASSERT_TRUE(app);
  yt::input::Translator input(app->width(), app->height());
  std::vector<yt::input::Event> seen;
  app->push_event(quit_event());
  const bool goes_on = app->step([](double) {}, [] {},
                                 [&](const SDL_Event& e) {
                                   for (const auto& ev : input.translate(e)) seen.push_back(ev);
                                 });
  EXPECT_TRUE(goes_on);
  EXPECT_FALSE(app->quitting());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].type, yt::input::EventType::close_request);
}

TEST(CloseRequest, EndsTheLoopByDefault) {
  auto app = open_app(true);
  ASSERT_TRUE(app);
  app->push_event(quit_event());
  // The handler does nothing here, so the false result comes from the app's own treatment of the
  // event.
  EXPECT_FALSE(app->step([](double) {}, [] {}, [](const SDL_Event&) {}));
  EXPECT_TRUE(app->quitting());
}

}  // namespace
