/*
 * Runs real App windows frame by frame and checks when a frame is presented, when the loop sleeps,
 * and what the pixels hold. KeepingFrame is the probe for kept pictures: inside the draw callback
 * it asks the app whether the last picture may stay, and either keeps it for a quiet time or
 * clears and counts a draw. The tests then compare the app's count of presented frames and the
 * time a step took. A new window has to draw once before a picture can be kept, so those tests run
 * a first frame before they measure.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/headless.h"

namespace {

// A window whose frames may keep the picture on show (under a fixed step, where the automatic
// choice would draw every frame).
std::unique_ptr<yt::App> open_keeping_app() {
  yt::AppOptions o;
  o.width = 160;
  o.height = 100;
  o.fixed_dt = 1.0 / 60.0;
  o.keep_pictures = yt::AppOptions::KeepPictures::yes;
  std::string error;
  // Fatal gtest assertions need a function that returns void, so a failure is only recorded here
  // and each caller asserts on the pointer itself.
  auto app = yt::App::open(o, &error);
  EXPECT_TRUE(app) << error;
  return app;
}

double seconds_of(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  // The steady clock does not jump when the system time is set, so the measured sleep cannot come
  // out negative or too long for that reason.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A frame that keeps the picture when it may, with the quiet time given; else draws.
struct KeepingFrame {
  yt::App& app;
  double quiet;
  int drawn = 0;
  int events = 0;
  void operator()() {
    app.step({}, [this] {
      if (app.may_keep_picture()) {
        app.keep_picture(quiet);
        return;
      }
      ++drawn;
      glClear(GL_COLOR_BUFFER_BIT);
    }, [this](const SDL_Event&) { ++events; });
  }
};

TEST(KeptPictures, AKeptFrameIsNotPresentedAndTheLoopSleepsUntilItsTimer) {
  auto app = open_keeping_app();
  ASSERT_TRUE(app);
  KeepingFrame frame{*app, 0.25};
  frame();  // a new window must be shown a picture first
  EXPECT_EQ(frame.drawn, 1);
  EXPECT_EQ(app->presented_count(), 1u);
  const double slept = seconds_of(frame);
  EXPECT_EQ(frame.drawn, 1);
  EXPECT_EQ(app->presented_count(), 1u) << "the kept picture is not presented again";
  // The limit lies a little under the 0.25 s asked for, to leave room for timer inaccuracy.
  EXPECT_GE(slept, 0.2) << "with nothing to do the loop sleeps until the timer";
}

TEST(KeptPictures, AnEventEndsTheSleepAndIsHandledInTheNextFrame) {
  auto app = open_keeping_app();
  ASSERT_TRUE(app);
  KeepingFrame frame{*app, 5.0};
  frame();
  // The key has to come from a second thread, because the main one is inside the sleeping step.
  // The quiet time of 5 s is far beyond the limit below, so the timer cannot be what ends the
  // sleep early.
  std::thread player([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&e);
  });
  const double slept = seconds_of(frame);
  player.join();
  EXPECT_LT(slept, 0.6) << "a key press wakes the loop (which would sleep 1 s at most)";
  frame();
  EXPECT_GE(frame.events, 1) << "and reaches the game in the next frame";
}

TEST(KeptPictures, TheWindowSystemAskingForAPictureGetsOne) {
  for (const Uint8 request : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_SHOWN,
                              SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED}) {
    auto app = open_keeping_app();
    ASSERT_TRUE(app);
    KeepingFrame frame{*app, 0.0};
    frame();
    frame();
    // The first frame was presented and the second kept, so the count stands at 1 before the
    // request; a count of 2 afterwards can only come from the event.
    ASSERT_EQ(app->presented_count(), 1u);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = request;
    // The event carries the size the window already has, so a size change here asks for a new
    // picture without altering the dimensions.
    e.window.data1 = 160;
    e.window.data2 = 100;
    app->push_event(e);
    frame();
    EXPECT_EQ(app->presented_count(), 2u) << "window event " << int(request);
    frame();
    EXPECT_EQ(app->presented_count(), 2u) << "once presented, the picture is kept again";
  }
}

TEST(KeptPictures, FixedStepsAndScreenshotsDrawEveryFrame) {
  auto stepped = yt::test::open_headless_app(160, 100);
  ASSERT_TRUE(stepped);
  KeepingFrame frame{*stepped, 1.0};
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(frame.drawn, 3) << "tests read what each frame drew";
  EXPECT_EQ(stepped->presented_count(), 3u);
}

TEST(App, ScreenshotPixelsShowTheClearedWindow) {
  auto app = yt::test::open_headless_app(320, 200);
  ASSERT_TRUE(app);
  int frames = 0;
  app->step([&](double dt) { EXPECT_DOUBLE_EQ(dt, 1.0 / 60.0); },
            [&] {
              ++frames;
              glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
              glClear(GL_COLOR_BUFFER_BIT);
              glEnable(GL_SCISSOR_TEST);
              // The blue square covers GL rows 0 to 9, which are image rows 190 to 199 of 200.
              // That is why row 197 is expected blue and row 2 red.
              glScissor(0, 0, 10, 10);  // GL's origin is bottom-left
              glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
              glClear(GL_COLOR_BUFFER_BIT);
              glDisable(GL_SCISSOR_TEST);
            });
  EXPECT_EQ(frames, 1);
  const yt::Pixels px = app->read_pixels();
  ASSERT_EQ(px.width, 320);
  ASSERT_EQ(px.height, 200);
  auto at = [&](int x, int y, int c) { return px.rgba[(static_cast<size_t>(y) * px.width + x) * 4 + c]; };
  EXPECT_EQ(at(100, 50, 0), 255);
  EXPECT_EQ(at(100, 50, 2), 0);
  // The blue corner is at the bottom-left of the image, whose rows run top-down.
  EXPECT_EQ(at(2, 197, 2), 255);
  EXPECT_EQ(at(2, 197, 0), 0);
  EXPECT_EQ(at(2, 2, 0), 255);
}

TEST(App, TheWindowTakesAnIconOnlyFromPixelsThatMakeOne) {
  auto app = yt::test::open_headless_app(160, 100);
  ASSERT_TRUE(app);
  // 16 x 16 pixels of 4 bytes are 1024 bytes, while 16 x 15 would need 960 and 16 x 17 would need
  // 1088.
  const std::vector<std::uint8_t> square(16 * 16 * 4, 200);
  EXPECT_TRUE(app->set_icon(16, 16, square));
  EXPECT_FALSE(app->set_icon(16, 15, square)) << "more pixels than the size";
  EXPECT_FALSE(app->set_icon(16, 17, square)) << "fewer pixels than the size";
  // Here the empty data does match the size of zero, so comparing lengths is not enough to refuse
  // it.
  EXPECT_FALSE(app->set_icon(0, 0, {}));
  EXPECT_FALSE(app->set_icon(-4, -4, square));
}

}  // namespace
