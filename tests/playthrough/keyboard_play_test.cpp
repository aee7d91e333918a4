// The whole game played from the keyboard alone: nothing but injected key presses, from the
// opening to the thank-you card. The test reads the game's state to choose the next key, as
// a player reads the screen; every action is a key.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "game/verify/game_driver.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

class KeyboardPlay : public GameFixture {
 protected:
  void key(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    app_->push_event(e);
  }
  void press(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    key(code, true, mod);
    key(code, false, mod);
  }
  bool in_view(const std::string& id) {
    for (const PropInView& p : game_->props_in_view())
      if (p.id == id) return true;
    return false;
  }
};

TEST_F(KeyboardPlay, FromTheOpeningToTheThankYouWithKeysAlone) {
  game_ = start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  Label* title = game_->hud().ending_label;
  int tabs_without_target = 0;
  int turn = 0;  // which way the view turns next when the target is not in view
  const SDL_Scancode turns[] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT,
                                SDL_SCANCODE_DOWN, SDL_SCANCODE_UP};
  int frame = 0;
  std::string last_step;
  int step_began = 0;
  for (; frame < 40000 && title->text() != "感谢游玩"; frame += 3) {
    drive.step(3);
    const std::string now(game_->story().current_step_id());
    if (now != last_step) {
      last_step = now;
      step_began = frame;
    }
    ASSERT_LT(frame - step_began, 6000) << "stuck at " << now << " in " << game_->story().current_scene()
                                         << ", selection \"" << game_->pending_selection() << "\", document \""
                                         << game_->active_document_id() << "\", dialogue " << game_->dialogue_shown()
                                         << ", response " << game_->hud().response_button->visible();
    if (game_->opening_running() || game_->memory_entry_running() || game_->is_busy() ||
        game_->stage_line_pending() || game_->black_ending_locked() || game_->final_sentence_playing())
      continue;
    StoryState& story = game_->story();
    if (game_->dialogue_shown()) {
      press(SDL_SCANCODE_SPACE);
      continue;
    }
    if (story.ended()) continue;
    const std::string target = story.current_step().target;
    if (game_->hud().response_button->visible()) {
      press(SDL_SCANCODE_RETURN);
    } else if (game_->document_shown()) {
      const bool phone_record = target == "chat" || target == "call";
      if (phone_record && game_->active_document_id() != target) press(SDL_SCANCODE_TAB);
      else press(SDL_SCANCODE_ESCAPE);
    } else if (story.current_scene() != "S00" && (story.response_ready() || !in_view(target))) {
      press(SDL_SCANCODE_ESCAPE);
    } else {
      const std::string want = (target == "chat" || target == "call") ? "phone" : target;
      if (game_->pending_selection() == want) {
        press(SDL_SCANCODE_SPACE);
        tabs_without_target = 0;
      } else if (tabs_without_target < 12) {
        // Forward through the props, and backward once round (Shift+Tab) every other step.
        press(SDL_SCANCODE_TAB, last_step.size() % 2 ? KMOD_NONE : KMOD_LSHIFT);
        ++tabs_without_target;
      } else {
        // Not among the props in view: turn the view a little and look again.
        const SDL_Scancode k = turns[turn++ % 6];
        key(k, true);
        drive.step(15);
        key(k, false);
        tabs_without_target = 0;
      }
    }
  }
  EXPECT_EQ(title->text(), "感谢游玩");
  EXPECT_TRUE(game_->story().ended());
  for (const char* doc : {"photo", "newspaper", "case", "chat", "call"})
    EXPECT_TRUE(game_->story().has_seen_document(doc)) << doc;
  std::printf("keyboard playthrough: %d frames\n", frame);
}

}  // namespace
}  // namespace yt::game
