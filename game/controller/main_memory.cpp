// Entering and leaving memories: eyelids, the rebuilt world, the first-visit quote.
#include "engine/scene/camera3d.h"
#include "game/audio/dialogue_caption.h"
#include "game/audio/dialogue_voice.h"
#include "game/audio/speaking_mouth.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "game/story/checkpoint.h"
#include "game/world/world.h"

namespace yt::game {


// Carries the player into a memory and back, rebuilding the world while the eyelids are shut. A
// first visit stops on a quote in the dark: run_memory_entry shows it, _finish_memory_intro takes
// over when its voice or reading time ends, and run_memory_intro_close blinks the eyes open into
// finish_memory_entry; later visits open straight away. Leaving goes from _return_memory through
// _change_scene to run_scene_change. Each new transition raises transition_version, so a coroutine
// of an older one stops at its next test.
void GameController::_enter_memory(const Effect& effect) {
  pending_object.clear();
  _cancel_line_audio();
  // Set after _cancel_line_audio, which clears busy when it drops a pending pose.
  busy = true;
  _stop_turning();
  hover_text_.clear();
  const int version = ++transition_version;
  stop_tween(transition_tween);
  hud_.transition_image->hide();
  // Must be on before the coroutine starts, because a transition lid_step answers false without it
  // and the entry would end with the eyes shut.
  memory_entry_active = true;
  hud_.eyelids->cancel_idle();  // a blink running now would open the eyes over the quote
  hud_.memory_curtain->hide();
  hud_.memory_caption->hide();
  _refresh_controls();
  tasks_.start(run_memory_entry(effect, version));
}

Task GameController::run_memory_entry(Effect effect, int version) {
  Lines entry_lines = effect.lines;
  const std::string key = effect.scene == "S03" ? "watch" : std::string(story_->current_step_id());
  const bool first = !story_->memory_intro_seen(key);
  bool ok = co_await lid_step(1.0f, 0.18, version, true);
  if (!ok) co_return;
  build_world(effect.scene);
  _configure_camera(effect.scene);
  _sync_sound_scene();
  _update_scene_title();
  if (effect.scene == "S02") practice_face_revealed = false;
  co_await tasks_.frame_drawn();
  if (transition_version != version) co_return;
  if (first && !entry_lines.empty()) {
    // The quote is the first line that isn't a stage direction, and the others keep their order.
    // From a direction, A and B, it takes A and leaves the direction and B. If there are only
    // directions, index 0 is used.
    size_t quote_at = 0;
    for (size_t i = 0; i < entry_lines.size(); ++i)
      if (entry_lines[i].speaker != "演出") {
        quote_at = i;
        break;
      }
    const Line quote = entry_lines[quote_at];
    entry_lines.edit().erase(entry_lines.edit().begin() + static_cast<std::ptrdiff_t>(quote_at));
    memory_intro_voice_id = voice_->resolve(quote.speaker, quote.text);
    memory_intro_cues = quote_cues(memory_intro_voice_id);
    memory_intro_rest = entry_lines;
    record_line(quote.speaker, quote.text, {});
    memory_intro_key = key;
    memory_intro_version = version;
    _hide_cinematic_hud();
    world_->set_speaker("");
    mouth_->close();
    hud_.memory_caption->set_text(quote.text);
    hud_.memory_caption->visible_characters = 0;
    hud_.memory_caption->modulate.a = 1.0f;
    hud_.memory_caption->show();
    // On before the voice starts, because _voice_finished passes control to _finish_memory_intro
    // only while it is set.
    memory_intro_active = true;
    memory_intro_sequence = true;
    hud_.click_feedback->lock();
    if (memory_intro_voice_id.empty() || !voice_->play_id(memory_intro_voice_id)) {
      // No recording: let the quote stand for a reading pace, then go on.
      hud_.memory_caption->visible_characters = -1;
      // A quote of 10 characters stands for 1.2 + 1.2 = 2.4 seconds. _cancel_line_audio clears
      // memory_intro_active, so a cancelled quote ends here.
      co_await tasks_.seconds(1.2 + 0.12 * character_count(quote.text));
      if (transition_version != version || !memory_intro_active) co_return;
      _finish_memory_intro();
    }
    co_return;
  }
  ok = co_await lid_step(0.0f, 0.28, version, true);
  if (!ok) co_return;
  // The empty key means nothing is marked as seen, which also covers a first visit that brought no
  // lines.
  finish_memory_entry(version, "", entry_lines);
}

void GameController::_finish_memory_intro() {
  const int version = memory_intro_version;
  const std::string key = memory_intro_key;
  const Lines rest = memory_intro_rest;
  memory_intro_active = false;
  memory_intro_voice_id.clear();
  hud_.memory_caption->hide();
  tasks_.start(run_memory_intro_close(version, key, rest));
}

Task GameController::run_memory_intro_close(int version, std::string key, Lines rest) {
  bool ok = co_await lid_step(0.0f, 0.1, version, true);
  if (!ok) co_return;
  ok = co_await lid_step(1.0f, 0.1, version, true);
  if (!ok) co_return;
  ok = co_await lid_step(0.0f, 0.8, version, true);
  if (!ok) co_return;
  finish_memory_entry(version, key, rest);
}

void GameController::finish_memory_entry(int version, const std::string& key, const Lines& rest) {
  if (transition_version != version) return;
  // Cleared before _show_lines, since _advance_stage waits for as long as it is set.
  memory_entry_active = false;
  memory_intro_sequence = false;
  hud_.memory_caption->hide();
  hud_.memory_curtain->hide();
  busy = false;
  hud_.click_feedback->unlock();
  new_blink_wait();
  for (Control* c : hud_.hud_group) c->show();
  if (!key.empty()) {
    // Marked first, so the checkpoint written next, built on the last one, takes in the new key.
    story_->mark_memory_intro_seen(key);
    _write_checkpoint(checkpoint_with_memory_intros(checkpoint.value_or(nlohmann::ordered_json()), *story_));
  }
  _show_lines(rest, [this] { _refresh_controls(); });
  _refresh_controls();
}

void GameController::_return_memory() {
  pending_object.clear();
  if (paused || document_shown() || story_->current_scene() == "S00") return;
  const Effect e = story_->return_from_memory();
  if (e.kind != EffectKind::return_) return;
  std::optional<LineCursor> cursor;
  // Going back to S02 resumes the lines that were interrupted there, taking the newest cursor off
  // the stack. _render_line(false) shows the line again without voicing it or listing it twice in
  // the history. In other cases the lines and their callback are dropped uncalled.
  if (e.scene == "S02" && !memory_cursor.empty()) {
    cursor = memory_cursor.back();
    memory_cursor.pop_back();
    lines = cursor->lines;
    line_index = cursor->line_index;
    line_done = cursor->line_done;
    hud_.dialogue_panel->set_visible(cursor->dialogue_shown);
    if (cursor->dialogue_shown) _render_line(false);
  } else {
    lines.clear();
    hud_.dialogue_panel->hide();
    line_done = {};
  }
  if (e.scene == "S00") conversation_pair = false;
  _change_scene(e.scene, cursor);
  _refresh_controls();
  _save_checkpoint();
}

void GameController::_change_scene(const std::string& scene, std::optional<LineCursor> cursor) {
  pending_object.clear();
  // A line that _return_memory has just put back must survive the change, so its audio and caption
  // state aren't cancelled.
  const bool keep_line = cursor && cursor->dialogue_shown;
  if (!keep_line) _cancel_line_audio();
  busy = true;
  _stop_turning();
  hover_text_.clear();
  const int version = ++transition_version;
  stop_tween(transition_tween);
  memory_entry_active = false;
  hud_.eyelids->cancel_idle();
  hud_.memory_curtain->hide();
  hud_.memory_caption->hide();
  hud_.transition_image->clear_texture();
  hud_.transition_image->show();
  tasks_.start(run_scene_change(scene, std::move(cursor), version));
}

Task GameController::run_scene_change(std::string scene, std::optional<LineCursor> cursor, int version) {
  Eyelids* lids = hud_.eyelids;
  // The lids are driven directly here: lid_step would answer false, as _change_scene has cleared
  // memory_entry_active.
  auto close = make_tween();
  close->property_from_current([lids] { return lids->closure(); }, [lids](float c) { lids->set_closure(c); }, 1.0f, 0.18)
      .sine();
  close->interval(0.12);
  transition_tween = close;
  co_await tasks_.finished(close);
  if (transition_version != version) co_return;
  build_world(scene);
  _configure_camera(scene);
  _sync_study_pose();
  _sync_sound_scene();
  if (scene == "S02" && practice_face_revealed) world_->reveal_practice_card();
  // Comes after _configure_camera, so the saved view wins over the scene's own.
  if (cursor) {
    camera_->set_global_transform(cursor->camera_transform);
    camera_->fov_degrees = cursor->camera_fov;
  } else if (scene == "S00") {
    camera_->set_rotation_degrees({last_camera.x, last_camera.y, 0.0f});
  }
  _sync_look();
  _update_scene_title();
  auto open = make_tween();
  open->property([lids](float c) { lids->set_closure(c); }, 1.0f, 0.0f, 0.28).sine();
  transition_tween = open;
  co_await tasks_.finished(open);
  if (transition_version != version) co_return;
  hud_.transition_image->hide();
  new_blink_wait();
  busy = false;
  _refresh_controls();
}

}  // namespace yt::game
