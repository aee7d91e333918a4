// Playing without a mouse in the running game: the arrow keys, Tab and a gamepad's d-pad reach
// the pause menu's rows, the photo's faces and the phone's controls, a frame round the one
// reached shows in the window's pixels only once the player navigates, Enter (or A) presses
// it, and while the pad is in use the hints name its buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_tree.h"
#include "game/audio/soundscape.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/widgets.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

using verify::GameDriver;

// The frame's amber as it reaches the window.
bool amber(const std::uint8_t* p) { return std::abs(p[0] - 0xf2) < 24 && std::abs(p[1] - 0xb3) < 24 && std::abs(p[2] - 0x3d) < 24; }

class KeyboardFocus : public GameFixture {
 protected:
  void SetUp() override {
    window_ = {1024, 680};
    GameFixture::SetUp();
  }
  // The share of a ring 3 to 4 pixels outside `r` (inside the window) that shows amber.
  static double amber_ring(const Pixels& px, const Rect2& r) {
    int hit = 0, all = 0;
    const auto at = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= px.width || y >= px.height) return;
      ++all;
      hit += amber(&px.rgba[(static_cast<size_t>(y) * static_cast<size_t>(px.width) + static_cast<size_t>(x)) * 4]);
    };
    const int l = static_cast<int>(std::floor(r.left())) - 4, t = static_cast<int>(std::floor(r.top())) - 4;
    const int rr = static_cast<int>(std::ceil(r.right())) + 3, b = static_cast<int>(std::ceil(r.bottom())) + 3;
    for (int x = l + 2; x <= rr - 2; x += 2) {
      at(x, t);
      at(x, b);
    }
    for (int y = t + 2; y <= b - 2; y += 2) {
      at(l, y);
      at(rr, y);
    }
    return all ? static_cast<double>(hit) / all : 0.0;
  }
  // What the focus is on: a button's text, "slider" for a volume slider.
  std::string focused() const {
    Control* c = game_->hud().root ? ui_focus() : nullptr;
    if (auto* b = dynamic_cast<Button*>(c)) return b->text();
    if (dynamic_cast<HSlider*>(c)) return "slider";
    return c ? "other" : "";
  }
  Control* ui_focus() const {
    // Any control can tell the tree's focus: the reachable targets are the candidates.
    for (Control* c : game_->focus_targets())
      if (c->has_focus()) return c;
    return nullptr;
  }
  void pad(SDL_GameControllerButton button) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.which = 0;
      e.cbutton.button = static_cast<Uint8>(button);
      e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
      app_->push_event(e);
    }
  }
  void move_mouse(glm::vec2 to) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(to.x);
    e.motion.y = static_cast<int>(to.y);
    e.motion.xrel = 5;
    app_->push_event(e);
  }
};

TEST_F(KeyboardFocus, TheMenuRowsAreReachedInOrderFramedAndPressed) {
  game_ = start();
  ASSERT_TRUE(game_);
  GameDriver drive(*app_, *game_);
  ASSERT_TRUE(drive.settle());
  press(SDL_SCANCODE_ESCAPE);
  drive.step(2);
  ASSERT_TRUE(game_->is_paused());
  Button* first = button_with_text(*game_->hud().menu, "继续");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(amber_ring(next_frame_pixels(), first->global_rect()), 0.0) << "no frame before a navigation key";

  // Tab walks the rows top to bottom, the switches and sliders among them, and wraps round.
  const std::vector<std::string> order = {"继续",     "继续上次进度", "视线回正", "新游戏（清除当前进度）",
                                          "自动播放", "回顾",         "文字大小：标准", "slider",
                                          "slider",   "slider",       "slider",   "复古粗像素滤镜",
                                          "离开游戏", "继续"};
  for (const std::string& want : order) {
    press(SDL_SCANCODE_TAB);
    drive.step(1);
    ASSERT_EQ(focused(), want);
    Control* c = ui_focus();
    EXPECT_GT(amber_ring(next_frame_pixels(), c->global_rect()), 0.9) << "the frame round " << want;
  }
  // Down goes to the row below; on a slider Left and Right move its value.
  const float top = ui_focus()->global_rect().top();
  press(SDL_SCANCODE_DOWN);
  drive.step(1);
  EXPECT_GT(ui_focus()->global_rect().top(), top);
  while (focused() != "slider") {
    press(SDL_SCANCODE_DOWN);
    drive.step(1);
    ASSERT_NE(focused(), "离开游戏") << "no slider below";
  }
  auto* slider = dynamic_cast<HSlider*>(ui_focus());
  const double before = slider->value();
  press(SDL_SCANCODE_LEFT);
  drive.step(1);
  EXPECT_NEAR(slider->value(), before - 0.05, 1e-6);
  EXPECT_EQ(focused(), "slider") << "Left stays on the slider";
  // Enter presses a reached switch.
  const bool auto_on = game_->auto_advance_on();
  while (focused() != "自动播放") {
    press(SDL_SCANCODE_UP);
    drive.step(1);
  }
  press(SDL_SCANCODE_RETURN);
  drive.step(1);
  EXPECT_NE(game_->auto_advance_on(), auto_on);

  // The mouse moves: the frame goes, and the menu is as a mouse player knows it.
  move_mouse({5, 5});
  drive.step(1);
  EXPECT_LT(amber_ring(next_frame_pixels(), ui_focus()->global_rect()), 0.05);
  EXPECT_FALSE(game_->focus_frame_shown());
  // The first key brings the frame back where the focus was; Enter on "继续" closes the menu.
  press(SDL_SCANCODE_DOWN);
  drive.step(1);
  EXPECT_EQ(focused(), "自动播放");
  EXPECT_GT(amber_ring(next_frame_pixels(), ui_focus()->global_rect()), 0.9);
  while (focused() != "继续") {
    press(SDL_SCANCODE_UP);
    drive.step(1);
  }
  press(SDL_SCANCODE_RETURN);
  drive.step(2);
  EXPECT_FALSE(game_->is_paused());
  EXPECT_FALSE(game_->hud().menu->visible());
}

TEST_F(KeyboardFocus, TheArrowsGoFromFaceToFaceOnThePhotoAndEnterNamesThePerson) {
  ASSERT_TRUE(start_at("P02"));
  GameDriver drive(*app_, *game_);
  game_->_interact("photo");
  ASSERT_TRUE(drive.settle());
  ASSERT_EQ(game_->active_document_id(), "photo");
  PhotoIdentityPanel* identity = reader()->identity();
  const auto& faces = identity->regions();
  ASSERT_EQ(faces.size(), 5u);
  // Tab until a face is reached, then Right along the row.
  for (int i = 0; i < 12 && !dynamic_cast<FaceRegion*>(ui_focus()); ++i) {
    press(SDL_SCANCODE_TAB);
    drive.step(1);
  }
  auto* face = dynamic_cast<FaceRegion*>(ui_focus());
  ASSERT_NE(face, nullptr) << "Tab never reached a face";
  size_t at = static_cast<size_t>(std::find(faces.begin(), faces.end(), face) - faces.begin());
  while (at + 1 < faces.size()) {
    press(SDL_SCANCODE_RIGHT);
    drive.step(2);
    ASSERT_EQ(ui_focus(), faces[at + 1]) << "Right from face " << at;
    ++at;
    EXPECT_GT(amber_ring(next_frame_pixels(), faces[at]->global_frame()), 0.6) << "the frame round face " << at;
  }
  press(SDL_SCANCODE_LEFT);
  drive.step(2);
  ASSERT_EQ(ui_focus(), faces[at - 1]);
  press(SDL_SCANCODE_RETURN);
  drive.step(2);
  EXPECT_EQ(identity->selected(), static_cast<int>(at - 1));
  EXPECT_EQ(identity->title_label()->text().find(identity->people()[at - 1].name), 0u);
  // Space on a face does the same; Esc still puts the photo back.
  press(SDL_SCANCODE_LEFT);
  drive.step(2);
  press(SDL_SCANCODE_SPACE);
  drive.step(2);
  EXPECT_EQ(identity->selected(), static_cast<int>(at - 2));
  press(SDL_SCANCODE_ESCAPE);
  drive.step(2);
  EXPECT_FALSE(game_->document_shown());
}

TEST_F(KeyboardFocus, ThePhonesCardsAndTabsAreReachedAndOpenTheirRecords) {
  ASSERT_TRUE(start_at("P09"));
  GameDriver drive(*app_, *game_);
  game_->_interact("phone");
  ASSERT_TRUE(drive.settle());
  ASSERT_TRUE(game_->phone_on_show());
  ASSERT_TRUE(game_->active_document_id().empty()) << "the home page first";
  PhoneEvidence* phone = reader()->phone();
  Button* chat_card = phone->home_cards().at("chat");
  while (ui_focus() != chat_card) {
    press(SDL_SCANCODE_TAB);
    drive.step(1);
    ASSERT_LT(drive.frames_run(), 40) << "Tab never reached the chat card";
  }
  EXPECT_GT(amber_ring(next_frame_pixels(), chat_card->global_rect()), 0.9);
  press(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(drive.settle());
  ASSERT_EQ(game_->active_document_id(), "chat");
  // The open record's tab has the focus; the other tab lies beside it.
  EXPECT_EQ(focused(), "聊天截图");
  press(SDL_SCANCODE_RIGHT);
  drive.step(2);
  ASSERT_EQ(focused(), "通话原截图");
  EXPECT_GT(amber_ring(next_frame_pixels(), ui_focus()->global_rect()), 0.9);
  press(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(drive.settle());
  EXPECT_EQ(game_->active_document_id(), "call");
  EXPECT_EQ(focused(), "通话原截图");
}

TEST_F(KeyboardFocus, DownAndUpReadOnThroughAPaperWithNothingToReachBelow) {
  ASSERT_TRUE(start_at("P10"));
  GameDriver drive(*app_, *game_);
  game_->_interact("case");
  ASSERT_TRUE(drive.settle());
  ASSERT_EQ(game_->active_document_id(), "case");
  ScrollContainer* page = reader()->page_view()->is_visible_in_tree() ? reader()->page_view() : reader()->body_view();
  ASSERT_GT(page->max_scroll().y, 0.0f) << "the case file is taller than its view";
  const float top = page->scroll_vertical();
  for (int i = 0; i < 4; ++i) {
    press(SDL_SCANCODE_DOWN);
    drive.step(1);
  }
  EXPECT_GT(page->scroll_vertical(), top);
  EXPECT_EQ(focused(), "放回") << "the close button keeps the focus";
  const float down = page->scroll_vertical();
  press(SDL_SCANCODE_UP);
  drive.step(1);
  EXPECT_LT(page->scroll_vertical(), down);
}

TEST_F(KeyboardFocus, AGamepadsDPadWalksTheMenuAndTheHintsNameItsButtonsWhileItIsUsed) {
  ASSERT_TRUE(start_at("P02"));
  GameDriver drive(*app_, *game_);
  Label* hint = game_->hud().controls_hint;
  const std::string own_hint = hint->text();
  const std::string own_tip = game_->guidance()->operation("continue");
  pad(SDL_CONTROLLER_BUTTON_START);
  drive.step(2);
  ASSERT_TRUE(game_->is_paused());
  EXPECT_EQ(hint->text(), "十字键 / 左摇杆转头 · LB / RB 选物品后按 A 确认");
  EXPECT_EQ(game_->guidance()->operation("continue"), "按 A 继续，接着听下去。");
  // The d-pad goes down the rows as the arrow keys do, with the frame, and moves a slider.
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  drive.step(1);
  EXPECT_EQ(focused(), "继续");
  EXPECT_GT(amber_ring(next_frame_pixels(), ui_focus()->global_rect()), 0.9);
  while (focused() != "slider") {
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    drive.step(1);
    ASSERT_NE(focused(), "离开游戏");
  }
  auto* slider = dynamic_cast<HSlider*>(ui_focus());
  const double before = slider->value();
  pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  drive.step(1);
  EXPECT_NEAR(slider->value(), before - 0.05, 1e-6);
  while (focused() != "继续") {
    pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    drive.step(1);
  }
  pad(SDL_CONTROLLER_BUTTON_A);  // presses the reached "继续"
  drive.step(2);
  EXPECT_FALSE(game_->is_paused());

  // In the reader the close caption names B; the keyboard brings the game's own words back.
  game_->_interact("photo");
  ASSERT_TRUE(drive.settle());
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  drive.step(2);
  EXPECT_EQ(reader()->close_button()->text(), "放回  B");
  press(SDL_SCANCODE_RIGHT);
  drive.step(2);
  EXPECT_EQ(reader()->close_button()->text(), "放回");
  EXPECT_EQ(hint->text(), own_hint);
  EXPECT_EQ(game_->guidance()->operation("continue"), own_tip);
  // A presses the reached control of a paper as Enter does: here the close button.
  while (focused() != "放回  B") {
    pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    drive.step(1);
    ASSERT_LT(drive.frames_run(), 4000);
  }
  pad(SDL_CONTROLLER_BUTTON_A);
  drive.step(2);
  EXPECT_FALSE(game_->document_shown());
}

}  // namespace
}  // namespace yt::game
