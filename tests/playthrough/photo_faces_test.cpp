// The faces on the group photo answer the pointer in the running game: the pointing hand over
// a face and, after a short rest, that person's name beside the pointer; the arrow and no name
// anywhere else.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

using verify::GameDriver;

class PhotoFaces : public GameFixture {
 protected:
  void SetUp() override {
    window_ = {1024, 680};
    GameFixture::SetUp();
  }
  void move_pointer(GameDriver& drive, glm::vec2 to) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(to.x);
    e.motion.y = static_cast<int>(to.y);
    app_->push_event(e);
    drive.step(1);
  }
};

TEST_F(PhotoFaces, AFaceShowsThePointingHandAndItsNameAfterAShortRest) {
  ASSERT_TRUE(start_at("P02"));
  GameDriver drive(*app_, *game_);
  game_->_interact("photo");
  ASSERT_TRUE(drive.settle());
  ASSERT_TRUE(game_->document_shown());
  ASSERT_EQ(game_->active_document_id(), "photo");

  // A face the pointer can reach: its region's centre lies in the window.
  const Hud& hud = game_->hud();
  const Rect2 window(0, 0, 1024, 680);
  Control* face = nullptr;
  for (const char* name : {"Person3", "Person2", "Person4", "Person1", "Person5"}) {
    auto* region = dynamic_cast<Control*>(hud.root->find_child(name));
    if (region && region->global_rect().has_area() && window.has_point(region->global_rect().center())) {
      face = region;
      break;
    }
  }
  ASSERT_NE(face, nullptr) << "no face of the photo lies in the window";
  const glm::vec2 on_face = face->global_rect().center();
  move_pointer(drive, on_face);
  drive.step(1);
  EXPECT_EQ(app_->cursor(), CursorShape::pointing_hand);
  EXPECT_FALSE(hud.tooltip->visible()) << "the name shows before the pointer has rested";
  drive.step(20);  // two thirds of a second
  ASSERT_TRUE(hud.tooltip->visible());
  EXPECT_FALSE(face->tooltip_text.empty());
  EXPECT_EQ(hud.tooltip_label->text(), face->tooltip_text);
  const Rect2 tip = hud.tooltip->global_rect();
  EXPECT_TRUE(window.encloses(tip));
  EXPECT_FALSE(tip.has_point(on_face)) << "the name covers the pointer";

  // Off the photo, on the reading backdrop: the arrow again, no name.
  move_pointer(drive, {6.0f, 340.0f});
  drive.step(20);
  EXPECT_EQ(app_->cursor(), CursorShape::arrow);
  EXPECT_FALSE(hud.tooltip->visible());
}

}  // namespace
}  // namespace yt::game
