// The touch overlay with a stand-in game: taps, drags and fingers, the back button and the
// system's events, the action button's state, and the layout for windows and safe areas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_tree.h"
#include "game/touch/mobile_controls.h"

namespace yt::game {
namespace {

using namespace touch;

// A game reduced to settable inputs and recorded outputs. Tests write view, display, scale and
// interface_rects, run the overlay, then read what it asked for. Commands without arguments share
// one list, so their order can be checked as well as their presence.
struct FakeTouchHost : TouchHost {
  TouchView view;
  DisplayMetrics display;
  float scale = 1.0f;
  std::vector<Rect2> interface_rects;  // where the interface takes the pointer
  std::vector<std::string> calls;
  std::vector<glm::vec2> clicks;
  glm::vec2 turned{0.0f};
  std::map<std::string, std::string> tips;
  bool keeps_close = false;

  // The pointers below refer to controls in the tree under this root. The constructor fills them,
  // and the overlay receives them through touch_widgets.
  Control root{"Root"};
  Button* continue_button = nullptr;
  Button* return_button = nullptr;
  MarginContainer* header = nullptr;
  VBoxContainer* footer = nullptr;
  Label* context = nullptr;
  Label* hint = nullptr;
  Control* reader = nullptr;
  Button* reader_close = nullptr;
  PanelContainer* menu = nullptr;
  HSlider* slider = nullptr;

  FakeTouchHost() {
    // The root takes the whole size given to the tree, so the anchors below are fractions of the
    // window.
    root.set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    header = root.add<MarginContainer>("Header");
    auto* row = header->add<HBoxContainer>("Row");
    // Several texts here name keys or the mouse on purpose: tests later check that the overlay
    // rewrites them for fingers.
    return_button = row->add<Button>("Return", "返回现实  Esc");
    footer = root.add<VBoxContainer>("FooterStack");
    context = footer->add<Label>("Context", "");
    continue_button = footer->add<Button>("Continue", "继续");
    continue_button->custom_minimum_size = {160, 36};
    hint = footer->add<Label>("Hint", "右键拖动 / 方向键：转头");
    reader = root.add<Control>("Reader");
    // In a 1280x800 window these anchors span x from 243.2 to 1036.8 and y from 96 to 696, well
    // away from the places the overlay tests expect.
    reader->set_anchors(0.19f, 0.12f, 0.81f, 0.87f);
    reader_close = reader->add<Button>("Close", "放回  Esc");
    menu = root.add<PanelContainer>("Menu");
    auto* box = menu->add<VBoxContainer>("Box");
    box->add<Button>("Resume", "继续");
    slider = box->add<HSlider>("Volume");
    display.safe_size = {1280, 800};
    layout(1280, 800);
  }
  // The tree lives just for this call, which is enough to resolve anchors and minimum sizes into
  // the rectangles that global_rect reports. A test that moves controls through the overlay has to
  // call this again before measuring them.
  void layout(float w, float h) {
    UiTree tree(&root);
    tree.set_size({w, h});
    tree.layout();
  }

  TouchView touch_view() override { return view; }
  TouchWidgets touch_widgets() override {
    return {&root, continue_button, return_button, header, footer, context, hint, reader, reader_close, menu};
  }
  DisplayMetrics display_metrics() override { return display; }
  float screen_scale() override { return scale; }
  bool interface_at(glm::vec2 p) override {
    for (const Rect2& r : interface_rects)
      if (r.has_point(p)) return true;
    return false;
  }
  void press_space() override { calls.push_back("space"); }
  void press_escape() override { calls.push_back("escape"); }
  void click_at(glm::vec2 p) override { clicks.push_back(p); }
  // Turns add up, so a test compares the total of a whole gesture, however many motion events it
  // took.
  void turn_camera(glm::vec2 d) override { turned += d; }
  void dismiss_guidance() override { calls.push_back("dismiss"); }
  void save_checkpoint() override { calls.push_back("save"); }
  void open_menu() override { calls.push_back("menu"); }
  void keep_close_requests() override { keeps_close = true; }
  void request_quit() override { calls.push_back("quit"); }
  void set_guidance_tip(const std::string& key, const std::string& text) override { tips[key] = text; }
};

// Builds both touch and drag events. With pressed left false, a touch event is a lift, and a drag
// event ignores the distinction in these tests. Both position fields get the same point, as no
// control has translated it into local coordinates.
InputEvent touch_event(InputKind kind, int finger, glm::vec2 p, bool pressed = false) {
  InputEvent e;
  e.kind = kind;
  e.finger = finger;
  e.position = e.global_position = p;
  e.pressed = pressed;
  return e;
}

// The overlay holds on to the host it is built with, so host is declared before touch: members are
// built in that order and destroyed in reverse. The helpers return what handle_input returns,
// which is whether the overlay took the event.
class Touch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Looking is allowed by default here so that drags turn the view; the test of forbidden
    // looking switches it off itself. Setup then runs on the finished widget tree, before any test
    // sends input.
    host.view.can_look = true;
    touch.setup();
  }
  bool down(int finger, glm::vec2 p) { return touch.handle_input(touch_event(InputKind::touch, finger, p, true)); }
  bool move(int finger, glm::vec2 p) { return touch.handle_input(touch_event(InputKind::touch_drag, finger, p)); }
  bool up(int finger, glm::vec2 p, bool cancelled = false) {
    InputEvent e = touch_event(InputKind::touch, finger, p, false);
    e.canceled = cancelled;
    return touch.handle_input(e);
  }

  FakeTouchHost host;
  MobileControls touch{host};
};

// The limit is inclusive: a finger 12 pixels from where it landed still taps, and at 13 it drags.
// Each case uses one press, one motion and one lift, and the finger must be free again afterwards
// for the next case to start.
TEST_F(Touch, ATapIsAClickAndADragPastTwelvePixelsTurnsTheView) {
  struct Case {
    const char* what;
    glm::vec2 to;
    bool click;
  };
  const Case cases[] = {
      {"no movement", {500, 300}, true},
      {"12 pixels", {512, 300}, true},
      {"13 pixels", {513, 300}, false},
      {"a long drag", {400, 380}, false},
  };
  for (const Case& c : cases) {
    host.clicks.clear();
    host.turned = {};
    const glm::vec2 from(500, 300);
    EXPECT_TRUE(down(0, from)) << c.what;
    EXPECT_TRUE(move(0, c.to)) << c.what;
    EXPECT_TRUE(up(0, c.to)) << c.what;
    EXPECT_EQ(host.clicks.size(), c.click ? 1u : 0u) << c.what;
    if (c.click) {
      // The click lands where the finger lifts, not where it came down: the 12 pixel case expects
      // (512, 300). The small movement before it must not have turned the view.
      EXPECT_EQ(host.clicks[0], c.to) << c.what;
      EXPECT_EQ(host.turned, glm::vec2(0)) << c.what;
    } else {
      // The turn covers the whole distance from the press, including the first 12 pixels: the 13
      // pixel case expects 13 times the factor. The long drag moves by (-100, 80), so the signs of
      // both axes are checked too.
      EXPECT_NEAR(host.turned.x, (c.to - from).x * kDragDegreesPerPixel, 1e-4) << c.what;
      EXPECT_NEAR(host.turned.y, (c.to - from).y * kDragDegreesPerPixel, 1e-4) << c.what;
    }
    EXPECT_FALSE(touch.tracked_finger()) << c.what;
  }
}

TEST_F(Touch, OnlyTheFirstFingerIsTracked) {
  // Ids 3 and 5 show that tracking follows the order of landing and does not depend on a finger
  // being number 0.
  EXPECT_TRUE(down(3, {100, 100}));
  EXPECT_FALSE(down(5, {600, 400})) << "a second finger is left to the rest of the interface";
  EXPECT_FALSE(move(5, {700, 400}));
  EXPECT_FALSE(up(5, {700, 400}));
  EXPECT_EQ(host.turned, glm::vec2(0));
  EXPECT_TRUE(host.clicks.empty());
  // The second finger's whole gesture, lift included, must leave the first one tracked, and its
  // own lift then still counts as a tap.
  EXPECT_EQ(touch.tracked_finger(), 3);
  EXPECT_TRUE(up(3, {100, 100}));
  EXPECT_EQ(host.clicks.size(), 1u);
}

TEST_F(Touch, TouchesTheGameCannotTakeAreIgnored) {
  // The square covers (50, 50) and (150, 150) but not (500, 500), so the same rectangle serves for
  // a press on the interface and for a lift over it.
  host.interface_rects = {Rect2(0, 0, 200, 200)};
  EXPECT_FALSE(down(0, {50, 50})) << "on an interface element";
  host.view.opening = true;
  EXPECT_FALSE(down(0, {500, 500})) << "during the opening";
  host.view.opening = false;

  // A lift over the interface, or a touch the system took away, is no tap.
  EXPECT_TRUE(down(0, {500, 500}));
  // The lift is still taken, because the overlay took the press; it just makes no click. The next
  // pair lifts on a free spot, so there the cancelled flag alone rules out the click.
  EXPECT_TRUE(up(0, {150, 150}));
  EXPECT_TRUE(down(0, {500, 500}));
  EXPECT_TRUE(up(0, {500, 500}, true));
  EXPECT_TRUE(host.clicks.empty());

  // A drag while looking is not allowed turns nothing.
  host.view.can_look = false;
  // The finger travels 100 pixels, far past the tap limit, so the gesture is neither a turn nor a
  // click. The overlay still takes its events.
  EXPECT_TRUE(down(0, {500, 500}));
  EXPECT_TRUE(move(0, {600, 500}));
  EXPECT_TRUE(up(0, {600, 500}));
  EXPECT_EQ(host.turned, glm::vec2(0));
  EXPECT_TRUE(host.clicks.empty());
}

TEST_F(Touch, ButtonsAndTheSystemStandForSpaceAndEscape) {
  // Comparing the whole list checks that guidance is dismissed before the key is pressed, and that
  // nothing else is called. The list is emptied between the steps so that each is judged alone.
  touch.confirm();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"dismiss", "space"}));
  host.calls.clear();
  touch.back_button()->pressed.emit();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"dismiss", "escape"}));
  host.calls.clear();
  // The system's back request must have the same effect as the overlay's own back button.
  touch.system_event(TouchSystemEvent::back_request);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"dismiss", "escape"}));
}

TEST_F(Touch, SentToTheBackgroundTheGameSavesAndPauses) {
  struct Case {
    const char* what;
    TouchView view;
    std::vector<std::string> calls;
  };
  // The menu is opened just when there is play to interrupt: a game already paused or still in its
  // opening is saved and left as it is. Saving happens first in the playing case.
  TouchView playing, paused, opening;
  paused.paused = true;
  opening.opening = true;
  const Case cases[] = {
      {"while playing", playing, {"save", "menu"}},
      {"already paused", paused, {"save"}},
      {"in the opening", opening, {"save"}},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    host.view = c.view;
    touch.system_event(TouchSystemEvent::app_paused);
    // The lists above hold one save per case, so the repeated event must add nothing.
    touch.system_event(TouchSystemEvent::app_paused);  // the system may say it twice
    EXPECT_EQ(host.calls, c.calls) << c.what;
    // One overlay serves all the cases, so the resume is sent to end this pause before the next
    // case begins another.
    touch.system_event(TouchSystemEvent::app_resumed);
  }
}

TEST_F(Touch, TheWindowsCloseRequestSavesThenQuits) {
  // Setup has already run in the fixture, and it must have asked to keep close requests, so that
  // the save can come before the quit.
  EXPECT_TRUE(host.keeps_close);
  touch.system_event(TouchSystemEvent::close_request);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"save", "quit"}));
}

TEST_F(Touch, InstallationTakesOverTheButtonsMenuAndTexts) {
  // The button was built inside the footer stack; the overlay moves it directly under the root,
  // where it can be placed on its own.
  EXPECT_EQ(host.continue_button->parent(), &host.root);
  EXPECT_EQ(host.continue_button->z_index, 22);
  ASSERT_TRUE(touch.back_button());
  EXPECT_EQ(touch.back_button()->text(), "返回");
  EXPECT_EQ(touch.back_button()->z_index, 22);
  ASSERT_TRUE(touch.menu_scroll());
  // The scroll container sits between the menu panel and its entries, so a tall menu can move
  // vertically while sideways scrolling stays off.
  EXPECT_EQ(touch.menu_scroll()->parent(), host.menu);
  EXPECT_EQ(touch.menu_scroll()->horizontal_scroll_mode, ScrollMode::disabled);
  // The default display is not a high-density phone, so 64 is the lowest height a finger-sized
  // control gets.
  EXPECT_EQ(host.slider->custom_minimum_size.y, 64.0f);
  EXPECT_EQ(host.hint->text(), "拖动画面转头 · 点选物品后点确认");
  EXPECT_EQ(host.tips["inspect"], "拖动画面转头；点选物品后，点确认。");
  EXPECT_EQ(host.tips["continue"], "点继续。");
  EXPECT_EQ(host.tips["read_photo"], "点头像辨认人物；可拖动照片或用缩放按钮。");
  EXPECT_EQ(host.tips["read_document"], "上下滑动阅读；点返回放回。");
  for (Node* b : {static_cast<Node*>(host.return_button), static_cast<Node*>(host.reader_close)})
    EXPECT_GE(static_cast<Button*>(b)->custom_minimum_size.y, 64.0f);
}

// Each case changes a few flags of a fresh view and checks visibility, enabling and text together,
// since these vary independently. A hidden button still has to report a defined state: disabled,
// with the confirm text.
TEST(TouchAction, StateFollowsTheGame) {
  struct Case {
    const char* what;
    std::function<void(TouchView&)> set;
    bool visible, enabled;
    const char* text;
  };
  // The cases fix which flag wins. Busy disables a line that waits, yet a blink between running
  // lines keeps the button enabled. An open reader disables confirming a selected object, but a
  // line shown over it can still be continued. The memory intro disables even a waiting line while
  // keeping its text.
  const Case cases[] = {
      {"nothing selected", [](TouchView&) {}, true, false, "确认"},
      {"an object selected", [](TouchView& v) { v.object_selected = true; }, true, true, "确认"},
      {"a line waits", [](TouchView& v) { v.bubble_shown = true; }, true, true, "继续"},
      {"a line while busy", [](TouchView& v) { v.bubble_shown = v.busy = true; }, true, false, "继续"},
      {"a silent stage direction between lines", [](TouchView& v) { v.lines_running = v.stage_pending = true; }, true,
       true, "继续"},
      {"a blink between lines", [](TouchView& v) { v.lines_running = v.busy = true; }, true, true, "继续"},
      {"the response offered", [](TouchView& v) { v.response_shown = true; }, true, true, "回应"},
      {"reading", [](TouchView& v) { v.reader_open = v.object_selected = true; }, true, false, "确认"},
      {"lines over a paper", [](TouchView& v) { v.reader_open = v.bubble_shown = true; }, true, true, "继续"},
      {"the memory intro", [](TouchView& v) { v.memory_intro = v.bubble_shown = true; }, true, false, "继续"},
      {"paused", [](TouchView& v) { v.paused = true; }, false, false, "确认"},
      {"the black ending", [](TouchView& v) { v.black_ending = true; }, false, false, "确认"},
      {"a scene change", [](TouchView& v) { v.transition_image = true; }, false, false, "确认"},
  };
  for (const Case& c : cases) {
    TouchView v;
    c.set(v);
    const ActionState s = action_state(v);
    EXPECT_EQ(s.visible, c.visible) << c.what;
    EXPECT_EQ(s.enabled, c.enabled) << c.what;
    EXPECT_EQ(s.text, c.text) << c.what;
  }
}

TEST(TouchBack, ShownOnlyWhereThereIsSomethingToLeave) {
  TouchView study, menu, reader, memory, ending;
  menu.menu_open = true;
  reader.reader_open = true;
  memory.in_memory = true;
  // Both flags are set, so this shows that the final sentence hides the button although being in a
  // memory would show it.
  ending.in_memory = ending.final_sentence = true;
  EXPECT_FALSE(back_visible(study));
  EXPECT_TRUE(back_visible(menu));
  EXPECT_TRUE(back_visible(reader));
  EXPECT_TRUE(back_visible(memory));
  EXPECT_FALSE(back_visible(ending));
}

TEST(TouchLayout, ButtonHeightIsFortyEightDensityIndependentPixels) {
  struct Case {
    bool android;
    float dpi, scale, h;
  };
  // The Android values follow 48 * dpi / 160 / scale, held between 64 and 96. So 240 dpi gives 72,
  // 480 dpi gives 144 and is cut to 96, the same at scale 2 gives 72, and 100 dpi gives 30 and is
  // raised to 64. Off Android the density is ignored and the height is 64.
  const Case cases[] = {{false, 480, 1, 64}, {true, 160, 1, 64}, {true, 320, 1, 96}, {true, 480, 1, 96},
                        {true, 480, 2, 72},  {true, 240, 1, 72}, {true, 100, 1, 64}};
  for (const Case& c : cases) {
    DisplayMetrics m;
    m.android = c.android;
    m.dpi = c.dpi;
    EXPECT_FLOAT_EQ(button_height(m, c.scale), c.h) << c.dpi << " dpi at scale " << c.scale;
  }
}

TEST(TouchStandIn, ReadsADensityAndInsets) {
  struct Case {
    const char* text;
    bool valid;
    float dpi, left, top, right, bottom;
  };
  // Insets come after the density in the order left, top, right, bottom, and those left out are
  // zero. A density of 0 or 2400, a negative inset, or a value that is not a number rejects the
  // whole text; no part of it is kept.
  const Case cases[] = {
      {"480", true, 480, 0, 0, 0, 0},           {"480,60,0,60,30", true, 480, 60, 0, 60, 30},
      {"320,10", true, 320, 10, 0, 0, 0},       {"", false, 0, 0, 0, 0, 0},
      {"phone", false, 0, 0, 0, 0, 0},          {"0", false, 0, 0, 0, 0, 0},
      {"2400", false, 0, 0, 0, 0, 0},           {"480,-5,0,0,0", false, 0, 0, 0, 0, 0},
      {"nan", false, 0, 0, 0, 0, 0},            {"480,0,0,nan,0", false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = parse_stand_in_display(c.text);
    // The assertion guards the reads below, and the trace names the text that failed. Rejected
    // texts have no values to compare, so the loop moves on.
    ASSERT_EQ(d.has_value(), c.valid);
    if (!d) continue;
    EXPECT_FLOAT_EQ(d->dpi, c.dpi);
    EXPECT_EQ(glm::vec4(d->left, d->top, d->right, d->bottom), glm::vec4(c.left, c.top, c.right, c.bottom));
  }
}

TEST(TouchStandIn, TheSafeAreaIsTheWindowLessTheInsetsAtEverySize) {
  const StandInDisplay phone = *parse_stand_in_display("480,60,0,60,30");
  // The 100x20 window is smaller than the insets, which take 120 across and 30 down; its safe size
  // must stop at zero and not turn negative. The density is 480 / 160 = 3 for all three windows.
  for (const glm::vec2 window : {glm::vec2(1024, 680), glm::vec2(1920, 1080), glm::vec2(100, 20)}) {
    const DisplayMetrics m = stand_in_metrics(phone, window);
    EXPECT_TRUE(m.android);
    EXPECT_FLOAT_EQ(m.density, 3.0f);
    EXPECT_EQ(m.safe_position, glm::vec2(60, 0));
    EXPECT_EQ(m.safe_size, glm::max(window - glm::vec2(120, 30), glm::vec2(0.0f))) << window.x;
  }
}

TEST(TouchLayout, PlacesEverythingInsideTheSafeArea) {
  struct Case {
    const char* what;
    glm::vec2 window;
    bool android;
    Rect2 safe;  // window pixels
    float dpi;
    Rect2 area;
    float reader_width;
  };
  // An empty safe rectangle stands for a desktop, where the whole window is used. The fourth phone
  // rectangle reaches beyond its window and is cut to it: x from -20 to 1380 becomes 0 to 1280,
  // and y from 30 to 730 becomes 30 to 720. Reader width is the area's width less 32, at most
  // 1050, so 800 gives 768 and 400 gives 368.
  const Case cases[] = {
      {"a desktop window", {1280, 800}, false, {}, 96, {0, 0, 1280, 800}, 1050},
      {"a small desktop window", {800, 600}, false, {}, 96, {0, 0, 800, 600}, 768},
      {"a phone with a notch", {2340, 1080}, true, {80, 0, 2180, 1040}, 480, {80, 0, 2180, 1040}, 1050},
      {"a safe area past the window", {1280, 720}, true, {-20, 30, 1400, 700}, 160, {0, 30, 1280, 690}, 1050},
      {"a phone in portrait", {400, 800}, true, {0, 40, 400, 740}, 320, {0, 40, 400, 740}, 368},
  };
  for (const Case& c : cases) {
    DisplayMetrics m;
    m.android = c.android;
    m.dpi = c.dpi;
    m.safe_position = c.safe.position;
    m.safe_size = c.safe.size;
    const Rect2 area = layout_area(Rect2({0, 0}, c.window), m);
    EXPECT_EQ(area, c.area) << c.what;
    const float h = button_height(m, 1.0f);
    const Rect2 action = action_rect(area, h), back = back_rect(area, h);
    EXPECT_EQ(action.right(), area.right() - 16) << c.what;
    EXPECT_EQ(action.bottom(), area.bottom() - 16) << c.what;
    EXPECT_EQ(action.size, glm::vec2(160, h)) << c.what;
    EXPECT_EQ(back, Rect2(area.left() + 16, area.top() + 16, 128, h)) << c.what;
    const Rect2 paper = reader_rect(area, h, false), phone = reader_rect(area, h, true);
    EXPECT_EQ(paper.size.x, c.reader_width) << c.what;
    EXPECT_LE(phone.size.x, 480.0f) << c.what;
    EXPECT_EQ(phone.bottom(), paper.bottom()) << c.what;
    EXPECT_NEAR(paper.center().x, area.center().x, 0.01) << c.what;
    // One button row and its margins are kept free above and below the reader. At 1280x800 with 64
    // pixel buttons it starts at 96 and is 608 high, ending at 704, which is 16 above the action
    // button.
    EXPECT_EQ(paper.top(), area.top() + h + 32) << c.what;
    EXPECT_EQ(paper.size.y, area.size.y - 2 * h - 64) << c.what;
    const Rect2 menu = menu_rect(area, h);
    EXPECT_EQ(menu.size.x, std::min(700.0f, area.size.x - 32)) << c.what;
    EXPECT_EQ(menu.bottom(), area.bottom() - 16) << c.what;
    const Rect2 footer = footer_rect(area, h, 100);
    // Expected values are derived from the other rectangles where possible, so the 16 pixel gap
    // holds for each button height and safe area in the table.
    EXPECT_EQ(footer.bottom(), action.top() - 16) << c.what << ": the footer ends above the action button";
    EXPECT_TRUE(area.encloses(action) && area.encloses(back) && area.encloses(menu)) << c.what;
  }
}

// A line over the reader: the reader ends 8 pixels above where its caption strip begins, shown
// or not, on laptop windows and larger; the phone also takes the height beside the back button.
TEST(TouchLayout, AReaderStaysAboveTheLineOverIt) {
  struct Case {
    glm::vec2 window;
    bool phone;
    float top;
  };
  // A paper starts below the back button: 16 margin, 64 height and 16 gap make 96. The phone is
  // narrow enough to stand beside that button, so it starts at the margin itself.
  const Case cases[] = {
      {{1024, 680}, true, 16},  {{1164, 728}, true, 16},  {{1280, 800}, true, 16},
      {{1024, 680}, false, 96}, {{1280, 800}, false, 96}, {{1920, 1080}, false, 96},
  };
  for (const Case& c : cases) {
    const Rect2 area({0, 0}, c.window);
    const Rect2 back = back_rect(area, 64);
    // Null means that no caption strip is shown; the line's place is then worked out from the
    // window height and the one-line caption height.
    const float one_line = line_top(area, c.window.y, nullptr);
    EXPECT_EQ(one_line, c.window.y - 128 - kOneLineCaption) << c.window.y;
    const Rect2 alone = reader_rect(area, 64, c.phone);
    const Rect2 under_line = reader_rect(area, 64, c.phone, one_line);
    EXPECT_EQ(alone.top(), c.top) << c.window.x << "x" << c.window.y;
    EXPECT_EQ(under_line.top(), c.top);
    EXPECT_EQ(alone.bottom(), c.window.y - 64 - 32) << "without a line the reader keeps its height";
    EXPECT_EQ(under_line.bottom(), one_line - 8);
    EXPECT_FALSE(under_line.intersects(back)) << "the reader stays clear of the back button";
    // A two-line strip that shows pushes the reader up by its own height.
    const Rect2 strip(24, one_line - 24, c.window.x - 48, 68);
    EXPECT_EQ(line_top(area, c.window.y, &strip), strip.top());
    EXPECT_EQ(reader_rect(area, 64, c.phone, strip.top()).bottom(), strip.top() - 8);
  }
  // A reader too short for the phone's two bars gets the compact phone.
  EXPECT_TRUE(short_reader(reader_rect(Rect2(0, 0, 1024, 680), 64, true)));
  EXPECT_FALSE(short_reader(reader_rect(Rect2(0, 0, 1920, 1080), 64, true)));
}

TEST_F(Touch, EveryFrameTheLayoutIsTheOneDrawn) {
  host.display.android = true;
  host.display.dpi = 480;
  // The safe area spans x from 40 to 1240 and y from 0 to 780, so it differs from the 1280x800
  // window on three sides. A layout that used the window instead would miss the rectangles
  // expected below.
  host.display.safe_position = {40, 0};
  host.display.safe_size = {1200, 780};
  host.view.reader_open = true;
  host.view.phone_shown = true;
  host.view.in_memory = true;
  host.return_button->show();
  host.context->set_text("已选：杯子　·　对白结束后按空格确认");
  // Order matters: the overlay first places its controls, and the tree layout then turns that into
  // the rectangles measured here.
  touch.layout();
  host.layout(1280, 800);
  EXPECT_EQ(touch.safe_rect(), Rect2(40, 0, 1200, 780));
  EXPECT_EQ(touch.button_height(), 96.0f);
  EXPECT_EQ(touch.action_button()->global_rect(), Rect2(1240 - 16 - 160, 780 - 16 - 96, 160, 96));
  EXPECT_TRUE(touch.back_button()->visible());
  EXPECT_EQ(touch.back_button()->global_rect(), Rect2(56, 16, 128, 96));
  EXPECT_FALSE(host.return_button->visible());
  // The phone stands clear of the back button and takes the height beside it.
  EXPECT_EQ(host.reader->global_rect(), Rect2(640 - 240, 16, 480, 780 - 96 - 32 - 16));
  EXPECT_EQ(host.reader_close->text(), "放回");
  EXPECT_EQ(host.context->text(), "已选：杯子　·　对白结束后点确认");
  EXPECT_LE(host.footer->global_rect().bottom(), 780 - 96 - 32);
  EXPECT_GE(touch.action_button()->custom_minimum_size.y, 96.0f) << "buttons are a finger high";

  // Texts are set by the overlay itself, so no tree layout is needed from here on. A line over the
  // reader makes its close button continue the line, but during the photo's intro lines it reads
  // as putting the photo back.
  host.view.bubble_shown = true;
  touch.layout();
  EXPECT_EQ(host.reader_close->text(), "继续");
  host.view.photo_intro_lines = true;
  touch.layout();
  EXPECT_EQ(host.reader_close->text(), "放回");
}

TEST(TouchWording, KeyboardPhrasesReadForFingers) {
  // The two key phrases differ by a leading verb, which has to go along with the key name or it
  // would be left in front of the new one. Text that names no key comes back unchanged.
  EXPECT_EQ(touch_wording("已选：杯子　·　空格确认查看"), "已选：杯子　·　点确认查看");
  EXPECT_EQ(touch_wording("对白结束后按空格确认"), "对白结束后点确认");
  EXPECT_EQ(touch_wording("进度已自动保存"), "进度已自动保存");
}

}  // namespace
}  // namespace yt::game
