/*
 * Feeds hand-made SDL events to the translator and checks the engine events that come back. The
 * builders at the top start from a zeroed SDL_Event and fill in the fields the tests need. A table
 * covers the events that give exactly one result on a fresh translator. The later tests send
 * sequences through one translator, because held keys, finger indices, the window size and the
 * background state carry over from one event to the next.
 */
#include "engine/input/input_translator.h"
// The interface has input events of its own; both must live side by side in one program.
#include "engine/ui/input_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using yt::input::Event;
using yt::input::EventType;
using yt::input::Translator;
using yt::input::Key;
using yt::input::MouseButton;
using yt::input::TouchPhase;

// The state field is derived from the event type, so the two cannot disagree. Passing
// SDL_TOUCH_MOUSEID as which marks a mouse event that SDL made from a touch.
SDL_Event mouse_button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0, Uint8 clicks = 1) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  e.button.clicks = clicks;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// Here state is a mask of the buttons held, such as SDL_BUTTON_RMASK, and not a button number; dx
// and dy are the movement since the last event.
SDL_Event motion(int x, int y, int dx, int dy, Uint32 state, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  e.motion.state = state;
  e.motion.which = which;
  return e;
}

// The whole-number y is cut toward zero while preciseY keeps the fraction: 1.5 gives y = 1 and
// preciseY = 1.5, so a test expecting 1.5 proves that the precise value is read. The pointer is
// fixed at (40, 50).
SDL_Event wheel(float dy, Uint32 direction) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = static_cast<Sint32>(dy);
  e.wheel.preciseY = dy;
  e.wheel.direction = direction;
  e.wheel.mouseX = 40;
  e.wheel.mouseY = 50;
  return e;
}

// The scancode is set but the keycode stays 0, so the translation has to go by the physical key.
SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// For a size change a and b are the new width and height; losing focus needs neither.
SDL_Event window_event(Uint8 what, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

// Positions and movements are fractions of the window, as SDL reports touches. The touch device id
// is the same for every finger, so only the finger id tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.dx = dx;
  e.tfinger.dy = dy;
  e.tfinger.pressure = 1.0f;
  return e;
}

// The name becomes the last part of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
struct TranslationCase {
  const char* name;
  SDL_Event sdl;
  // Checks the single event the translation must give.
  std::function<void(const Event&)> check;
};

class Translation : public ::testing::TestWithParam<TranslationCase> {};

// Each case gets its own translator, so no state leaks between rows. The count is asserted first
// because the check reads events[0].
TEST_P(Translation, GivesOneEngineEvent) {
  Translator t(800, 600);
  const auto events = t.translate(GetParam().sdl);
  ASSERT_EQ(events.size(), 1u);
  GetParam().check(events[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Translation,
    ::testing::Values(
        TranslationCase{"left_press", mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
                        [](const Event& e) {
                          EXPECT_EQ(e.type, EventType::mouse_button);
                          EXPECT_EQ(e.button, MouseButton::left);
                          EXPECT_TRUE(e.pressed);
                          EXPECT_EQ(e.position, glm::vec2(10, 20));
                          EXPECT_FALSE(e.emulated);
                        }},
        TranslationCase{"right_release", mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 6),
                        [](const Event& e) {
                          EXPECT_EQ(e.button, MouseButton::right);
                          EXPECT_FALSE(e.pressed);
                        }},
        TranslationCase{"double_click", mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, 0, 2),
                        [](const Event& e) { EXPECT_EQ(e.clicks, 2); }},
        TranslationCase{"press_made_from_touch",
                        mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),
                        [](const Event& e) { EXPECT_TRUE(e.emulated); }},
        TranslationCase{"right_drag", motion(300, 200, -4, 3, SDL_BUTTON_RMASK),
                        [](const Event& e) {
                          EXPECT_EQ(e.type, EventType::mouse_motion);
                          EXPECT_EQ(e.position, glm::vec2(300, 200));
                          EXPECT_EQ(e.delta, glm::vec2(-4, 3));
                          // The SDL mask of held buttons must arrive as the engine's own mask,
                          // built here with mouse_mask.
                          EXPECT_EQ(e.buttons_held, yt::input::mouse_mask(MouseButton::right));
                        }},
        TranslationCase{"motion_made_from_touch", motion(1, 1, 1, 1, 0, SDL_TOUCH_MOUSEID),
                        [](const Event& e) { EXPECT_TRUE(e.emulated); }},
        TranslationCase{"wheel", wheel(1.5f, SDL_MOUSEWHEEL_NORMAL),
                        [](const Event& e) {
                          EXPECT_EQ(e.type, EventType::mouse_wheel);
                          EXPECT_EQ(e.delta, glm::vec2(0, 1.5f));
                          EXPECT_EQ(e.position, glm::vec2(40, 50));
                        }},
        TranslationCase{"wheel_flipped", wheel(2.0f, SDL_MOUSEWHEEL_FLIPPED),
                        [](const Event& e) { EXPECT_EQ(e.delta, glm::vec2(0, -2.0f)); }},
        TranslationCase{"escape", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE),
                        [](const Event& e) {
                          EXPECT_EQ(e.type, EventType::key);
                          EXPECT_EQ(e.key, Key::escape);
                          EXPECT_TRUE(e.pressed);
                          EXPECT_FALSE(e.repeat);
                        }},
        TranslationCase{"escape_repeat", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1),
                        [](const Event& e) { EXPECT_TRUE(e.repeat); }},
        TranslationCase{"space_up", key(SDL_KEYUP, SDL_SCANCODE_SPACE),
                        [](const Event& e) {
                          EXPECT_EQ(e.key, Key::space);
                          EXPECT_FALSE(e.pressed);
                        }},
        TranslationCase{"enter", key(SDL_KEYDOWN, SDL_SCANCODE_RETURN),
                        [](const Event& e) { EXPECT_EQ(e.key, Key::enter); }},
        TranslationCase{"keypad_enter_with_alt", key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, 0, KMOD_LALT),
                        [](const Event& e) {
                          // The keypad's enter and the main one share a key, so the game need not
                          // tell them apart; left alt sets alt and leaves ctrl alone.
                          EXPECT_EQ(e.key, Key::enter);
                          EXPECT_TRUE(e.alt);
                          EXPECT_FALSE(e.ctrl);
                        }},
        TranslationCase{"arrow_left", key(SDL_KEYDOWN, SDL_SCANCODE_LEFT),
                        [](const Event& e) { EXPECT_EQ(e.key, Key::left); }},
        TranslationCase{"arrow_down", key(SDL_KEYDOWN, SDL_SCANCODE_DOWN),
                        [](const Event& e) { EXPECT_EQ(e.key, Key::down); }},
        TranslationCase{"f11", key(SDL_KEYDOWN, SDL_SCANCODE_F11),
                        [](const Event& e) { EXPECT_EQ(e.key, Key::f11); }},
        TranslationCase{"other_key_keeps_its_scancode", key(SDL_KEYDOWN, SDL_SCANCODE_A),
                        [](const Event& e) {
                          EXPECT_EQ(e.key, Key::other);
                          // A key without an engine name can still be told from others by its
                          // scancode.
                          EXPECT_EQ(e.scancode, SDL_SCANCODE_A);
                        }},
        TranslationCase{"system_back", key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK),
                        [](const Event& e) { EXPECT_EQ(e.type, EventType::back_request); }},
        TranslationCase{"window_close", plain(SDL_QUIT),
                        [](const Event& e) { EXPECT_EQ(e.type, EventType::close_request); }},
        TranslationCase{"background", plain(SDL_APP_WILLENTERBACKGROUND),
                        [](const Event& e) { EXPECT_EQ(e.type, EventType::app_paused); }},
        TranslationCase{"finger_down", finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f),
                        [](const Event& e) {
                          EXPECT_EQ(e.type, EventType::touch);
                          EXPECT_EQ(e.phase, TouchPhase::pressed);
                          // SDL's finger id 42 is not passed on: the first finger down gets index
                          // 0.
                          EXPECT_EQ(e.finger, 0);
                          // In a window of 800 by 600, 0.5 * 800 = 400 and 0.25 * 600 = 150.
                          EXPECT_EQ(e.position, glm::vec2(400, 150));
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TranslationSilence, EventsWithoutMeaningGiveNothing) {
  Translator t(800, 600);
  // The back request is given on the press, so the release adds nothing.
  EXPECT_TRUE(t.translate(key(SDL_KEYUP, SDL_SCANCODE_AC_BACK)).empty());
  EXPECT_TRUE(t.translate(key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, 1)).empty());  // held back: one request
  EXPECT_TRUE(t.translate(plain(SDL_APP_DIDENTERFOREGROUND)).empty());        // was never away
  EXPECT_TRUE(t.translate(finger(SDL_FINGERUP, 5, 0.1f, 0.1f)).empty());      // never seen going down
  EXPECT_TRUE(t.translate(finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f, 0.1f, 0)).empty());
  EXPECT_TRUE(t.translate(plain(SDL_KEYMAPCHANGED)).empty());
}

// Follows the held keys through presses, a repeat, releases and a loss of focus, all on one
// translator, so the order of the steps matters.
TEST(KeyState, ArrowsAreHeldUntilReleasedOrFocusIsLost) {
  Translator t(800, 600);
  t.translate(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
  t.translate(key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  t.translate(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, 1));
  EXPECT_TRUE(t.key_held(Key::right));
  EXPECT_TRUE(t.key_held(Key::up));
  EXPECT_FALSE(t.key_held(Key::left));
  // Screen axes are used, with y growing downward: right gives x = 1 and up gives y = -1.
  EXPECT_EQ(t.arrow_direction(), glm::vec2(1, -1));
  t.translate(key(SDL_KEYUP, SDL_SCANCODE_UP));
  EXPECT_FALSE(t.key_held(Key::up));
  EXPECT_TRUE(t.key_held(Key::right));
  t.translate(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  EXPECT_EQ(t.arrow_direction(), glm::vec2(0, 0));  // left and right together cancel
  // Left is let go first, so right is the only arrow still held when the focus goes.
  t.translate(key(SDL_KEYUP, SDL_SCANCODE_LEFT));
  // The key-up of a key held while the window loses focus never arrives.
  EXPECT_TRUE(t.translate(window_event(SDL_WINDOWEVENT_FOCUS_LOST)).empty());
  EXPECT_FALSE(t.key_held(Key::right));
}

TEST(Touch, TwoFingersDragWithTheirOwnIndices) {
  Translator t(800, 600);
  // A lambda that returns a value cannot use the ASSERT macros, so a wrong count is recorded with
  // EXPECT_EQ and an empty result becomes a default event instead of being indexed.
  auto one = [&](const SDL_Event& e) {
    const auto v = t.translate(e);
    EXPECT_EQ(v.size(), 1u);
    return v.empty() ? Event{} : v[0];
  };
  const Event a = one(finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f));
  const Event b = one(finger(SDL_FINGERDOWN, 2002, 0.75f, 0.5f));
  EXPECT_EQ(a.finger, 0);
  EXPECT_EQ(b.finger, 1);
  EXPECT_EQ(a.position, glm::vec2(200, 300));
  EXPECT_EQ(t.fingers_down(), 2);

  const Event drag_b = one(finger(SDL_FINGERMOTION, 2002, 0.65f, 0.55f, -0.1f, 0.05f));
  EXPECT_EQ(drag_b.phase, TouchPhase::dragged);
  EXPECT_EQ(drag_b.finger, 1);
  // Movement is scaled by the window like the position: -0.1 * 800 = -80, 0.05 * 600 = 30, and
  // 0.65 * 800 = 520 for the new x.
  EXPECT_FLOAT_EQ(drag_b.delta.x, -80.0f);
  EXPECT_FLOAT_EQ(drag_b.delta.y, 30.0f);
  EXPECT_FLOAT_EQ(drag_b.position.x, 520.0f);

  const Event drag_a = one(finger(SDL_FINGERMOTION, 1001, 0.3f, 0.5f, 0.05f, 0));
  EXPECT_EQ(drag_a.finger, 0);
  EXPECT_FLOAT_EQ(drag_a.delta.x, 40.0f);

  const Event up_a = one(finger(SDL_FINGERUP, 1001, 0.3f, 0.5f));
  EXPECT_EQ(up_a.phase, TouchPhase::released);
  EXPECT_EQ(up_a.finger, 0);
  EXPECT_FALSE(up_a.cancelled);
  // Finger two keeps its index; a new finger takes the lowest free one.
  EXPECT_EQ(one(finger(SDL_FINGERMOTION, 2002, 0.6f, 0.5f, -0.05f, 0)).finger, 1);
  // Lifting 1001 freed index 0 while 2002 still holds 1, so 3003 gets 0.
  EXPECT_EQ(one(finger(SDL_FINGERDOWN, 3003, 0.1f, 0.1f)).finger, 0);
  EXPECT_EQ(one(finger(SDL_FINGERUP, 2002, 0.6f, 0.5f)).finger, 1);
  // Now 3003 holds 0 and 2002 has just given up 1, so 4004 gets 1.
  EXPECT_EQ(one(finger(SDL_FINGERDOWN, 4004, 0.1f, 0.1f)).finger, 1);
}

// The size given at construction is replaced by the one in the size event: half of 1600 by 1000 is
// (800, 500), where the old size would have given (400, 300).
TEST(Touch, ResizedWindowScalesTouches) {
  Translator t(800, 600);
  t.translate(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 1000));
  const auto v = t.translate(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].position, glm::vec2(800, 500));
}

// Goes away, returns and goes away again with one translator, with a finger down each time the app
// leaves.
TEST(AppLifecycle, BackgroundCancelsTouchesAndReportsOncePerVisit) {
  Translator t(800, 600);
  t.translate(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  t.translate(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  const auto away = t.translate(plain(SDL_APP_WILLENTERBACKGROUND));
  // The cancelled release comes before the pause, so the game can end the drag before it stops.
  ASSERT_EQ(away.size(), 2u);
  EXPECT_EQ(away[0].type, EventType::touch);
  EXPECT_EQ(away[0].phase, TouchPhase::released);
  EXPECT_TRUE(away[0].cancelled);
  EXPECT_EQ(away[0].finger, 0);
  EXPECT_EQ(away[1].type, EventType::app_paused);
  EXPECT_TRUE(t.in_background());
  // Keys and fingers are forgotten on leaving, as their releases may never arrive.
  EXPECT_FALSE(t.key_held(Key::left));
  EXPECT_EQ(t.fingers_down(), 0);
  // The pause was already reported at the will event, and the return counts only once the app did
  // enter the foreground, so these two are silent.
  EXPECT_TRUE(t.translate(plain(SDL_APP_DIDENTERBACKGROUND)).empty());
  EXPECT_TRUE(t.translate(plain(SDL_APP_WILLENTERFOREGROUND)).empty());
  const auto back = t.translate(plain(SDL_APP_DIDENTERFOREGROUND));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].type, EventType::app_resumed);
  // A finger lifted while away never reports, and the next touch is finger 0 again.
  EXPECT_TRUE(t.translate(finger(SDL_FINGERUP, 1, 0.5f, 0.5f)).empty());
  const auto again = t.translate(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].finger, 0);
  // A platform that only says it did go away still pauses the game.
  const auto did = t.translate(plain(SDL_APP_DIDENTERBACKGROUND));
  // Finger 9 is still down, so its cancelled release comes first and the pause is the second
  // event.
  ASSERT_EQ(did.size(), 2u);
  EXPECT_EQ(did[1].type, EventType::app_paused);
}

}  // namespace
