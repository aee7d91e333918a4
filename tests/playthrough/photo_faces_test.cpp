// The faces on the group photo answer the pointer in the running game: the pointing hand over
// a face and, after a short rest, that person's name beside the pointer, over no face; the
// arrow and no name anywhere else.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/documents/photo_identity.h"
#include "game/verify/check_run.h"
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

// Resting on any part of any face, the name covers no face of the photo: not the one the pointer
// is on, not the chin of the next one.
TEST_F(PhotoFaces, ANameCoversNoFace) {
  ASSERT_TRUE(start_at("P02"));
  GameDriver drive(*app_, *game_);
  game_->_interact("photo");
  ASSERT_TRUE(drive.settle());
  ASSERT_EQ(game_->active_document_id(), "photo");
  const Hud& hud = game_->hud();
  const Rect2 window(0, 0, 1024, 680);
  std::vector<const FaceRegion*> regions;
  for (const char* name : {"Person1", "Person2", "Person3", "Person4", "Person5"})
    if (auto* region = dynamic_cast<const FaceRegion*>(hud.root->find_child(name))) regions.push_back(region);
  ASSERT_EQ(regions.size(), 5u);
  int rested = 0;
  for (const FaceRegion* face : regions) {
    const Rect2 frame = face->global_frame();
    for (glm::vec2 at : {glm::vec2(0.5f, 0.5f), glm::vec2(0.85f, 0.85f), glm::vec2(0.15f, 0.85f), glm::vec2(0.85f, 0.15f)}) {
      const glm::vec2 point = frame.position + frame.size * at;
      if (!window.has_point(point)) continue;
      move_pointer(drive, {4.0f, 340.0f});  // off the photo, so the name starts anew
      drive.step(2);
      move_pointer(drive, point);
      drive.step(20);
      if (!hud.tooltip->visible()) continue;
      ++rested;
      const Rect2 tip = hud.tooltip->global_rect();
      EXPECT_TRUE(window.encloses(tip));
      for (size_t i = 0; i < regions.size(); ++i)
        EXPECT_FALSE(tip.intersects(regions[i]->global_frame()))
            << "resting at " << verify::point_str(point) << " on " << face->tooltip_text << ", the name "
            << verify::rect_str(tip) << " covers the face of " << regions[i]->tooltip_text << " "
            << verify::rect_str(regions[i]->global_frame());
    }
  }
  EXPECT_GE(rested, 10) << "the name showed on too few faces";
}

}  // namespace
}  // namespace yt::game
