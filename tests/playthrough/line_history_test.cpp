// The history of lines in the running game: what it lists, in which order and under which
// names, that it holds the game as the menu does, and that a voiced line plays again from it.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "game/verify/game_driver.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

class LineHistory : public GameFixture {
 protected:
  void key(SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.scancode = code;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      app_->push_event(e);
    }
  }
};

// The name the history gives a speaker as the story writes it.
std::string expected_name(const std::string& speaker) {
  const std::string bare = speaker.substr(0, speaker.find("（"));
  if (speaker.find("心声") != std::string::npos) return bare + " · 心声";
  if (speaker.find("画外") != std::string::npos) return bare + " · 画外";
  return speaker;
}

TEST_F(LineHistory, AMemorysLinesAreListedInOrderWithTheirNamesAndPlayAgain) {
  game_ = start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  ASSERT_TRUE(drive.settle());
  const size_t before = game_->line_history().size();
  EXPECT_GT(before, 0u) << "the opening's lines are listed";
  const StepRecord step = game_->story().current_step();
  ASSERT_TRUE(step.is_memory());
  ASSERT_TRUE(drive.pick(step.target));

  // Every spoken line of the memory, in the story's order, after what came before.
  std::vector<HistoryEntry> spoken;
  for (size_t i = before; i < game_->line_history().size(); ++i)
    if (game_->line_history()[i].speaker != "演出") spoken.push_back(game_->line_history()[i]);
  std::vector<Line> story_spoken;
  for (const Line& l : step.lines)
    if (l.speaker != "演出") story_spoken.push_back(l);
  ASSERT_EQ(spoken.size(), story_spoken.size());
  for (size_t i = 0; i < spoken.size(); ++i) {
    SCOPED_TRACE(story_spoken[i].text);
    EXPECT_EQ(spoken[i].text, story_spoken[i].text);
    EXPECT_EQ(spoken[i].name, expected_name(story_spoken[i].speaker));
    EXPECT_EQ(spoken[i].kind == HistoryKind::inner, story_spoken[i].speaker.find("心声") != std::string::npos);
    EXPECT_EQ(spoken[i].voice_id, game_->voice().resolve(story_spoken[i].speaker, story_spoken[i].text));
  }

  // L opens the list over the game, its rows as the history, the newest in view.
  key(SDL_SCANCODE_L);
  drive.step(2);
  ASSERT_TRUE(game_->history_open());
  EXPECT_TRUE(game_->is_paused());
  HistoryPanel& panel = *game_->hud().history;
  EXPECT_TRUE(panel.visible());
  ASSERT_EQ(panel.row_count(), game_->line_history().size());
  EXPECT_EQ(panel.row_text(panel.row_count() - 1)->text(), game_->line_history().back().text);
  EXPECT_GT(panel.scroll()->max_scroll().y, 0.0f);
  EXPECT_FLOAT_EQ(panel.scroll()->scroll_vertical(), panel.scroll()->max_scroll().y);

  // A voiced row plays its own recording; a silent row has nothing to press.
  size_t voiced = panel.row_count();
  for (size_t i = 0; i < panel.row_count(); ++i) {
    EXPECT_EQ(panel.replay_button(i) != nullptr, !game_->line_history()[i].voice_id.empty()) << i;
    if (panel.replay_button(i) && voiced == panel.row_count()) voiced = i;
  }
  ASSERT_LT(voiced, panel.row_count());
  panel.replay_button(voiced)->activate();
  drive.step(3);
  EXPECT_TRUE(game_->voice().replay_playing());
  EXPECT_EQ(game_->voice().replaying_id(), game_->line_history()[voiced].voice_id);

  key(SDL_SCANCODE_ESCAPE);
  drive.step(2);
  EXPECT_FALSE(game_->history_open());
  EXPECT_FALSE(game_->is_paused());
  EXPECT_FALSE(panel.visible());
  EXPECT_FALSE(game_->voice().replay_playing()) << "closing stops the replay";
}

TEST_F(LineHistory, ANewGameListsTheOpeningsTypedQuoteFirstThenItsLines) {
  ASSERT_TRUE(start_at("P03"));
  game_->_toggle_menu();
  game_->_new_game();
  ASSERT_TRUE(game_->wants_restart());
  // Start-up runs again, as the main loop does after "新游戏".
  game_.reset();
  game_ = start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  // Space pressed through the opening, as an impatient player does.
  ASSERT_TRUE(drive.step_until(
      [&] {
        if (drive.frames_run() % 8 == 0) press(SDL_SCANCODE_SPACE);
        return drive.frames_run() > 60 && drive.idle();
      },
      6000));
  press(SDL_SCANCODE_L);
  drive.step(2);
  ASSERT_TRUE(game_->history_open());

  const Lines& opening = game_->story().data().opening;
  ASSERT_GE(opening.size(), 3u);
  std::vector<Line> shown{opening[1], opening[0]};  // the typed quote, then the first line
  for (size_t i = 2; i < opening.size(); ++i) shown.push_back(opening[i]);
  const auto& history = game_->line_history();
  ASSERT_GE(history.size(), shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(shown[i].text);
    EXPECT_EQ(history[i].text, shown[i].text);
    EXPECT_EQ(history[i].name, expected_name(shown[i].speaker));
  }
  EXPECT_EQ(history[0].text, "七年了。那天晚上的事，每个人都只说了一半。");
  EXPECT_EQ(history[0].kind, HistoryKind::inner);
  EXPECT_EQ(history[0].voice_id, game_->voice().resolve(opening[1].speaker, opening[1].text));
  EXPECT_EQ(game_->hud().history->row_text(0)->text(), history[0].text);
}

TEST_F(LineHistory, OpenItHoldsTheLineAndItsVoiceAsTheMenuDoes) {
  game_ = start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  // The opening's first spoken line, its voice under way.
  ASSERT_TRUE(drive.step_until([&] { return !game_->opening_running() && game_->dialogue_shown() && game_->voice().is_playing(); }, 3000));
  drive.step(3);
  const int line = game_->current_line_index();
  // The wheel turned up over the game opens the history.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1.0f;
  app_->push_event(wheel);
  drive.step(1);
  ASSERT_TRUE(game_->history_open());
  const double at = game_->voice().playback_position();
  drive.step(30);
  EXPECT_DOUBLE_EQ(game_->voice().playback_position(), at);
  game_->confirm();  // Space does not run the game on behind the list
  drive.step(2);
  EXPECT_EQ(game_->current_line_index(), line);
  // From the menu, the history goes back to the menu.
  game_->close_history();
  game_->_toggle_menu();
  game_->open_history();
  drive.step(2);
  EXPECT_FALSE(game_->hud().menu->visible());
  game_->escape();
  drive.step(2);
  EXPECT_TRUE(game_->hud().menu->visible());
  EXPECT_TRUE(game_->is_paused());
  game_->escape();
  drive.step(2);
  EXPECT_FALSE(game_->is_paused());
  EXPECT_GT(game_->voice().playback_position(), at) << "the voice goes on where it stood";
}

}  // namespace
}  // namespace yt::game
