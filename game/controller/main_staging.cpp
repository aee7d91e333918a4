// Answering a step, the advancement that follows and the staged actions of its lines.
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/scene/camera3d.h"
#include "engine/scene/sprite3d.h"
#include "game/audio/dialogue_voice.h"
#include "game/audio/soundscape.h"
#include "game/controller/game_controller.h"
#include "game/world/close_ups.h"
#include "game/world/world.h"

namespace yt::game {

// The answer is spoken before the story moves. The step's before_response lines and then the
// response itself are queued, and only the callback after the last of them calls advance() and
// passes on the effect. Hiding the button first makes a second press stop at the guard.
void GameController::_choose_response() {
  if (busy || paused || !hud_.response_button->visible()) return;
  const StepRecord step = story_->current_step();
  hud_.response_button->hide();
  Lines seq = step.before_response;
  seq.push_back(Line{"唐若衡", step.response});
  _show_lines(seq, [this] { _handle_effect(story_->advance()); });
}

// Shows the finished step's closing lines while staging_step holds its id, so the sound scene
// stays with that step instead of the story's current one. Afterwards the flags are reset before
// build_world, which builds the study from them.
void GameController::_play_advancement(const Effect& effect) {
  staging_step = effect.finished_step.id;
  _update_scene_title();
  _show_lines(effect.finished_step.after, [this] {
    staging_step.clear();
    reset_visual_flags();
    build_world("S00");
    _sync_study_pose();
    // P11 with its response ready goes on by itself, without a press of the response button.
    if (story_->current_step_id() == "P11" && story_->response_ready()) {
      _handle_effect(story_->advance());
    } else {
      _after_speech();
    }
  });
}

// Only the study has this pose. Outside S00 the flag is merely kept, and a later call in the study
// applies it.
void GameController::_sync_study_pose() {
  if (world_->scene_id == "S00") world_->set_conversation_pair(conversation_pair);
}

void GameController::_sync_sound_scene() {
  const std::string step = !staging_step.empty() ? staging_step : std::string(story_->current_step_id());
  soundscape_->set_scene(std::string(story_->current_scene()), step);
}

// An empty note_read_view means no close-up is active, so _stage_action can call this before
// staging any text.
void GameController::_end_close_up() {
  if (!note_read_view) return;
  camera_->set_global_transform(note_read_view->transform);
  camera_->fov_degrees = note_read_view->fov;
  note_read_view.reset();
  _sync_look();
}

void GameController::_close_up(const std::string& what) {
  const std::optional<CloseUp> target = close_up_target(*world_, what);
  if (!target) return;
  // The view is saved once. A second close-up in a row keeps the view from before the first,
  // otherwise _end_close_up would return to a close-up instead of the normal view.
  if (!note_read_view) note_read_view = SavedView{camera_->global_transform(), camera_->fov_degrees};
  camera_->look_at(target->point);
  camera_->fov_degrees = target->fov_degrees;
  _sync_look();
}

// Brings the camera back from the last close-up, then applies the staged actions in their order.
// The rebuild waits until after the loop so that it sees the visual flags those actions set, and
// the conversation pose comes last because it has to be put on the newly built room.
void GameController::_stage_action(const std::string& text, bool play_audio) {
  _end_close_up();
  _sync_sound_scene();
  const std::string speaker =
      line_index < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(line_index)].speaker : std::string();
  const StagedActions staged = staged_actions_for(staging_context(), text, speaker, play_audio);
  bool rebuild = staged.rebuild;
  for (const StagedAction& a : staged.actions) apply_staged(a, play_audio, &rebuild);
  if (rebuild) build_world("S00");
  _sync_study_pose();
}

void GameController::apply_staged(const StagedAction& a, bool play_audio, bool* rebuild) {
  using K = StagedAction::Kind;
  (void)play_audio;
  (void)rebuild;
  switch (a.kind) {
    case K::cue: soundscape_->play_cue(a.value); break;
    case K::voice: voice_->play_id(a.value); break;
    case K::conversation_pair: conversation_pair = a.flag; break;
    // This only stores the flag; the room shows it at the next build_world.
    case K::set_visual_flag: visual_flags[a.value] = a.flag; break;
    case K::draw_cards: world_->stage_draw_cards(a.value); break;
    case K::reveal_practice_card:
      // The reveal is remembered in any scene, but the card itself is turned only where S02 is the
      // room on show.
      practice_face_revealed = true;
      if (world_->scene_id == "S02") world_->reveal_practice_card();
      break;
    case K::note_close_up:
      world_->set_borrow_pose(false);
      if (Label3D* note = world_->find_label("BorrowNote")) {
        note->set_text("九点到屋");
        _close_up("note");
      }
      break;
    case K::close_up: _close_up(a.value); break;
    case K::call_status:
      // A room without the phone or its CallStatus label is passed over. An empty value blanks the
      // label and hides it.
      if (auto it = world_->props.find("phone"); it != world_->props.end()) {
        if (auto* label = dynamic_cast<Label3D*>(it->second->find_child("CallStatus"))) {
          label->set_text(a.value);
          label->set_visible(!a.value.empty());
        }
      }
      break;
    case K::notice_show:
      pending_object.clear();
      _sync_look();
      notice_offset = 0.0f;
      hud_.notice_backdrop->show();
      hud_.notice_panel->show();
      hud_.notice_corner->hide();
      notice_action_done = false;
      break;
    case K::notice_corner_show: hud_.notice_corner->show(); break;
    case K::notice_hide_and_glance:
      hud_.notice_panel->hide();
      hud_.notice_backdrop->hide();
      conversation_pair = false;
      // Input such as _choose_response is refused until run_glance clears busy at its end. The
      // glance gets the version current now, to compare with later ones.
      busy = true;
      tasks_.start(run_glance(transition_version));
      break;
  }
}

// Turns to the two figures one after the other, rests on each, then returns to the front. With
// both present that is 2 x (0.45 + 0.35) + 0.35 = 1.95 seconds; an absent figure is skipped. Each
// wait is followed by a taken_over check, because the version may have changed meanwhile.
Task GameController::run_glance(int version) {
  // A resume (or anything else that starts anew) raises the version: the glance then leaves
  // the camera and `busy` to whoever took over.
  const auto taken_over = [this, version] { return transition_version != version; };
  auto turn_to = [this](glm::vec3 target_rot, double seconds) {
    auto t = make_tween();
    Camera3D* cam = camera_;
    t->property_from_current([cam] { return cam->rotation_degrees(); }, [cam](glm::vec3 r) { cam->set_rotation_degrees(r); },
                             target_rot, seconds)
        .linear();
    action_tween = t;
    return t;
  };
  for (const char* who : {"韩暮", "郑绮"}) {
    auto it = world_->actors.find(who);
    if (it == world_->actors.end()) continue;
    const glm::vec3 aim = it->second->global_position() + glm::vec3(0, 1.38f, 0);
    const glm::vec3 off = aim - camera_->global_position();
    // The camera looks along -z at zero rotation. An offset of (-1, 0, -1) gives a yaw of atan2(1,
    // 1) = 45 degrees, a turn to the left; one of (0, -0.5, -2) gives a pitch of about -14
    // degrees, downwards.
    const float pitch = glm::degrees(std::atan2(off.y, std::sqrt(off.x * off.x + off.z * off.z)));
    const float yaw = glm::degrees(std::atan2(-off.x, -off.z));
    auto t = turn_to({pitch, yaw, 0.0f}, 0.45);
    co_await tasks_.finished(t);
    if (taken_over()) co_return;
    co_await tasks_.seconds(0.35);
    if (taken_over()) co_return;
  }
  auto back = turn_to({-10.0f, 0.0f, 0.0f}, 0.35);
  co_await tasks_.finished(back);
  if (taken_over()) co_return;
  _sync_look();
  busy = false;
}

}  // namespace yt::game
