/*
 * Checks the test harness itself: input made by its helpers is queued, handed to on_event when a
 * frame runs, and followed by update, draw and the frame_drawn signal. The fixture records the
 * delivered events in a list, so most input tests queue a few actions, run one frame and read the
 * list. Other tests replace the harness callbacks to watch the order of a frame, or draw known
 * colours and read them back. The last two cover run_until and the saving of pixels without the
 * fixture.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tests/support/harness.h"

namespace yt::test {
namespace {

class HarnessTest : public ::testing::Test {
 protected:
  Harness h{320, 200};
  std::vector<SDL_Event> seen;
  void SetUp() override {
    ASSERT_TRUE(h.ok());
    h.on_event = [this](const SDL_Event& e) {
      // The offscreen driver sends a few window events of its own; keep the input.
      if (e.type != SDL_WINDOWEVENT) seen.push_back(e);
    };
  }
};

TEST_F(HarnessTest, KeysArriveAtTheNextFrameWithScancodeAndKeycode) {
  h.press(SDL_SCANCODE_ESCAPE);
  h.key_down(SDL_SCANCODE_SPACE);
  h.key_down(SDL_SCANCODE_RETURN);
  h.key_down(SDL_SCANCODE_LEFT);
  EXPECT_TRUE(seen.empty()) << "nothing is delivered before a frame runs";
  h.run_frames(1);
  // The press of Escape makes two events, down and up, and the three key_down calls make one each.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].type, SDL_KEYDOWN);
  EXPECT_EQ(seen[0].key.keysym.scancode, SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(seen[0].key.keysym.sym, SDLK_ESCAPE);
  EXPECT_EQ(seen[1].type, SDL_KEYUP);
  EXPECT_EQ(seen[2].key.keysym.sym, SDLK_SPACE);
  EXPECT_EQ(seen[3].key.keysym.sym, SDLK_RETURN);
  EXPECT_EQ(seen[4].key.keysym.scancode, SDL_SCANCODE_LEFT);
  EXPECT_EQ(seen[4].key.repeat, 0);
}

TEST_F(HarnessTest, MouseDragCarriesButtonStateAndRelativeMotion) {
  h.mouse_move(10, 10);
  h.drag(10, 10, 50, 30, SDL_BUTTON_RIGHT, 2);
  h.wheel(1.0f);
  h.run_frames(1);
  // One move, four events from the drag (button down, two motion steps, button up) and one wheel
  // event.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].type, SDL_MOUSEMOTION);
  EXPECT_EQ(seen[0].motion.state, 0u);
  EXPECT_EQ(seen[1].type, SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(seen[1].button.button, SDL_BUTTON_RIGHT);
  EXPECT_EQ(seen[2].type, SDL_MOUSEMOTION);
  // The drag from (10, 10) to (50, 30) in 2 steps moves by (20, 10) each time, so its first motion
  // lands on x = 30.
  EXPECT_EQ(seen[2].motion.x, 30);
  EXPECT_EQ(seen[2].motion.xrel, 20);
  EXPECT_EQ(seen[2].motion.yrel, 10);
  EXPECT_EQ(seen[2].motion.state, SDL_BUTTON_RMASK);
  EXPECT_EQ(seen[4].type, SDL_MOUSEBUTTONUP);
  EXPECT_EQ(seen[4].button.x, 50);
  EXPECT_EQ(seen[5].type, SDL_MOUSEWHEEL);
  EXPECT_EQ(seen[5].wheel.y, 1);
  EXPECT_FLOAT_EQ(seen[5].wheel.preciseY, 1.0f);
  // The wheel call names no position; the event takes the pointer's last one, where the drag
  // ended.
  EXPECT_EQ(seen[5].wheel.mouseX, 50);
}

TEST_F(HarnessTest, TouchesAreNormalisedToTheWindowAndKeepTheirFinger) {
  h.touch_down(0, 160, 100);
  h.touch_down(1, 32, 20);
  h.touch_move(0, 192, 100);
  h.touch_up(0, 192, 100);
  h.run_frames(1);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].type, SDL_FINGERDOWN);
  // Pixels are divided by the window size: 160 / 320 and 100 / 200 both give 0.5. The movement is
  // scaled the same way, so going from 160 to 192 is 32 / 320 = 0.1.
  EXPECT_FLOAT_EQ(seen[0].tfinger.x, 0.5f);
  EXPECT_FLOAT_EQ(seen[0].tfinger.y, 0.5f);
  EXPECT_EQ(seen[1].tfinger.fingerId, 1);
  EXPECT_FLOAT_EQ(seen[1].tfinger.x, 0.1f);
  EXPECT_EQ(seen[2].type, SDL_FINGERMOTION);
  EXPECT_FLOAT_EQ(seen[2].tfinger.dx, 0.1f);
  EXPECT_EQ(seen[3].type, SDL_FINGERUP);
}

TEST_F(HarnessTest, EventsQueuedWhileHandlingWaitForTheNextFrame) {
  int frame = 0;
  std::vector<std::pair<int, SDL_Scancode>> when;
  h.update = [&](double) { ++frame; };
  h.on_event = [&](const SDL_Event& e) {
    // This handler replaces the one from SetUp, so it has to filter out the driver's window events
    // itself.
    if (e.type != SDL_KEYDOWN) return;
    when.emplace_back(frame, e.key.keysym.scancode);
    if (e.key.keysym.scancode == SDL_SCANCODE_SPACE) h.key_down(SDL_SCANCODE_RETURN);
  };
  h.key_down(SDL_SCANCODE_SPACE);
  h.run_frames(2);
  // Space is seen with the counter still at 0, which shows that events are handled before update
  // in a frame. Return, queued during that handling, arrives one frame later, at 1.
  EXPECT_EQ(when, (std::vector<std::pair<int, SDL_Scancode>>{{0, SDL_SCANCODE_SPACE}, {1, SDL_SCANCODE_RETURN}}));
}

TEST_F(HarnessTest, FrameDrawnFollowsEachDraw) {
  std::vector<std::string> order;
  h.update = [&](double) { order.push_back("update"); };
  h.draw = [&] { order.push_back("draw"); };
  // The connection is held in a local variable so that it lasts through both frames.
  Connection c = h.app().frame_drawn.connect([&] { order.push_back("drawn"); });
  h.run_frames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"update", "draw", "drawn", "update", "draw", "drawn"}));
}

TEST_F(HarnessTest, CaptureReadsWhatTheFrameDrew) {
  h.draw = [] {
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 190, 10, 10);  // GL's origin is bottom-left: this is the top-left corner
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  };
  const Pixels px = h.capture();
  ASSERT_EQ(px.width, 320);
  ASSERT_EQ(px.height, 200);
  EXPECT_EQ(pixel_at(px, 2, 2), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel_at(px, 200, 100), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
  // A position outside the picture reads as all zeros. Alpha 0 tells it apart from anything drawn
  // here, which is opaque.
  EXPECT_EQ(pixel_at(px, -1, 500), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(HarnessTest, ResizingReportsTheNewSizeAndTheFrameFollowsIt) {
  std::vector<std::pair<int, int>> sizes;
  Connection c = h.app().resized.connect([&](int w, int hh) { sizes.emplace_back(w, hh); });
  h.resize(400, 240);
  h.run_frames(1);
  ASSERT_FALSE(sizes.empty());
  // Only the last report is compared, so more than one may arrive for a single resize.
  EXPECT_EQ(sizes.back(), std::make_pair(400, 240));
  EXPECT_EQ(h.app().width(), 400);
  // The offscreen driver keeps its drawing surface at the first size, so the pixels of the
  // grown area cannot be checked here; the viewport the frame draws with can.
  GLint viewport[4] = {};
  // The viewport can be read only while a frame is being drawn, so it is copied out in the draw
  // callback that capture runs.
  h.draw = [&] { glGetIntegerv(GL_VIEWPORT, viewport); };
  const Pixels px = h.capture();
  EXPECT_EQ(px.width, 400);
  EXPECT_EQ(px.height, 240);
  EXPECT_EQ(viewport[2], 400);
  EXPECT_EQ(viewport[3], 240);
}

}  // namespace
}  // namespace yt::test

namespace yt::test {
namespace {

TEST(HarnessRun, RunUntilStopsOnTheFrameThatSatisfiesIt) {
  Harness h(64, 64);
  ASSERT_TRUE(h.ok());
  int frames = 0;
  h.update = [&](double) { ++frames; };
  EXPECT_TRUE(h.run_until([&] { return frames == 5; }));
  // The condition is tested after each frame, so the loop stops at exactly 5 and runs no frame
  // beyond it.
  EXPECT_EQ(frames, 5);
  EXPECT_FALSE(h.run_until([] { return false; }, 3));
  // The limit of 3 frames is used up before the call gives up and returns false: 5 + 3 = 8.
  EXPECT_EQ(frames, 8);
}

TEST(HarnessRun, SavedPixelsReadBackAsTheSameImage) {
  Pixels px;
  px.width = 2;
  px.height = 1;
  px.rgba = {255, 0, 0, 0, 0, 0, 255, 128};
  const std::string path = ::testing::TempDir() + "harness-save.png";
  std::string error;
  ASSERT_TRUE(save_png(px, path, &error)) << error;
  Image back;
  ASSERT_TRUE(load_image(path, &back, &error)) << error;
  // The colours survive, but the alpha values 0 and 128 both come back as 255: a saved picture is
  // opaque whatever alpha the pixels had.
  EXPECT_EQ(back.rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
}

}  // namespace
}  // namespace yt::test
