// The checkpoint as the running game meets it: a damaged file on disk at start-up, and a save
// that cannot be written. Neither may stop the game, and neither may pretend all is well.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "game/story/checkpoint.h"
#include "game/verify/game_driver.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

class CheckpointFlow : public GameFixture {
 protected:
  void start() { game_ = GameFixture::start(); }
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

};

TEST_F(CheckpointFlow, ADamagedFileStartsTheOpeningWithResumeRefusedAndStaysUntouched) {
  const std::filesystem::path file = checkpoint_path();
  std::filesystem::create_directories(file.parent_path());
  const std::string damaged = "{\"version\":3,\"step_index\":4,\"scene";  // cut off mid-write
  std::ofstream(file, std::ios::binary) << damaged;

  start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  drive.step(2);
  EXPECT_TRUE(game_->opening_running());
  EXPECT_TRUE(game_->hud().resume_button->disabled);
  EXPECT_TRUE(game_->hud().resume_reason->visible());
  game_->_resume_checkpoint();  // refused: nothing to resume
  drive.step(2);
  EXPECT_EQ(game_->story().current_step_id(), "P01");
  EXPECT_EQ(read(file), damaged) << "nothing is written before the game has something to save";
}

TEST_F(CheckpointFlow, ASaveThatCannotBeWrittenIsReportedAndTheGamePlaysOn) {
  // A folder where the checkpoint file should be: no rename can replace it, whoever runs this.
  const std::filesystem::path file = checkpoint_path();
  std::filesystem::create_directories(file / "in-the-way");

  start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  ASSERT_TRUE(drive.settle()) << drive.errors().front();
  ::testing::internal::CaptureStderr();
  const bool played = drive.play_step("P01");
  drive.step(3);
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(played) << (drive.errors().empty() ? "" : drive.errors().front());

  EXPECT_NE(log.find("Checkpoint could not be saved: " + file.string()), std::string::npos) << log;
  EXPECT_EQ(game_->hud().save_status->text(), "") << "no false saved notice";
  EXPECT_TRUE(game_->hud().resume_button->disabled);
  EXPECT_TRUE(std::filesystem::is_directory(file));
  // The story went on, and the player can go on with it.
  EXPECT_EQ(game_->story().current_step_id(), "P02");
  EXPECT_TRUE(drive.idle());
  EXPECT_TRUE(game_->accepts_props());
}

TEST_F(CheckpointFlow, AFolderWhereNoFileCanBeOpenedIsReportedAsSuch) {
  // A plain file where the game's data folder should be: the checkpoint cannot even be opened.
  const std::filesystem::path file = checkpoint_path();
  std::filesystem::create_directories(file.parent_path().parent_path());
  std::ofstream(file.parent_path()) << "not a folder";

  start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  ::testing::internal::CaptureStderr();
  const bool settled = drive.settle();  // the opening's end saves the first checkpoint
  drive.step(3);
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(settled) << (drive.errors().empty() ? "" : drive.errors().front());
  EXPECT_NE(log.find("Checkpoint could not be opened: " + file.string()), std::string::npos) << log;
  EXPECT_EQ(log.find("Checkpoint could not be saved"), std::string::npos) << log;
  EXPECT_EQ(game_->hud().save_status->text(), "");
  EXPECT_TRUE(game_->hud().resume_button->disabled);
  EXPECT_EQ(read(file.parent_path()), "not a folder");
}

TEST_F(CheckpointFlow, AResumeInTheMiddleOfAMemoryEntryEndsTheEntrySilently) {
  start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  ASSERT_TRUE(drive.settle()) << drive.errors().front();
  ASSERT_TRUE(std::filesystem::exists(checkpoint_path())) << "the opening saves before the first step";

  game_->_interact("cup");
  drive.step(3);  // the eyes are closing
  ASSERT_TRUE(game_->memory_entry_running());
  game_->_toggle_menu();
  game_->_resume_checkpoint();
  drive.step(240);  // long enough for every wait of the abandoned entry to come due

  EXPECT_EQ(game_->story().current_scene(), "S00");
  EXPECT_EQ(game_->story().current_step_id(), "P01");
  EXPECT_FALSE(game_->memory_entry_running());
  EXPECT_FALSE(game_->is_busy());
  EXPECT_FALSE(game_->hud().memory_caption->visible());
  EXPECT_FLOAT_EQ(game_->hud().eyelids->closure(), 0.0f);
  EXPECT_TRUE(game_->accepts_props());
  // And the memory can still be entered properly.
  game_->_interact("cup");
  ASSERT_TRUE(drive.step_until([&] { return game_->story().current_scene() == "S01" && !game_->memory_entry_running(); },
                               3000));
}

TEST_F(CheckpointFlow, TheFirstSaveEnablesResumeInTheMenu) {
  start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  drive.step(2);
  ASSERT_TRUE(game_->hud().resume_button->disabled) << "nothing saved yet";
  ASSERT_TRUE(drive.settle()) << drive.errors().front();  // the opening ends with the first save
  ASSERT_TRUE(std::filesystem::exists(checkpoint_path()));
  game_->_toggle_menu();
  drive.step(2);
  EXPECT_FALSE(game_->hud().resume_button->disabled);
  EXPECT_FALSE(game_->hud().resume_reason->is_visible_in_tree());
  EXPECT_TRUE(game_->hud().resume_button->is_visible_in_tree());
}

TEST_F(CheckpointFlow, ANewGameOverACheckpointPlaysTheOpeningYetOffersResume) {
  start();
  ASSERT_TRUE(game_);
  {
    verify::GameDriver drive(*app_, *game_);
    ASSERT_TRUE(drive.settle()) << drive.errors().front();
    ASSERT_TRUE(drive.play_step("P01")) << drive.errors().front();
  }
  const std::string saved = read(checkpoint_path());
  game_.reset();
  GameOptions options;
  options.headless_audio = true;
  options.new_game = true;
  std::string error;
  game_ = GameController::create(*app_, options, &error);
  ASSERT_TRUE(game_) << error;
  verify::GameDriver drive(*app_, *game_);
  drive.step(2);
  EXPECT_TRUE(game_->opening_running());
  EXPECT_FALSE(game_->is_paused());
  EXPECT_EQ(game_->story().current_step_id(), "P01");
  EXPECT_FALSE(game_->hud().resume_button->disabled);
  EXPECT_EQ(read(checkpoint_path()), saved) << "the checkpoint stays until the new game saves";
  // The player may still go back to it from the menu.
  game_->_toggle_menu();
  game_->_resume_checkpoint();
  ASSERT_TRUE(drive.settle()) << drive.errors().front();
  EXPECT_EQ(game_->story().current_step_id(), "P02");
}

}  // namespace
}  // namespace yt::game
