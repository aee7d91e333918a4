// The automatic checkpoint and the pause menu.
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/camera3d.h"
#include "game/audio/dialogue_voice.h"
#include "game/audio/soundscape.h"
#include "game/audio/speaking_mouth.h"
#include "game/controller/game_controller.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/widgets.h"
#include "game/story/checkpoint.h"
#include "game/world/world.h"

namespace yt::game {

// Keeps one saved record of the story and moves the game in and out of the pause menu. The record
// in checkpoint mirrors the file and decides whether the resume button works. Probing also sets
// stored_step_guard_, which makes _write_checkpoint refuse records that are not further on, until
// one gets past it or the player resumes. Pausing goes through _toggle_menu and hold_sequences,
// while resuming a record has to lift the pause and clear the abandoned play itself.
void GameController::probe_checkpoint() {
  checkpoint = probe_checkpoint_file(checkpoint_path(), data_);
  stored_step_guard_.reset();
  if (checkpoint) {
    const auto step = checkpoint->find("step_index");
    // A record without a usable step counts as step 0, so the guard is still set whenever a record
    // was found.
    stored_step_guard_ = step != checkpoint->end() && step->is_number() ? static_cast<long long>(step->get<double>()) : 0;
  }
  hud_.resume_button->disabled = !checkpoint.has_value();
  hud_.resume_reason->set_visible(!checkpoint.has_value());
}

// Saves only in scene S00 with no staging, line or document under way. _resume_checkpoint relies
// on this: it builds S00 and clears all of those.
void GameController::_save_checkpoint() {
  if (story_->ended() || story_->current_scene() != "S00" || !staging_step.empty() || dialogue_shown() ||
      document_shown())
    return;
  _write_checkpoint(story_->make_checkpoint());
}

bool GameController::_write_checkpoint(const nlohmann::ordered_json& record) {
  if (stored_step_guard_) {
    // The fresh game behind the start-up menu must not replace the game the player left.
    const auto step = record.find("step_index");
    const long long at = step != record.end() && step->is_number() ? static_cast<long long>(step->get<double>()) : -1;
    // With step 12 stored, a record at 12 or without a number (-1) is refused; one at 13 passes
    // and lifts the guard for all later writes.
    if (at <= *stored_step_guard_) return false;
    stored_step_guard_.reset();
  }
  const std::filesystem::path path = checkpoint_path();
  std::string error;
  const FileWrite written = replace_file(path, checkpoint_file_text(record), &error);
  if (written != FileWrite::done) {
    const char* what = written == FileWrite::cannot_open ? "opened" : "saved";
    log::error(std::string("Checkpoint could not be ") + what + ": " + path.string() + " (" + error + ")");
    return false;
  }
  // Set only after the file was replaced, so a failed write leaves the record and the resume
  // button as they were.
  checkpoint = record;
  hud_.resume_button->disabled = false;
  hud_.resume_reason->hide();
  save_status_time = 2.4;
  return true;
}

void GameController::_resume_checkpoint() {
  // The story is restored before anything is touched; if it refuses the record, the game on screen
  // goes on unchanged.
  if (!checkpoint || !story_->restore_checkpoint(*checkpoint)) return;
  stored_step_guard_.reset();
  menu_request_held_ = false;
  if (opening_active) _cancel_opening();
  _cancel_line_audio();
  ++transition_version;
  stop_tween(transition_tween);
  stop_tween(action_tween);
  busy = false;
  paused = false;
  // The menu holds both runners through hold_sequences, and this path does not pass through
  // _toggle_menu, so they are released here.
  tweens_.set_paused(false);
  tasks_.set_paused(false);
  black_ending = false;
  hud_.ending_label->hide();
  hud_.ending_label->visible_characters = 0;
  hud_.click_feedback->unlock();
  hud_.click_feedback->clear();
  hud_.eyelids->cancel_idle();
  hud_.eyelids->unlock();
  hud_.eyelids->set_closure(0.0f);
  new_blink_wait();
  final_sentence = false;
  memory_entry_active = false;
  for (Control* c : std::initializer_list<Control*>{hud_.menu, hud_.menu_backdrop, hud_.dialogue_panel,
                                                    hud_.notice_panel, hud_.notice_backdrop, hud_.memory_curtain,
                                                    hud_.memory_caption, hud_.transition_image})
    c->hide();
  // Closed by hand and not through _close_document, which would report to the restored story and
  // could advance it.
  if (reader_open_) {
    reader_open_ = false;
    hud_.document_slot->hide();
  }
  hud_.curtain->color.a = 0.0f;
  hud_.footer_stack->show();
  for (Control* c : hud_.hud_group) c->show();
  lines.clear();
  line_done = {};
  line_history_.clear();  // the history starts again with the resumed game
  memory_cursor.clear();
  pending_object.clear();
  staging_step.clear();
  conversation_pair = false;
  active_document.clear();
  // A return kept from the practice record would redraw a line of the abandoned play, so it is
  // dropped.
  modal_return = {};
  practice_face_revealed = false;
  // Reads the story's flags, so it has to come after restore_checkpoint.
  reset_visual_flags();
  world_->newspaper_read = story_->has_seen_document("newspaper");
  build_world("S00");
  _configure_camera("S00");
  soundscape_->set_reading(false);
  _sync_sound_scene();
  last_camera = {camera_angles().x, 0.0f};
  _update_scene_title();
  _refresh_controls();
}

// The error code keeps a file that is missing or cannot be removed from throwing. The restart
// itself is only requested here.
void GameController::_new_game() {
  std::error_code ec;
  std::filesystem::remove(checkpoint_path(), ec);
  restart_requested_ = true;
}

void GameController::_volume_changed(double value, const std::string& bus) {
  soundscape_->set_bus_volume(bus, value);
  settings_->settings().volumes[bus] = value;
  settings_changed();
  // Not every bus needs a readout. The figure is rounded: 0.756 shows as 76%.
  if (auto it = hud_.volume_values.find(bus); it != hud_.volume_values.end())
    it->second->set_text(std::to_string(static_cast<int>(std::lround(value * 100))) + "%");
}

// Moves the sliders without their signal, so that showing the present volumes is not taken for a
// change by the player.
void GameController::refresh_menu_volumes() {
  for (auto& [bus, label] : hud_.volume_values) {
    const double v = soundscape_->bus_volume(bus);
    if (auto it = hud_.volume_sliders.find(bus); it != hud_.volume_sliders.end()) it->second->set_value_no_signal(v);
    label->set_text(std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
  }
}

// The small threshold ignores rounding remains in the lids: a closure of 0.0005 counts as open.
bool GameController::eyes_shut_for_transition() const {
  return memory_entry_active || memory_intro_sequence || _pose_pending || hud_.transition_image->visible() ||
         hud_.eyelids->closure() > 0.001f;
}

void GameController::hold_sequences(bool hold) {
  voice_->set_paused(hold);
  soundscape_->set_doorbells_paused(hold);
  // Every running sequence and animation holds while the menu is open.
  tweens_.set_paused(hold);
  tasks_.set_paused(hold);
  const std::initializer_list<const TweenHandle*> held = {&transition_tween, &action_tween, &hud_.eyelids->idle_tween()};
  for (const TweenHandle* t : held)
    hold ? TweenRunner::pause(*t) : TweenRunner::resume(*t);
}

// A request ends in one of three ways: dropped during the opening or the ending, held while the
// eyes are shut, or carried out. Closing the menu is not held back by the eyes.
void GameController::_toggle_menu() {
  if (final_sentence || black_ending || opening_active) {
    menu_request_held_ = false;
    return;
  }
  // Opening is held while the eyes are shut: the lids are drawn over the menu.
  if (!paused && eyes_shut_for_transition()) {
    menu_request_held_ = true;
    return;
  }
  menu_request_held_ = false;
  if (guidance_) guidance_->dismiss();
  if (history_open_) close_history();  // the menu stands alone; the history goes first
  // Flipped before the calls below, which take the new value: the same steps serve both opening
  // and closing.
  paused = !paused;
  _sync_look();
  if (paused) {
    // The voice is about to be held mid-line, so the mouth must not stay open behind the menu.
    mouth_->close();
    refresh_menu_volumes();
  }
  hud_.menu->set_visible(paused);
  hud_.menu_backdrop->set_visible(paused);
  _refresh_controls();
  _stop_turning();
  hold_sequences(paused);
}

}  // namespace yt::game
