// The whole game played with one device alone: nothing but injected key presses, or nothing
// but a gamepad's buttons, from the opening to the thank-you card. The test reads the game's
// state to choose the next press, as a player reads the screen; every action is the device's.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/hud/widgets.h"
#include "game/verify/game_driver.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

enum class Act { confirm, answer, back, next, previous, left, right, up, down };

struct Device {
  const char* name;
  bool gamepad;  // false: the keyboard
};

// How each device says each act: one key or button of its own going down (and up).
SDL_Scancode key_for(Act a) {
  switch (a) {
    case Act::confirm: return SDL_SCANCODE_SPACE;
    case Act::answer: return SDL_SCANCODE_RETURN;
    case Act::back: return SDL_SCANCODE_ESCAPE;
    case Act::next:
    case Act::previous: return SDL_SCANCODE_TAB;  // Shift held for previous
    case Act::left: return SDL_SCANCODE_LEFT;
    case Act::right: return SDL_SCANCODE_RIGHT;
    case Act::up: return SDL_SCANCODE_UP;
    case Act::down: return SDL_SCANCODE_DOWN;
  }
  return SDL_SCANCODE_UNKNOWN;
}

SDL_GameControllerButton button_for(Act a) {
  switch (a) {
    case Act::confirm:
    case Act::answer: return SDL_CONTROLLER_BUTTON_A;
    case Act::back: return SDL_CONTROLLER_BUTTON_B;
    case Act::next: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case Act::previous: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case Act::left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case Act::right: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case Act::up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case Act::down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

class DevicePlay : public GameFixture, public ::testing::WithParamInterface<Device> {
 protected:
  void hold(Act a, bool down) {
    SDL_Event e{};
    if (GetParam().gamepad) {
      e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.which = 0;
      e.cbutton.button = static_cast<Uint8>(button_for(a));
      e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    } else {
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = key_for(a);
      e.key.keysym.mod = a == Act::previous ? KMOD_LSHIFT : KMOD_NONE;
    }
    app_->push_event(e);
  }
  void press(Act a) {
    hold(a, true);
    hold(a, false);
  }
  // The focus is on the home page's card or the tab of this phone record.
  bool on_record_control(const std::string& record) {
    const std::string tab = record == "chat" ? "聊天截图" : "通话原截图";
    for (Control* c : game_->focus_targets()) {
      auto* b = dynamic_cast<Button*>(c);
      if (!b || !b->has_focus()) continue;
      if (b->text() == tab || b->name() == "Tab_" + record) return true;
      for (const auto& [id, card] : game_->document_reader()->phone()->home_cards())
        if (card == b) return id == record;
    }
    return false;
  }
  bool in_view(const std::string& id) {
    for (const PropInView& p : game_->props_in_view())
      if (p.id == id) return true;
    return false;
  }
};

TEST_P(DevicePlay, FromTheOpeningToTheThankYouWithOneDeviceAlone) {
  game_ = start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  Label* title = game_->hud().ending_label;
  int tabs_without_target = 0;
  int turn = 0;  // which way the view turns next when the target is not in view
  const Act turns[] = {Act::left, Act::right, Act::right, Act::left, Act::down, Act::up};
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
      press(Act::confirm);
      continue;
    }
    if (story.ended()) continue;
    const std::string target = story.current_step().target;
    if (game_->hud().response_button->visible()) {
      press(Act::answer);
    } else if (game_->document_shown()) {
      const bool phone_record = target == "chat" || target == "call";
      if (!phone_record || game_->active_document_id() == target) {
        press(Act::back);
      } else {
        // On the phone: step to the record's card or tab, then press it.
        press(on_record_control(target) ? Act::answer : Act::next);
      }
    } else if (story.current_scene() != "S00" && (story.response_ready() || !in_view(target))) {
      press(Act::back);
    } else {
      const std::string want = (target == "chat" || target == "call") ? "phone" : target;
      if (game_->pending_selection() == want) {
        press(Act::confirm);
        tabs_without_target = 0;
      } else if (tabs_without_target < 12) {
        // Forward through the props in view, or backward, by the step.
        press(last_step.size() % 2 ? Act::next : Act::previous);
        ++tabs_without_target;
      } else {
        // Not among the props in view: turn the view a little and look again.
        const Act a = turns[turn++ % 6];
        hold(a, true);
        drive.step(15);
        hold(a, false);
        tabs_without_target = 0;
      }
    }
  }
  EXPECT_EQ(title->text(), "感谢游玩");
  EXPECT_TRUE(game_->story().ended());
  for (const char* doc : {"photo", "newspaper", "case", "chat", "call"})
    EXPECT_TRUE(game_->story().has_seen_document(doc)) << doc;
  std::printf("%s playthrough: %d frames\n", GetParam().name, frame);
}

INSTANTIATE_TEST_SUITE_P(Devices, DevicePlay,
                         ::testing::Values(Device{"keyboard", false}, Device{"gamepad", true}),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yt::game
