// Staged moments of the running game, each from a checkpoint at its step: the blink around a
// pose line and the note it writes and looks at, the doorbell's two rings (and a pause during
// them), the P11 notice close-up, the menu's "视线回正", and the hotel memory's own eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <glm/geometric.hpp>

#include "engine/scene/camera3d.h"
#include "engine/scene/sprite3d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/audio/soundscape.h"
#include "game/hud/widgets.h"
#include "game/verify/game_driver.h"
#include "game/world/close_ups.h"
#include "game/world/world.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

bool current_text_has(GameController& game, const std::string& part) {
  const int i = game.current_line_index();
  return i >= 0 && i < static_cast<int>(game.current_lines().size()) &&
         game.current_lines()[static_cast<size_t>(i)].text.find(part) != std::string::npos;
}

class StagedMoments : public GameFixture {
 protected:
  // The game resumed from the checkpoint at `step`, in the study, with a driver of its own.
  void resume_at(const std::string& step) {
    ASSERT_TRUE(start_at(step));
    drive_ = std::make_unique<verify::GameDriver>(*app_, *game_);
  }
  // Plays on as a player would (continuing lines, answering, leaving memories) until `done`
  // holds before a frame; false when it never did.
  bool play_until(const std::function<bool()>& done, int max_frames = 6000) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      const bool free = !game_->is_busy() && !game_->stage_line_pending() && !game_->memory_entry_running();
      if (free && game_->dialogue_shown()) game_->_next_line();
      else if (free && game_->hud().response_button->visible()) game_->_choose_response();
      else if (free && game_->story().current_scene() != kStudyScene && i % 30 == 29) game_->_return_memory();
      drive_->step();
    }
    return done();
  }
  std::unique_ptr<verify::GameDriver> drive_;
};

TEST_F(StagedMoments, TheWritingLineBlinksWritesTheNoteLooksAtItAndTheNextLineLooksBack) {
  resume_at("P01");
  game_->_interact("cup");
  ASSERT_TRUE(play_until([&] { return current_text_has(*game_, "便笺"); }));
  const int writing = game_->current_line_index();
  Label3D* note = game_->world().find_label("BorrowNote");
  ASSERT_TRUE(note);
  // The pose line: the eyes shut, the note is written behind them, the eyes open on it.
  float most = 0.0f;
  bool written_while_shut = false;
  ASSERT_TRUE(drive_->step_until(
      [&] {
        const float closure = game_->hud().eyelids->closure();
        most = std::max(most, closure);
        if (closure >= 0.999f && !note->text().empty()) written_while_shut = true;
        return !game_->is_busy();
      },
      600));
  drive_->step(2);
  EXPECT_GE(most, 0.999f);
  EXPECT_TRUE(written_while_shut) << "the note was written with the eyes open";
  EXPECT_EQ(note->text(), "九点到屋");
  EXPECT_LE(game_->hud().eyelids->closure(), 0.001f);
  const Camera3D& camera = game_->camera();
  const glm::vec3 forward = -glm::vec3(camera.global_transform()[2]);
  const glm::vec3 to_note = glm::normalize(note->global_position() - camera.global_position());
  EXPECT_GT(glm::dot(glm::normalize(forward), to_note), 0.9999f) << "the view is not on the note";
  EXPECT_FLOAT_EQ(camera.fov_degrees, NOTE_CLOSE_UP_FOV);  // close enough to read the note
  // The next line turns the view back to where it was before the note.
  ASSERT_TRUE(drive_->step_until(
      [&] {
        if (!game_->is_busy() && !game_->stage_line_pending()) game_->_next_line();
        return game_->current_line_index() == writing + 1;
      },
      600));
  ASSERT_TRUE(drive_->step_until([&] { return !game_->is_busy(); }, 600));
  EXPECT_GT(glm::dot(glm::normalize(-glm::vec3(camera.global_transform()[2])),
                     glm::normalize(-glm::vec3(game_->world().scene_eye->global_transform()[2]))),
            0.9999f);
  EXPECT_NE(camera.fov_degrees, 46.0f);
  EXPECT_EQ(note->text(), "九点到屋") << "the note stays written";
}

TEST_F(StagedMoments, TheDoorbellRingsTwiceOneAfterTheOtherAndWaitsOutAPause) {
  resume_at("P05B");
  game_->_interact("paper");
  ASSERT_TRUE(play_until([&] { return current_text_has(*game_, "门铃") && game_->is_busy(); }, 9000));
  Soundscape& sound = game_->soundscape();
  int rings = 0, frames_between = 0;
  bool was_ringing = false, paused_once = false, moved_in_pause = false;
  for (int frame = 0; frame < 1200 && game_->is_busy(); ++frame) {
    const bool ringing = sound.doorbell_playing();
    if (ringing && !was_ringing) ++rings;
    if (!ringing && rings == 1) ++frames_between;
    was_ringing = ringing;
    if (ringing && rings == 1 && !paused_once) {
      // The menu in the middle of the first ring: nothing of the arrival goes on behind it.
      paused_once = true;
      game_->_toggle_menu();
      drive_->step(1);
      const float closure = game_->hud().eyelids->closure();
      drive_->step(45);
      moved_in_pause = game_->hud().eyelids->closure() != closure || game_->visual_flag_map().at("zheng_arrived");
      game_->_toggle_menu();
    }
    drive_->step();
  }
  EXPECT_TRUE(paused_once);
  EXPECT_FALSE(moved_in_pause) << "the arrival went on behind the pause menu";
  EXPECT_EQ(rings, 2);
  EXPECT_GE(frames_between, 1) << "the second ring started before the first had ended";
  EXPECT_FALSE(game_->is_busy());
  EXPECT_TRUE(game_->visual_flag_map().at("zheng_arrived"));
}

// A window tall enough that the notice hangs at its own height, clear of the caption strip.
class StagedMomentsTall : public StagedMoments {
 protected:
  StagedMomentsTall() { window_ = {1280, 800}; }
};

TEST_F(StagedMomentsTall, TheNoticeCloseUpShowsTheHandAndMovesTheNoticeDown) {
  resume_at("P11");
  game_->_interact("phone");
  drive_->step(3);
  game_->_switch_document("call");
  drive_->step(3);
  ASSERT_TRUE(drive_->settle()) << drive_->errors().front();
  game_->_close_document();
  ASSERT_TRUE(play_until([&] { return current_text_has(*game_, "通知原截图拉近") && !game_->is_busy(); }));
  drive_->step(10);
  ASSERT_TRUE(game_->hud().notice_panel->is_visible_in_tree());
  EXPECT_FALSE(game_->hud().notice_corner->is_visible_in_tree());
  const float top = game_->hud().notice_panel->global_rect().top();
  const int index = game_->current_line_index();
  // Moving on from the stage line runs the close-up first, then the next line.
  ASSERT_TRUE(drive_->step_until(
      [&] {
        if (!game_->is_busy() && !game_->stage_line_pending()) game_->_next_line();
        return game_->is_busy() || game_->current_line_index() != index;
      },
      900));
  EXPECT_EQ(game_->current_line_index(), index) << "the next line came without the close-up";
  ASSERT_TRUE(drive_->step_until([&] { return !game_->is_busy(); }, 120));
  drive_->step(2);
  EXPECT_TRUE(game_->hud().notice_corner->is_visible_in_tree());
  EXPECT_NEAR(game_->hud().notice_corner->modulate.a, 1.0f, 0.01f);
  EXPECT_NEAR(game_->hud().notice_panel->global_rect().top() - top, 26.0f, 1.0f);
  EXPECT_EQ(game_->current_line_index(), index + 1) << "after the close-up the lines go on by themselves";
}

TEST_F(StagedMoments, ResetViewClearsTheSelectionTurnsBackAndClosesTheMenu) {
  resume_at("P02");
  const glm::vec3 start = game_->camera().rotation_degrees();
  game_->_turn_camera({25.0f, 10.0f});
  drive_->step(60);
  const auto at = [&]() -> std::optional<glm::vec2> {
    for (int y = 40; y < app_->height(); y += 8)
      for (int x = 8; x < app_->width(); x += 8)
        if (!game_->_pick_object({x, y}).empty()) return glm::vec2(x, y);
    return std::nullopt;
  }();
  ASSERT_TRUE(at);
  game_->select_at(*at);
  drive_->step(1);
  ASSERT_FALSE(game_->pending_selection().empty());
  ASSERT_GT(glm::length(game_->camera().rotation_degrees() - start), 5.0f);
  game_->_toggle_menu();
  drive_->step(2);
  Button* reset = nullptr;
  for (const auto& child : game_->hud().menu_box->children())
    if (auto* b = dynamic_cast<Button*>(child.get()); b && b->text() == "视线回正") reset = b;
  ASSERT_TRUE(reset);
  reset->activate();
  drive_->step(2);
  EXPECT_FALSE(game_->is_paused());
  EXPECT_FALSE(game_->hud().menu->is_visible_in_tree());
  EXPECT_TRUE(game_->pending_selection().empty());
  EXPECT_LT(glm::length(game_->camera().rotation_degrees() - glm::vec3(-14.5f, 0, 0)), 1e-3f);
  drive_->step(30);
  EXPECT_LT(glm::length(game_->camera().rotation_degrees() - glm::vec3(-14.5f, 0, 0)), 1e-3f)
      << "the view glides back to where it was turned";
}

// The hotel memory as its authored room sets it up: a room whose eye anchor stands elsewhere
// than the hotel's fixed view (a copy of the real S05 with the eye moved, turned and narrowed).
class HotelEye : public StagedMoments {
 protected:
  static constexpr glm::vec3 kEye{0.35f, 1.25f, 2.3f}, kTurn{-6.0f, 12.0f, 0.0f};
  static constexpr double kFov = 40.0;
  void SetUp() override {
    StagedMoments::SetUp();
    std::string text, error;
    ASSERT_TRUE(ResourceRoots::standard().read_text("assets/memories/S05/scene.json", &text, &error)) << error;
    nlohmann::json scene = nlohmann::json::parse(text);
    nlohmann::json* eye = nullptr;
    const std::function<void(nlohmann::json&)> find = [&](nlohmann::json& node) {
      if (node.value("name", "") == "Eye") eye = &node;
      if (node.contains("children"))
        for (auto& child : node["children"]) find(child);
    };
    for (auto& anchors : scene["root"]["children"])
      if (anchors.value("name", "") == "Anchors") find(anchors);
    ASSERT_TRUE(eye) << "the hotel has no eye anchor";
    (*eye)["position"] = {kEye.x, kEye.y, kEye.z};
    (*eye)["rotation_degrees"] = {kTurn.x, kTurn.y, kTurn.z};
    (*eye)["metadata"]["fov_degrees"] = kFov;
    const std::filesystem::path moved = data_home_ / "moved-eye";
    std::filesystem::create_directories(moved / "assets/memories/S05");
    std::ofstream(moved / "assets/memories/S05/scene.json") << scene.dump();
    std::vector<std::filesystem::path> folders = {moved};
    for (const auto& root : ResourceRoots::standard().roots()) folders.push_back(root);
    moved_roots_ = std::make_unique<ResourceRoots>(folders);
    roots_ = moved_roots_.get();
  }
  void TearDown() override {
    drive_.reset();
    game_.reset();  // before the roots it reads from
    StagedMoments::TearDown();
  }
  std::unique_ptr<ResourceRoots> moved_roots_;
};

TEST_F(HotelEye, EnteringTheHotelOpensOnItsEyeAnchorNotTheFixedView) {
  resume_at("P08");
  game_->_interact(game_->story().current_step().target);
  ASSERT_TRUE(drive_->step_until(
      [&] { return game_->story().current_scene() == "S05" && !game_->memory_entry_running() && !game_->is_busy(); },
      3000));
  const Camera3D& camera = game_->camera();
  EXPECT_LT(glm::distance(camera.global_position(), kEye), 1e-4f) << "the view stands at the hotel's fixed eye";
  EXPECT_LT(glm::length(camera.global_rotation_degrees() - kTurn), 1e-2f);
  EXPECT_FLOAT_EQ(camera.fov_degrees, static_cast<float>(kFov));
}

}  // namespace
}  // namespace yt::game
