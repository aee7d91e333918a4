// A friend's line stays readable while the player turns the view away from them a little at a
// time: beside the face while there is room, at the window's edge once there is none or the
// friend has left the view, and never gone in between. Turned with right-button drags, judged
// by the balloon's paper colour in the window's pixels.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/platform/app.h"
#include "engine/scene/camera3d.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/hud/comic_bubble.h"
#include "game/hud/widgets.h"
#include "game/verify/game_driver.h"
#include "game/world/world.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

class TurningBubble : public GameFixture {
 protected:
  void SetUp() override {
    window_ = {1280, 800};
    GameFixture::SetUp();
  }
  // One right-button drag of `pixels` to the side, as a mouse sends it.
  void drag_right_button(int pixels) {
    const Uint32 window = SDL_GetWindowID(app_->window());
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = SDL_PRESSED;
    e.button.x = 640;
    e.button.y = 400;
    app_->push_event(e);
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.state = SDL_BUTTON_RMASK;
    e.motion.x = 640 + pixels;
    e.motion.y = 400;
    e.motion.xrel = pixels;
    app_->push_event(e);
    SDL_zero(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = SDL_RELEASED;
    e.button.x = 640 + pixels;
    e.button.y = 400;
    app_->push_event(e);
  }
  // How far (degrees, to the side) the view's middle is from the friend's head.
  float degrees_off(const std::string& actor) {
    const std::vector<glm::vec3> head = game_->world().speech_bounds(actor);
    glm::vec3 middle(0.0f);
    for (const glm::vec3& p : head) middle += p / static_cast<float>(head.size());
    const glm::mat4 m = game_->camera().global_transform();
    const glm::vec3 eye(m[3]), forward(-glm::vec3(m[2])), right(m[0]);
    const glm::vec3 to = middle - eye;
    return glm::degrees(std::atan2(glm::dot(to, right), glm::dot(to, forward)));
  }
};

TEST_F(TurningBubble, AFriendsLineShowsAtEveryAngleOfASlowTurn) {
  store_checkpoint(checkpoint_record(0, {"P01"}));
  game_ = start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  drive.step(2);
  click(*game_->hud().resume_button);
  drive.step(2);
  const auto cup = look_for("cup", [&](int n) { drive.step(n); });
  ASSERT_TRUE(cup);
  click(*cup);
  drive.step(1);
  press(SDL_SCANCODE_SPACE);
  // The first line of the memory, spoken by a friend (its quote was heard before), its voice
  // done: its last sentence stays up.
  std::string actor;
  ASSERT_TRUE(drive.step_until([&] {
    const int i = game_->current_line_index();
    const Lines& lines = game_->current_lines();
    if (game_->memory_entry_running() || game_->is_busy() || i < 0 || i >= static_cast<int>(lines.size())) return false;
    const std::string& speaker = lines[static_cast<size_t>(i)].speaker;
    if (speaker.find("唐若衡") != std::string::npos || speaker == "演出") return false;
    actor = speaker;
    return !game_->voice().is_playing();
  }, 3000));
  for (const int direction : {-1, 1}) {
    // Start facing the friend, then turn away by 2.4° at a time to well past the window's side
    // (the friend leaves the view at about 40°), as far as the view turns.
    for (int settle = 0; settle < 8 && std::fabs(degrees_off(actor)) > 1.0f; ++settle) {
      drag_right_button(static_cast<int>(std::lround(degrees_off(actor) / 0.12f)));
      drive.step(30);
    }
    for (int turn = 0; turn < 26; ++turn) {
      drag_right_button(direction * 20);
      drive.step(8);  // the view's spring settles
      const float off = degrees_off(actor);
      const double share = paper_share(next_frame_pixels(), game_->hud().dialogue_panel->global_rect());
      const ComicBubble& bubble = *game_->hud().dialogue_panel;
      EXPECT_GT(share, 0.3) << actor << "'s line is not drawn " << off << "° off them ("
                            << bubble.meta("anchor_policy").as_string() << ")";
    }
  }
}

}  // namespace
}  // namespace yt::game
