// An idle game draws nothing new: with a line waiting in the study and nothing moving, frames
// leave the picture on show and the loop sleeps; a key press is answered in the next frame;
// a speaking line never lets the loop sleep.
#include <SDL.h>

#include "game/audio/dialogue_voice.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

class QuietFrames : public GameFixture {
 protected:
  void SetUp() override {
    keep_pictures_ = AppOptions::KeepPictures::yes;
    GameFixture::SetUp();
  }

  bool in_study() {
    return game_->story().current_scene() == "S00" && !game_->opening_running() && !game_->is_busy() &&
           !game_->is_paused() && !game_->document_shown();
  }

  // On by the game's clock (frames drawn now and then) until `done`.
  template <class Done>
  bool fast_forward(Done done, int max_frames = 30 * 240) {
    for (int f = 0; f < max_frames; ++f) {
      if (done()) return true;
      game_->update(1.0 / 30.0);
      if (f % 15 == 0) game_->draw();
    }
    return done();
  }

  void frame() {
    app_->step([this](double dt) { game_->update(dt); }, [this] { game_->draw(); },
               [this](const SDL_Event& e) { game_->handle_sdl_event(e); });
  }

  void press(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = key;
    app_->push_event(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    app_->push_event(e);
  }
};

TEST_F(QuietFrames, ALineWaitingInTheStudyIsNotDrawnAgainUntilThePlayerActs) {
  game_ = start();
  ASSERT_TRUE(game_);
  ASSERT_TRUE(fast_forward([&] { return in_study() && game_->dialogue_shown() && !game_->voice().is_playing(); }));
  for (int i = 0; i < 4; ++i) frame();  // the settled picture is presented once
  const std::uint64_t shown = app_->presented_count();
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(app_->presented_count(), shown) << "nothing changed, nothing presented";
  EXPECT_GT(game_->quiet_seconds(), 0.0) << "and the loop may sleep";
  const int index = game_->current_line_index();
  press(SDL_SCANCODE_SPACE);
  frame();
  EXPECT_NE(game_->current_line_index(), index) << "the key press reached the game";
  EXPECT_EQ(app_->presented_count(), shown + 1) << "and its answer is on screen in the same frame";
}

TEST_F(QuietFrames, ASpeakingLineKeepsTheFramesGoing) {
  game_ = start();
  ASSERT_TRUE(game_);
  ASSERT_TRUE(fast_forward([&] { return in_study() && game_->dialogue_shown() && game_->voice().is_playing(); }));
  int frames = 0;
  for (; frames < 45 && game_->voice().is_playing(); ++frames) {
    frame();
    ASSERT_EQ(game_->quiet_seconds(), 0.0) << "frame " << frames << ": a speaking line never lets the loop sleep";
  }
  EXPECT_GT(frames, 10);
}

}  // namespace
}  // namespace yt::game
