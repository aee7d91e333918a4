// The line sequencer and the presentation of one line: bubbles, thoughts, stage directions,
// pose lines behind a blink, and the controls that follow a sequence.
#include "engine/scene/camera3d.h"
#include "game/audio/dialogue_voice.h"
#include "game/audio/soundscape.h"
#include "game/audio/speaking_mouth.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/hud/widgets.h"
#include "game/world/world.h"

namespace yt::game {
namespace {
// Plays a sequence of lines one at a time and settles what the player sees, hears and may press
// for each. _show_lines stores the sequence with a callback, _render_line chooses between a pose
// change behind shut eyelids and a direct _present_line, and _next_line steps on until the list
// runs out and the callback runs. The waits are coroutines that remember _line_version;
// _cancel_line_audio raises that counter, so a coroutine left over from an earlier line finds
// itself stale and quits. busy, paused and _stage_pending hold the stepping back meanwhile.
bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

// Gathers the state that pose_for_line judges by. A flag that was never set reads as false, and
// find keeps the lookup from adding it to visual_flags.
StagingContext GameController::staging_context() const {
  StagingContext c;
  c.staging_step = staging_step;
  c.current_scene = std::string(story_->current_scene());
  c.current_step = std::string(story_->current_step_id());
  auto flag = [&](const char* k) {
    auto it = visual_flags.find(k);
    return it != visual_flags.end() && it->second;
  };
  c.mu_beside = flag("mu_beside");
  c.zheng_arrived = flag("zheng_arrived");
  c.zheng_standing = flag("zheng_standing");
  c.papers_spread = flag("papers_spread");
  c.meal_finished = flag("meal_finished");
  c.practice_face_revealed = practice_face_revealed;
  c.note_view_active = note_read_view.has_value();
  return c;
}

bool GameController::is_stage_line(int index) const {
  return index >= 0 && index < static_cast<int>(lines.size()) && lines[static_cast<size_t>(index)].speaker == "演出";
}

// Replaces whatever sequence was running; a callback still held in line_done is overwritten, not
// called. An empty sequence counts as finished, so done runs before this returns.
void GameController::_show_lines(const Lines& sequence, std::function<void()> done) {
  lines = sequence;
  line_index = 0;
  line_done = std::move(done);
  hud_.continue_button->set_visible(!final_sentence);
  hud_.dialogue_panel->set_visible(!sequence.empty());
  hud_.response_button->hide();
  topic_text_.clear();
  if (sequence.empty()) {
    _cancel_line_audio();
    hud_.dialogue_panel->hide();
    // Emptied before the call, because the callback may itself call _show_lines and store a new
    // line_done.
    if (auto cb = std::exchange(line_done, {})) cb();
    return;
  }
  _render_line();
}

// The cancel comes first: it raises _line_version, and the coroutines started for this line take
// the new number as theirs. With play_audio false the line returns to the screen without voice or
// history entry, as _return_memory needs.
void GameController::_render_line(bool play_audio) {
  _cancel_line_audio();
  if (line_index < 0 || line_index >= static_cast<int>(lines.size())) return;
  const PoseKind pose = pose_for_line(staging_context(), lines[static_cast<size_t>(line_index)].text);
  if (pose != PoseKind::none) {
    tasks_.start(_begin_pose_line(pose, play_audio));
    return;
  }
  _present_line(play_audio);
}

// Moves the lids to target (1 is shut, 0 open) and answers whether the caller may go on. With
// transition set it checks transition_version and memory_entry_active, otherwise _line_version and
// _pose_pending. On false the caller must return without touching anything more, since the state
// is no longer its own.
TaskOf<bool> GameController::lid_step(float target, double duration, int version, bool transition) {
  // A lid step is the running action (or transition) animation, so the menu can pause it.
  Eyelids* lids = hud_.eyelids;
  auto tween = make_tween();
  tween->property_from_current([lids] { return lids->closure(); }, [lids](float c) { lids->set_closure(c); }, target,
                               duration)
      .sine();
  (transition ? transition_tween : action_tween) = tween;
  co_await tasks_.finished(tween);
  co_await tasks_.frame_drawn();
  if (transition) co_return transition_version == version && memory_entry_active;
  co_return _line_version == version && _pose_pending;
}

// After a wait the version is tested before lines or the world are touched, since
// _cancel_line_audio may have ended the pose and already reset busy and the lids.
Task GameController::_begin_pose_line(PoseKind pose, bool play_audio) {
  const int version = _line_version;
  _pose_pending = true;
  busy = true;
  _stop_turning();
  hud_.dialogue_panel->hide();
  hud_.continue_button->hide();
  world_->set_speaker("");
  hud_.eyelids->cancel_idle();
  const bool arrival = pose == PoseKind::arrival;
  if (arrival && play_audio) {
    _sync_sound_scene();
    for (int ring = 0; ring < 2; ++ring) {
      soundscape_->play_cue("doorbell");
      co_await tasks_.until([this] { return !soundscape_->doorbell_playing() && !paused; });
      if (_line_version != version || !_pose_pending) co_return;
      const bool ok = co_await lid_step(0.0f, 0.08, version, false);
      if (!ok) co_return;
    }
  }
  bool ok = co_await lid_step(1.0f, arrival ? 0.22 : 0.12, version, false);
  if (!ok) co_return;
  // Runs while the lids are shut, so the change of pose isn't seen. The arrival passes false for
  // sound, having rung its bell above.
  _stage_action(lines[static_cast<size_t>(line_index)].text, play_audio && !arrival);
  co_await tasks_.frame_drawn();
  if (_line_version != version || !_pose_pending) co_return;
  ok = co_await lid_step(0.0f, arrival ? 0.32 : 0.24, version, false);
  if (!ok) co_return;
  if (arrival) {
    // The lids are already open, so this step to 0 is a half-second hold before they shut again
    // for the rebuild.
    ok = co_await lid_step(0.0f, 0.5, version, false);
    if (!ok) co_return;
    ok = co_await lid_step(1.0f, 0.1, version, false);
    if (!ok) co_return;
    visual_flags["zheng_standing"] = false;
    build_world("S00");
    _sync_study_pose();
    co_await tasks_.frame_drawn();
    if (_line_version != version || !_pose_pending) co_return;
    ok = co_await lid_step(0.0f, 0.2, version, false);
    if (!ok) co_return;
  }
  _pose_pending = false;
  // Cleared before presenting, because _advance_stage waits while busy is set. The true passed
  // below keeps _present_line from staging the action a second time.
  busy = false;
  new_blink_wait();
  _present_line(play_audio, true);
}

void GameController::_present_line(bool play_audio, bool action_done) {
  if (line_index < 0 || line_index >= static_cast<int>(lines.size())) return;
  const Line line = lines[static_cast<size_t>(line_index)];
  // A stage direction without an entry marked thought puts no text on screen, and _advance_stage
  // moves past it unasked. With a thought, the line stays until the sequence is continued.
  if (line.speaker == "演出") {
    full_line_text = line.text;
    bubble_speaker = "演出";
    stage_thought.clear();
    const Variant& entry = stage_presentations_.count(line.text) ? stage_presentations_.at(line.text) : Variant();
    if (entry["presentation"].as_string() == "thought") stage_thought = entry["natural_first_person_text"].as_string();
    hud_.speech_label->set_text(stage_thought);
    caption_visible = !stage_thought.empty();
    // A thought keeps the (transparent) bubble logically on show, so the sequence reads as
    // a line waiting for the player; its text goes to the inner caption.
    hud_.dialogue_panel->set_visible(!stage_thought.empty());
    hud_.continue_button->hide();
    world_->set_speaker("");
    if (play_audio) record_line(line.speaker, line.text, stage_thought);
    if (!action_done) _stage_action(line.text, play_audio);
    _stage_pending = true;
    const int version = _line_version;
    tasks_.start(_advance_stage(version));
    return;
  }
  hud_.dialogue_panel->show();
  if (!action_done) _stage_action(line.text, play_audio);
  _set_bubble_line(line.speaker, line.text);
  // Over the group photo each friend's introduction points that friend out.
  if (reader_open_ && active_document == "photo" && story_->current_step_id() == "P02")
    document_panel_->identity()->select_by_intro(line.text);
  // Over any other paper the part the line speaks of comes into view.
  else if (reader_open_)
    document_panel_->show_part_spoken_of(line.text);
  const bool last = line_index + 1 >= static_cast<int>(lines.size());
  hud_.continue_button->set_text(!last ? "继续　空格" : (story_->current_scene() != "S00" ? "继续观察" : "继续"));
  world_->set_speaker(line.speaker);
  // The mouth picks the voice up in the frame's work (follow_voice_with_mouth).
  if (play_audio) {
    record_line(line.speaker, line.text, {});
    voice_->play_line(line.speaker, line.text);
  }
}

// Looks once a frame until the sounds and blocking states are over, then clears _stage_pending. If
// the version has changed it leaves the flag alone, because a later line may have set it for
// itself.
Task GameController::_advance_stage(int version) {
  co_await tasks_.next_frame();
  const bool watch_ringback = staging_step == "P06" && contains(full_line_text, "唐若衡拨给韩屿。");
  while (_line_version == version) {
    const bool waiting = busy || paused || memory_entry_active || opening_active || voice_->is_playing() ||
                         soundscape_->one_shot_playing() || (watch_ringback && soundscape_->ringback_playing());
    if (!waiting) break;
    co_await tasks_.next_frame();
  }
  if (_line_version != version) co_return;
  _stage_pending = false;
  if (stage_thought.empty()) _next_line(true);
}

void GameController::_set_bubble_line(const std::string& speaker, const std::string& text) {
  bubble_speaker = speaker;
  full_line_text = text;
  caption_visible = true;
  hud_.speech_label->visible_characters = -1;
  hud_.speaker_label->set_text(speaker);
  hud_.speech_label->set_text(text);
}

// The speaker decides first: a stage direction is inner if it has a thought, and a speaker
// containing 心声 is inner as well. Otherwise the caption's source entry must have the mode inner.
bool GameController::_is_inner_line() const {
  if (bubble_speaker == "演出") return !stage_thought.empty();
  if (contains(bubble_speaker, "心声")) return true;
  if (caption_id.empty() || !caption_sources_.contains(caption_id)) return false;
  const auto& entry = caption_sources_[caption_id];
  return entry.is_object() && entry.value("mode", "") == "inner";
}

void GameController::_place_continue() {
  const bool show = (dialogue_shown() || (hud_.inner_caption->showing() && !lines.empty())) && !_stage_pending &&
                    !memory_entry_active && !final_sentence && !black_ending && !paused && !document_shown() && !busy;
  hud_.continue_button->set_visible(show);
}

// _advance_stage passes automatic as true, which gets past a stage direction with nothing on
// screen; a press by the player can't skip one. busy, paused and final_sentence stop both.
void GameController::_next_line(bool automatic) {
  if (busy || paused || final_sentence) return;
  if (_stage_pending && !automatic) return;
  const bool stage = is_stage_line(line_index);
  if (stage && stage_thought.empty() && !automatic) return;
  const bool showing = dialogue_shown() || hud_.inner_caption->showing();
  if (!showing && !(automatic && stage)) return;
  if (_is_inner_line() && caption_id.empty() && hud_.inner_caption->formal() && hud_.inner_caption->reveal()) return;
  if (staging_step == "P11" && contains(full_line_text, "通知原截图拉近") && !notice_action_done) {
    // Set before the animation, so the call made from its callback falls through to the normal
    // step instead of starting it again. busy has to be cleared before that call, which would
    // otherwise return at its first test.
    notice_action_done = true;
    busy = true;
    hud_.notice_corner->modulate.a = 0.0f;
    hud_.notice_corner->show();
    auto t = make_tween();
    Control* corner = hud_.notice_corner;
    t->property([corner](float a) { corner->modulate.a = a; }, 0.0f, 1.0f, 0.25);
    t->property([this](float o) { notice_offset = o; }, 0.0f, 26.0f, 0.4);
    t->callback([this, automatic] {
      busy = false;
      _next_line(automatic);
    });
    action_tween = t;
    return;
  }
  // Looked up now because presenting the next line replaces full_line_text, but played after the
  // step, since _cancel_line_audio on the way calls stop_actions.
  const std::string cue = completed_cue_for(staging_step, full_line_text);
  if (line_index + 1 < static_cast<int>(lines.size())) {
    ++line_index;
    _render_line();
    if (!cue.empty()) soundscape_->play_cue(cue);
    return;
  }
  _cancel_line_audio();
  _end_close_up();  // a look staged by the last line ends with the lines
  // Emptied before the callback, as _refresh_controls offers the response only when no lines are
  // left.
  lines.clear();
  hud_.dialogue_panel->hide();
  hud_.inner_caption->clear();
  world_->set_speaker("");
  auto done = std::exchange(line_done, {});
  if (done)
    done();
  else
    _refresh_controls();
  if (!cue.empty()) soundscape_->play_cue(cue);
}

void GameController::auto_advance_tick(double dt) {
  if (!auto_advance_on() || paused) return;
  // What the player could continue now with Space; never the response, a document or a return.
  const bool on_show = !lines.empty() && (dialogue_shown() || hud_.inner_caption->showing());
  const bool can = on_show && !_stage_pending && !_pose_pending && !busy && !memory_entry_active && !final_sentence &&
                   !black_ending;
  // A stage thought is paced by its own text; full_line_text then holds the direction, which isn't
  // what the player reads.
  const std::string& text = bubble_speaker == "演出" ? stage_thought : full_line_text;
  if (auto_advance_step(auto_clock_, _line_version, can, voice_->is_playing(), text, dt)) _next_line();
}

void GameController::_after_speech() {
  _sync_sound_scene();
  _refresh_controls();
  _save_checkpoint();
}

// Works the buttons out from the current state, so it can be called again after a change. Pausing
// hides them, and a call with paused off restores them, as close_history does.
void GameController::_refresh_controls() {
  if (paused) {
    hud_.response_button->hide();
    topic_text_.clear();
    hud_.return_button->hide();
    return;
  }
  if (story_->ended()) return;
  const std::string scene(story_->current_scene());
  hud_.return_button->set_visible(scene != "S00");
  hud_.return_button->set_text(scene == "S03" ? "返回练牌回忆  Esc" : "返回现实  Esc");
  if (memory_entry_active) {
    hud_.dialogue_panel->hide();
    hud_.response_button->hide();
    topic_text_.clear();
    return;
  }
  const StepRecord step = story_->current_step();
  const bool respond = scene == "S00" && story_->response_ready() && !dialogue_shown() &&
                       !hud_.inner_caption->showing() && !document_shown() && !step.response.empty() && lines.empty();
  hud_.response_button->set_visible(respond);
  if (respond) hud_.response_button->set_text("“" + step.response + "”");
  topic_text_.clear();
  if (respond && !step.summary.empty()) topic_text_ = "联想：" + step.summary;
}

}  // namespace yt::game
