// The history of lines: every line shown since the game started or resumed, listed over a
// dimmed game, each voiced one to be heard again. Open, it holds the game as the menu does.
#include "game/audio/dialogue_voice.h"
#include "game/audio/speaking_mouth.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"

namespace yt::game {

void GameController::record_line(const std::string& speaker, const std::string& text, const std::string& thought) {
  const std::string voice = speaker == "演出" ? std::string() : voice_->resolve(speaker, text);
  line_history_.push_back(history_entry(speaker, text, thought, voice));
}

void GameController::open_history() {
  if (final_sentence || black_ending || opening_active || history_open_) return;
  if (!paused && eyes_shut_for_transition()) return;  // as the menu: not under shut eyes
  history_over_menu_ = paused;
  if (paused) {
    hud_.menu->hide();
  } else {
    paused = true;
    _sync_look();
    mouth_->close();
    hold_sequences(true);
    _stop_turning();
    _refresh_controls();
  }
  history_open_ = true;
  hud_.history->sync(line_history_);
  hud_.history->show();
  hud_.history->scroll_to_end();
}

void GameController::close_history() {
  if (!history_open_) return;
  history_open_ = false;
  voice_->stop_replay();
  hud_.history->hide();
  if (history_over_menu_) {
    hud_.menu->show();
    return;
  }
  paused = false;
  _sync_look();
  hold_sequences(false);
  _refresh_controls();
}

void GameController::replay_history_line(int index) {
  if (!history_open_ || index < 0 || index >= static_cast<int>(line_history_.size())) return;
  const std::string& id = line_history_[static_cast<size_t>(index)].voice_id;
  if (!id.empty()) voice_->replay_id(id);
}

}  // namespace yt::game
