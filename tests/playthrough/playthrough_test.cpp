// The whole game, start to finish, through the real controller and the real content: the
// opening, every step, every paper and every memory, a resume from the checkpoint halfway,
// and the ending's title card.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "game/story/checkpoint.h"
#include "game/verify/game_driver.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

using verify::GameDriver;

class Playthrough : public GameFixture {
 protected:
  // The checkpoint on disk, or null when there is none.
  nlohmann::json saved() const {
    std::ifstream in(checkpoint_path());
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
  }
};

std::string joined(const std::vector<std::string>& errors) {
  std::string s;
  for (const auto& e : errors) s += e + "\n";
  return s;
}

TEST_F(Playthrough, FromTheOpeningToTheThankYou) {
  game_ = start();
  ASSERT_TRUE(game_);
  auto drive = std::make_unique<GameDriver>(*app_, *game_);
  EXPECT_TRUE(game_->opening_running());
  ASSERT_TRUE(drive->settle()) << joined(drive->errors());
  EXPECT_FALSE(game_->opening_running());
  EXPECT_EQ(game_->story().current_step_id(), "P01");


  const char* steps[] = {"P01", "P02", "P03", "P04", "P05A", "P05B", "P06", "P07", "P08", "P09", "P10", "P11"};
  for (const char* id : steps) {
    SCOPED_TRACE(id);
    const std::string step(id);
    if (step == "P05A") {
      // In the practice memory: the record on the table, then the watch's own memory, and
      // back to the line that was showing.
      game_->_interact("paper");
      ASSERT_TRUE(drive->step_until(
          [&] { return game_->story().current_scene() == "S02" && !game_->memory_entry_running() && game_->accepts_props(); },
          3000));
      game_->_interact("paper");
      drive->step(2);
      EXPECT_TRUE(game_->document_shown());
      EXPECT_EQ(game_->active_document_id(), "_practice_record");
      game_->_close_document();
      drive->step(2);
      EXPECT_FALSE(game_->document_shown());
      EXPECT_EQ(game_->story().current_scene(), "S02");
      const int line_before = game_->current_line_index();
      const bool shown_before = game_->dialogue_shown();
      game_->_interact("watch");
      ASSERT_TRUE(drive->settle()) << joined(drive->errors());
      EXPECT_EQ(game_->story().current_scene(), "S03");
      game_->_return_memory();
      ASSERT_TRUE(drive->step_until(
          [&] { return game_->story().current_scene() == "S02" && !game_->memory_entry_running() && !game_->is_busy(); },
          3000));
      EXPECT_EQ(game_->current_line_index(), line_before);
      EXPECT_EQ(game_->dialogue_shown(), shown_before);
    }
    if (step == "P06") {
      // Halfway: a fresh start on the same data folder resumes from the saved step.
      const nlohmann::json record = saved();
      ASSERT_TRUE(record.is_object());
      drive.reset();
      game_.reset();
      game_ = start();
      ASSERT_TRUE(game_);
      drive = std::make_unique<GameDriver>(*app_, *game_);
      drive->step(2);
      // A saved game starts in the pause menu over the study, no opening, from black.
      ASSERT_TRUE(game_->is_paused()) << "the game did not start in the menu over its checkpoint";
      EXPECT_TRUE(game_->hud().menu->is_visible_in_tree());
      EXPECT_FALSE(game_->opening_running());
      EXPECT_EQ(game_->story().current_scene(), "S00");
      EXPECT_TRUE(game_->hud().curtain->is_visible_in_tree());
      EXPECT_GT(game_->hud().curtain->color.a, 0.5f) << "the curtain fades from black";
      EXPECT_FALSE(game_->hud().resume_button->disabled);
      game_->_resume_checkpoint();
      drive->step(2);
      EXPECT_FALSE(game_->is_paused());
      EXPECT_EQ(game_->story().current_step_id(), "P06");
      EXPECT_EQ(game_->story().make_checkpoint()["step_index"], record["step_index"]);
      EXPECT_TRUE(game_->story().flags().zheng_arrived);
      ASSERT_TRUE(drive->settle()) << joined(drive->errors());
    }
    if (step == "P11") {
      // The medical record opens and closes without moving the story.
      game_->_interact("medical");
      drive->step(2);
      EXPECT_TRUE(game_->document_shown());
      EXPECT_EQ(game_->active_document_id(), "medical");
      drive->settle();
      game_->_close_document();
      ASSERT_TRUE(drive->settle()) << joined(drive->errors());
      EXPECT_EQ(game_->story().current_step_id(), "P11");
    }
    const std::size_t before = game_->story().step_index();
    ASSERT_TRUE(drive->play_step(step)) << joined(drive->errors());
    if (step == "P11") break;
    EXPECT_EQ(game_->story().step_index(), before + 1);
    // Every finished step is saved, standing in the study.
    const nlohmann::json record = saved();
    ASSERT_TRUE(record.is_object()) << "no checkpoint after " << step;
    EXPECT_EQ(record["step_index"], game_->story().step_index());
    EXPECT_EQ(game_->story().current_scene(), "S00");
  }

  for (const char* doc : {"photo", "newspaper", "case", "chat", "call", "medical"})
    EXPECT_TRUE(game_->story().has_seen_document(doc)) << doc;

  // The ending: the title card while the last sentence plays, then the thank-you line.
  Label* title = game_->hud().ending_label;
  ASSERT_TRUE(drive->step_until([&] { return title->visible() && title->text() == ENDING_TITLE; }, 1200));
  EXPECT_TRUE(game_->black_ending_locked());
  ASSERT_TRUE(drive->step_until([&] { return title->text() == "感谢游玩"; }, 3000));
  EXPECT_TRUE(title->visible());
  EXPECT_TRUE(game_->story().ended());
  EXPECT_LT(drive->frames_run(), 20000);
  std::printf("playthrough: %d frames\n", drive->frames_run());
}

}  // namespace
}  // namespace yt::game
