// The controller's frame: input, looking and picking, playing Effects, the per-frame order.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_engine.h"
#include "engine/platform/app.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/canvas_signature.h"
#include "engine/render/renderer3d.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/collision.h"
#include "engine/scene/offscreen_view.h"
#include "engine/ui/input_event.h"
#include "engine/ui/ui_tree.h"
#include "game/audio/dialogue_voice.h"
#include "game/audio/soundscape.h"
#include "game/audio/speaking_mouth.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/guidance/guidance_voice.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/click_feedback.h"
#include "game/hud/inner_monologue.h"
#include "game/hud/widgets.h"
#include "game/world/world.h"

namespace yt::game {

namespace {
// The longest a quiet game sleeps between two looks at its timers: the guidance's step.
constexpr double kQuietCheckSeconds = PlayerGuidance::kStepSeconds;
}  // namespace

// Answers false while hud_ has no dialogue panel yet, so callers need no null test of their own.
bool GameController::dialogue_shown() const { return hud_.dialogue_panel && hud_.dialogue_panel->visible(); }
bool GameController::document_shown() const { return reader_open_; }

// Gives only the rotations about x and y, in degrees. The z rotation is left out here, and
// set_camera_angles() puts the camera's current one back.
glm::vec2 GameController::camera_angles() const {
  const glm::vec3 r = camera_->rotation_degrees();
  return {r.x, r.y};
}

void GameController::set_camera_angles(glm::vec2 a) {
  const glm::vec3 r = camera_->rotation_degrees();
  camera_->set_rotation_degrees({a.x, a.y, r.z});
}

// Draws a fresh wait of 12 to 18 seconds. idle_blink_tick() counts it down and quiet_seconds()
// caps the loop's sleep with it.
void GameController::new_blink_wait() {
  std::uniform_real_distribution<double> d(12.0, 18.0);
  blink_wait = d(rng_);
}

// --- input ------------------------------------------------------------------------------------

namespace {
// Shared by handle_sdl_event() and handle_input(), so the keys diverted past the reader are
// exactly the keys that confirm.
bool is_continue_key(int scancode) {
  return scancode == SDL_SCANCODE_SPACE || scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
}
}  // namespace

bool GameController::line_runs_over_document() const { return reader_open_ && !lines.empty(); }

// Each stage may consume the event, so their order decides who wins: system touch events,
// gamepads, the line over a paper, keyboard focus, the interface tree, touch gestures, and last
// the world in handle_input(). The device is noted before all of them, so even an event consumed
// early counts as use of that device.
void GameController::handle_sdl_event(const SDL_Event& event) {
  note_device(event);
  if (_touch_system_event(event)) return;
  if (_gamepad_event(event)) return;
  const glm::vec2 size(static_cast<float>(app_.width()), static_cast<float>(app_.height()));
  auto ev = input_from_sdl(event, size);
  if (!ev) return;
  // The held flags are set before any of the returns below. A release that a control or the focus
  // consumes therefore still clears its flag; otherwise the view would go on turning after the key
  // is up. Repeats are skipped because they do not change what is held.
  if (ev->kind == InputKind::key && !ev->repeat) {
    const bool down = ev->pressed;
    switch (ev->scancode) {
      case SDL_SCANCODE_LEFT: key_left_ = down; break;
      case SDL_SCANCODE_RIGHT: key_right_ = down; break;
      case SDL_SCANCODE_UP: key_up_ = down; break;
      case SDL_SCANCODE_DOWN: key_down_ = down; break;
      default: break;
    }
  }
  // Early: every left press pulses the click feedback, except in the cinematic moments.
  if (ev->is_press(mouse_left) && !black_ending && !final_sentence && !opening_active)
    hud_.click_feedback->pulse(ev->position);
  // Stored even when a control then takes the motion, because _advance_look() picks again at this
  // point when the view turns under a resting pointer.
  if (ev->kind == InputKind::mouse_motion) pointer_ = ev->position;
  // The mouse (or a finger) is back: the keyboard's focus frame goes.
  if ((ev->kind == InputKind::mouse_motion && ev->relative != glm::vec2(0.0f)) || ev->kind == InputKind::mouse_button ||
      ev->kind == InputKind::touch)
    focus_frame_shown_ = false;
  _guidance_input(*ev);
  // The reader gives its close button the keyboard focus; while a line runs over the paper
  // the continue keys still move the line on and never press a reader button.
  if (ev->kind == InputKind::key && is_continue_key(ev->scancode) && line_runs_over_document()) {
    handle_input(*ev);
    return;
  }
  // Only a key that really moves the focus ends here. If move_focus() declines, the key goes on to
  // the interface tree and then to the game.
  if (ev->kind == InputKind::key && ev->pressed && focus_scope()) {
    const auto move = focus_move_for_key(ev->scancode, (ev->modifiers & KMOD_SHIFT) != 0);
    if (move && move_focus(*move)) return;
  }
  // Several events can arrive between two frames, and an earlier one may have shown or moved a
  // control, so the layout is renewed before the tree tests positions.
  ui_tree_->layout();
  // A left press that went to the world keeps its motion and release, over controls too, so
  // that a drag across the footer goes on turning and a tap's release always arrives.
  const bool world_press = left_press_.held() && (ev->kind == InputKind::mouse_motion || ev->is_release(mouse_left));
  // The tree is called first in this test on purpose: it sees the motion and release of a world
  // press too, but its answer cannot stop them from reaching handle_input().
  if (ui_tree_->handle_event(*ev) && !world_press) return;
  if (!world_press && _touch_input(*ev)) return;
  handle_input(*ev);
}

// The game's own share of the input, after the interface had its turn. The cinematic moments
// ignore it entirely, and events that come from touch stop here.
void GameController::handle_input(const InputEvent& ev) {
  if (black_ending || final_sentence || opening_active) return;
  if (ev.from_touch) return;
  // Without the repeat test, holding Escape would open and close the menu over and over, and
  // holding a continue key would run through the lines.
  if (ev.kind == InputKind::key && ev.pressed && !ev.repeat) {
    if (ev.scancode == SDL_SCANCODE_ESCAPE) {
      escape();
      return;
    }
    if (is_continue_key(ev.scancode)) {
      confirm();
      return;
    }
    if (ev.scancode == SDL_SCANCODE_TAB) {
      const bool forward = (ev.modifiers & KMOD_SHIFT) == 0;
      // With the phone on show Tab changes its record; otherwise it steps through the props in
      // view. Shift reverses the direction.
      phone_on_show() ? cycle_phone_record(forward) : cycle_prop(forward);
      return;
    }
    if (ev.scancode == SDL_SCANCODE_L) {
      history_open_ ? close_history() : open_history();
      return;
    }
    if (ev.scancode == SDL_SCANCODE_A && !paused) {
      set_auto_advance(!auto_advance_on());
      const glm::vec2 middle(static_cast<float>(app_.width()) * 0.5f, static_cast<float>(app_.height()) * 0.5f);
      // Read after the switch, so the hint names the new state.
      hud_.click_feedback->hint(auto_advance_on() ? "自动播放：开" : "自动播放：关", middle);
      return;
    }
  }
  // The wheel turned up over the game (no document or list took it) opens the history.
  if (ev.kind == InputKind::mouse_wheel && ev.wheel.y > 0.0f && !paused) {
    open_history();
    return;
  }
  if (ev.kind == InputKind::mouse_button && ev.button == mouse_right) {
    // A press starts turning only when nothing is being read and the game is not paused. A release
    // has pressed false, so it ends the turning in every state.
    turning = ev.pressed && !document_shown() && !paused;
    return;
  }
  // A left press selects on its release unless it became a drag, which turns the view.
  if (ev.is_press(mouse_left)) {
    // Only the start is recorded here; whether this is a click or a drag is settled by the motion
    // that follows.
    left_press_.press(ev.position);
    return;
  }
  if (ev.is_release(mouse_left)) {
    // release() answers whether the press was still a click, so letting go after a drag does not
    // select what happens to lie under the pointer.
    if (left_press_.release()) select_at(ev.position);
    return;
  }
  if (ev.kind == InputKind::mouse_motion) {
    pointer_ = ev.position;
    // Called for each motion, even while the right button is turning or looking is barred, so that
    // the press knows how far it has moved and a long drag cannot end as a click.
    const glm::vec2 drag = left_press_.move(ev.position);
    // The right button has precedence, so with both buttons held one motion turns the view once,
    // not twice.
    if (turning && _can_look()) _turn_camera(ev.relative * kDragDegreesPerPixel);
    else if (left_press_.dragging() && _can_look()) _turn_camera(drag * kDragDegreesPerPixel);
    _update_hover(ev.position);
  }
}

// Closes one layer per press, the topmost first. With the history open over the menu, the first
// Escape closes the history, the second the menu. With nothing open it leaves a memory, and in
// scene S00 it opens the menu.
void GameController::escape() {
  if (black_ending || final_sentence || opening_active) return;
  if (history_open_) {
    close_history();
  } else if (paused) {
    _toggle_menu();
  } else if (document_shown()) {
    _close_document();
  } else if (story_->current_scene() != "S00") {
    _return_memory();
  } else {
    _toggle_menu();
  }
}

// One key serves several actions, and the first that applies wins: the watch or paper selected in
// S02, the next line, any other selected object, then the response button. A line over an open
// paper still moves on, since only the object branches need free hands.
void GameController::confirm() {
  if (black_ending || final_sentence || opening_active || paused) return;
  const bool free_hands = !document_shown() && !busy && !_stage_pending;
  // Tested before the dialogue, because in S02 these two objects may be used while a line is
  // showing. In the order below, the line would take the key first.
  if (story_->current_scene() == "S02" && free_hands && (pending_object == "watch" || pending_object == "paper")) {
    // The selection is emptied before _interact() runs, so a second confirm cannot use it again,
    // and the id lives in a local copy that the interaction cannot change.
    const std::string id = std::exchange(pending_object, {});
    _interact(id);
  } else if (dialogue_shown()) {
    _next_line();
  } else if (free_hands && !pending_object.empty()) {
    const std::string id = std::exchange(pending_object, {});
    _interact(id);
  } else if (hud_.response_button->visible()) {
    _choose_response();
  }
}

void GameController::select_at(glm::vec2 p) {
  if (black_ending) return;
  // A click that cannot select is answered with a hint instead of silence. A scene change is named
  // before the menu, and the menu before reading; an open notice gets the reading hint.
  if (busy || _stage_pending || paused || document_shown() || hud_.notice_panel->visible()) {
    const char* hint = (busy || _stage_pending) ? "请稍等，正在过场。" : (paused ? "先关闭菜单继续。" : "正在阅读，可按 Esc 放回。");
    hud_.click_feedback->hint(hint, p);
    return;
  }
  // A click only marks the object; confirm() is what uses it. A click on nothing yields an empty
  // id and so clears the selection.
  pending_object = _pick_object(p);
  _refresh_controls();
}

// --- looking ------------------------------------------------------------------------------------

bool GameController::_can_look() const {
  // These states bar looking outright, whatever busy says.
  if (paused || document_shown() || hud_.notice_panel->visible() || opening_active || memory_intro_sequence ||
      final_sentence || black_ending || note_read_view)
    return false;
  if (!busy) return true;
  // The one exception to busy: while a memory is being entered the player may look around,
  // provided a line is showing, the eyelids are practically open and no transition picture covers
  // the view.
  return memory_entry_active && dialogue_shown() && hud_.eyelids->closure() <= 0.001f &&
         !hud_.transition_image->visible();
}

// Takes the camera's present angles as the starting point of the look, for use after something
// other than the look has moved the camera.
void GameController::_sync_look() { sync_look(look_, camera_angles()); }

void GameController::_stop_turning() {
  turning = false;
  // Only a press that already became a drag is cancelled. One that is still a click stays held and
  // can select on its release.
  if (left_press_.dragging()) left_press_.cancel();
}

// Moves only the look's target; the camera follows in _advance_look(). When looking is barred the
// movement is dropped, not saved up for later.
void GameController::_turn_camera(glm::vec2 delta) {
  if (!_can_look()) {
    _sync_look();
    return;
  }
  // A difference means other code moved the camera since the last look step. Syncing first makes
  // the turn start from the view on screen instead of jumping back to an old target.
  if (camera_angles() != look_.applied) _sync_look();
  turn_look_target(look_, delta, look_limits_);
}

void GameController::_advance_look(double dt) {
  const bool can = _can_look();
  // While looking is barred this runs each frame, so the look follows a staged camera and carries
  // on from there without a jump once it is allowed again.
  if (!can || camera_angles() != look_.applied) _sync_look();
  if (!can || dt <= 0.0) return;
  // Scaled by the frame time, so a held key turns at the same speed at any frame rate.
  const float step = kArrowDegreesPerSecond * static_cast<float>(dt);
  // The arrow keys, a pad's d-pad and its left stick turn the view alike.
  const bool left = key_left_ || pad_look_.x < 0 || stick_look_.x < 0;
  const bool right = key_right_ || pad_look_.x > 0 || stick_look_.x > 0;
  const bool up = key_up_ || pad_look_.y < 0 || stick_look_.y < 0;
  const bool down = key_down_ || pad_look_.y > 0 || stick_look_.y > 0;
  // Opposite directions cancel: left and right together give step - step = 0. A key and a stick
  // held the same way count once, since they were joined into one flag above.
  const glm::vec2 keys((right ? step : 0.0f) - (left ? step : 0.0f), (down ? step : 0.0f) - (up ? step : 0.0f));
  const glm::vec2 before = camera_angles();
  const glm::vec2 after = advance_look(look_, before, static_cast<float>(dt), keys, look_limits_);
  set_camera_angles(after);
  // Read back from the camera instead of copied from after, because later checks compare exactly.
  // Any rounding in the camera would otherwise look like a move by other code and force a sync.
  look_.applied = camera_angles();
  // The view moved under a pointer that may be at rest, so no mouse event would refresh the hover.
  if (after != before) _update_hover(pointer_);
}

// --- picking ------------------------------------------------------------------------------------

std::string GameController::_pick_object(glm::vec2 p) {
  // Returns an empty id when the point is outside the world display, outside the opening of the
  // eyes, or when the ray meets no collider.
  const Rect2 display = hud_.world_display->global_rect();
  if (!display.has_point(p)) return {};
  const Rect2 eye = hud_.eye_view->global_rect();
  if (!hud_.eye_view->contains_world_point(p - eye.position, eye.size)) return {};
  // Converts from window to world picture through a fraction of the display. On a display 1280
  // wide at x = 100, the point x = 420 gives 320 / 1280 = 0.25; in a world picture 640 wide that
  // is pixel 160.
  const glm::vec2 rel = (p - display.position) / display.size;
  const glm::vec2 pixel = rel * glm::vec2(pixel_world_->size());
  // The ray is built from a pixel of the world picture, so the camera has to be working with that
  // picture's size and not the window's.
  camera_->viewport_size = glm::vec2(pixel_world_->size());
  const glm::vec3 origin = camera_->project_ray_origin(pixel);
  const glm::vec3 dir = camera_->project_ray_normal(pixel);
  auto hit = cast_ray(*world_, origin, dir, static_cast<float>(kPickRayLength));
  if (!hit || !hit->collider) return {};
  return hit->collider->meta("item_id").as_string();
}

void GameController::_update_hover(glm::vec2 p) {
  // Clears both the id and its text, so no name from before lingers over a paper, the menu or a
  // scene change.
  if (busy || paused || document_shown()) {
    hover_text_.clear();
    hovered_object.clear();
    return;
  }
  hovered_object = _pick_object(p);
  hover_text_ = hover_text_for(hovered_object);
}

// An id without a name gives an empty text, not a bare suffix. The watch has a fallback name of
// its own for when the data names none.
std::string GameController::hover_text_for(const std::string& id) const {
  std::string name(data_->object_name(id));
  if (name.empty() && id == "watch") name = "自己的旧表";
  return name.empty() ? std::string() : name + "　·　查看";
}

// Lists each prop once with a screen point where a click would pick it, ordered from the middle of
// the display for stepping by key.
std::vector<PropInView> GameController::props_in_view() {
  std::vector<PropInView> found;
  const Rect2 display = hud_.world_display->global_rect();
  const glm::vec2 view(pixel_world_->size());
  camera_->viewport_size = view;
  for (CollisionShape3D* shape : collect_shapes(*world_)) {
    const CollisionObject3D* body = shape->body();
    const std::string id = body ? body->meta("item_id").as_string() : std::string();
    // Only ids already found are skipped. If a prop has several shapes and the first one's centre
    // is hidden, the next shape still gets its chance.
    if (id.empty() || std::any_of(found.begin(), found.end(), [&](const PropInView& p) { return p.id == id; })) continue;
    const glm::vec3 centre(shape->global_transform() * glm::vec4(shape->shape.local_aabb().center(), 1.0f));
    // A point behind the camera has no meaningful place on the screen, so it must go before the
    // projection.
    if (camera_->is_position_behind(centre)) continue;
    // The reverse of the mapping in _pick_object(): world picture pixel to fraction, fraction to
    // display, display to window.
    const glm::vec2 point = display.position + camera_->unproject_position(centre) / view * display.size;
    // In view means a click there picks it: inside the eyes, not behind something else.
    if (_pick_object(point) == id) found.push_back({id, point});
  }
  return order_from_centre(std::move(found), display.center());
}

// The keyboard's counterpart of a click: it marks a prop, and confirm() uses it. The list is built
// anew at each step because the view may have turned since the last one.
void GameController::cycle_prop(bool forward) {
  if (busy || _stage_pending || paused || document_shown() || hud_.notice_panel->visible() || story_->ended()) return;
  const std::string id = step_prop(props_in_view(), pending_object, forward);
  if (id.empty()) return;
  pending_object = id;
  // The hover is set as well, so the prop's name shows though the pointer is elsewhere.
  hovered_object = id;
  hover_text_ = hover_text_for(id);
  _refresh_controls();
}

// An empty active_document with the reader open is the phone's home page.
bool GameController::phone_on_show() const {
  return document_shown() && (active_document.empty() || active_document == "chat" || active_document == "call");
}

void GameController::cycle_phone_record(bool forward) {
  if (paused || busy || dialogue_shown()) return;
  // Two records: either direction goes to the other one; from the home page, the first.
  const char* next = active_document == "chat" ? "call" : active_document == "call" ? "chat" : (forward ? "chat" : "call");
  _switch_document(next);
}

// Says nothing about a line being shown; _interact() decides that by scene and object.
bool GameController::accepts_props() const { return !busy && !_stage_pending && !paused && !story_->ended(); }

void GameController::_interact(const std::string& id) {
  if (!accepts_props()) return;
  const std::string scene(story_->current_scene());
  // In S00 a shown line does not block an object. In the other scenes it does, except for the
  // watch and the paper in S02.
  if (scene != "S00" && dialogue_shown() && !(scene == "S02" && (id == "watch" || id == "paper"))) return;
  // This paper is shown directly and never reaches select_object(), so the story is not asked for
  // an effect.
  if (scene == "S02" && id == "paper") {
    _show_memory_record();
    return;
  }
  // The watch leads away in the middle of a conversation. The lines, the position in them and the
  // camera are put on memory_cursor before the effect runs, since the effect may replace them all.
  if (scene == "S02" && id == "watch") {
    LineCursor c;
    c.lines = lines;
    c.line_index = line_index;
    c.dialogue_shown = dialogue_shown();
    c.camera_transform = camera_->global_transform();
    c.camera_fov = camera_->fov_degrees;
    c.line_done = line_done;
    memory_cursor.push_back(std::move(c));
  }
  _handle_effect(story_->select_object(id));
}

void GameController::_handle_effect(const Effect& effect) {
  switch (effect.kind) {
    case EffectKind::memory:
      // The angles are kept only when one memory is on the stack. With two the size is 2, and the
      // view saved at the first entry stays. This has to precede _enter_memory(), which may move
      // the camera.
      if (story_->memory_stack().size() == 1) last_camera = camera_angles();
      _enter_memory(effect);
      break;
    case EffectKind::document: _show_document(effect); break;
    case EffectKind::phone: _show_phone(); break;
    case EffectKind::advance: _play_advancement(effect); break;
    case EffectKind::ending: _play_ending(effect); break;
    case EffectKind::feedback:
      _show_lines(Lines{Line{"唐若衡（心声）", effect.text}}, [this] { _after_speech(); });
      break;
    default: break;
  }
  // Done after every kind of effect, since the lines, papers and scenes it brings change which
  // controls apply.
  _refresh_controls();
}

// --- frame --------------------------------------------------------------------------------------

void GameController::update(double dt) {
  time_ += dt;
  // The window's size goes in first, because the placing done later in the frame depends on it.
  ui_tree_->set_size({static_cast<float>(app_.width()), static_cast<float>(app_.height())});
  _fit_view_to_window();
  audio_->update(dt);
  voice_->update();
  soundscape_->update(dt);
  // Tweens and waiting sequences advance before frame_work(), so it works with this frame's state
  // and not the last one's.
  tweens_.step(dt);
  tasks_.step(dt);
  frame_work(dt);
  settings_tick(dt);
  // Comes after frame_work(), which has by then settled visibility and placed the bubble and the
  // captions the guidance looks at.
  _guidance_frame(dt);
  _touch_frame();
  // Has to follow the code that writes the hints: it takes the text it finds as the game's own and
  // replaces it with the gamepad wording.
  apply_device_wording();
  _update_pointer_look(dt);
  world_root_->process_tree(dt);
  ui_root_->process_tree(dt);
  // A second pass over the tree, so that the focus frame is placed on final rectangles and the
  // picture is recorded from them.
  ui_tree_->layout();
  place_focus_frame();
  // Kept to the end, so no step of this frame meets a control that has already been destroyed.
  ui_root_->flush_deletions();
}

void GameController::update_reading_and_menu_state() {
  const bool reading = document_shown();
  hud_.document_backdrop->set_visible(reading);
  const bool show_hud = !reading && !paused && !black_ending;
  for (Control* c : hud_.hud_group) c->set_visible(show_hud);
  // The history covers the menu, so the menu's backdrop steps aside while it is open.
  hud_.menu_backdrop->set_visible(paused && !history_open_);
  if (paused) hud_.response_button->hide();
  if (reading || paused) {
    topic_text_.clear();
    hover_text_.clear();
    // Decides what the close button promises: to move the line on, or to put the paper back. The
    // photo in step P02 keeps the put-back wording even with a line showing.
    const bool line_over_paper =
        !lines.empty() && dialogue_shown() && !(active_document == "photo" && story_->current_step_id() == "P02");
    document_panel_->set_close_text(line_over_paper ? "继续  空格 / Esc" : "放回  Esc");
  }
}

// Both idle_blink_tick() and quiet_seconds() ask this. If they used different conditions, the loop
// could wake for a blink that is not being counted, or sleep past one that is.
bool GameController::blink_counting() const {
  return !(busy || _stage_pending || paused || black_ending || document_shown() || dialogue_shown() ||
           (guidance_ && guidance_->presenting()));
}

void GameController::idle_blink_tick(double dt) {
  if (!blink_counting()) return;
  // The wait is frozen, not restarted, by interruptions: with 5 seconds left when a line opens, 5
  // seconds are left when it closes.
  blink_wait -= dt;
  if (blink_wait > 0.0) return;
  new_blink_wait();
  hud_.eyelids->blink(tweens_);
}

void GameController::follow_voice_with_mouth() {
  if (paused || document_shown() || black_ending) {
    mouth_->close();
    return;
  }
  const std::string& id = voice_->active_id();
  // Starts the mouth once per voice line; while it is already animating this id the record is not
  // read again.
  if (voice_->is_playing() && !id.empty() && !mouth_->animating(id)) {
    const nlohmann::json* record = voice_->record(id);
    // Gives an empty string for a missing record, a missing key or a value that is not text, so an
    // incomplete record causes no exception.
    const auto text = [record](const char* key) {
      return record && record->contains(key) && (*record)[key].is_string() ? (*record)[key].get<std::string>()
                                                                           : std::string();
    };
    const std::string speaker = text("speaker");
    std::string actor = text("actor");
    // Without an actor the name is the speaker up to the full-width bracket: 唐若衡（心声） gives 唐若衡.
    // With no bracket, find() returns npos and the whole name is kept.
    if (actor.empty()) actor = speaker.substr(0, speaker.find("（"));
    auto it = world_->actors.find(actor);
    if (text("mode") == "spoken" && speaker.find("画外") == std::string::npos && it != world_->actors.end())
      mouth_->start(it->second, id);
  }
  // Driven by the playback position and not by dt, so the mouth cannot drift from the sound.
  mouth_->update(voice_->playback_position(), voice_->is_playing());
}

// The look advances in every state. After that each staged sequence does its own small job and
// returns, so the ordinary interface work below runs only in normal play.
void GameController::frame_work(double dt) {
  _advance_look(dt);
  if (memory_intro_sequence && !black_ending) {
    if (memory_intro_active) {
      const double t = voice_->playback_position();
      // The text follows the voice's position, not a timer, so it stays in step with what is
      // heard.
      hud_.memory_caption->visible_characters = revealed_characters(memory_intro_cues, t);
    }
    return;
  }
  if (opening_active) {
    if (opening_phase == "speech")
      hud_.opening_label->visible_characters = revealed_characters(opening_cues, voice_->playback_position());
    return;
  }
  if (black_ending) {
    // The title is revealed only by its own voice line; another line still playing must not move
    // it.
    if (final_sentence && voice_->active_id() == FINAL_VOICE_ID)
      hud_.ending_label->visible_characters = characters_at_times(title_times, voice_->playback_position());
    return;
  }
  if (final_sentence) return;
  // A menu request made while the eyes were shut waits until they open. It is served before the
  // visibility update, so the menu and its backdrop appear in the same frame.
  if (menu_request_held_ && !eyes_shut_for_transition()) _toggle_menu();
  update_reading_and_menu_state();
  if (save_status_time > 0.0) save_status_time = std::max(0.0, save_status_time - dt);
  hud_.save_status->set_text(save_status_time > 0.0 ? "进度已自动保存" : "");
  follow_voice_with_mouth();
  idle_blink_tick(dt);
  _update_caption();
  _place_continue();
  auto_advance_tick(dt);
  _place_auxiliary_text();
  _place_inner_caption();
  _layout_notice();
  _place_bubble();
}

void GameController::draw() {
  renderer3d_->render(*pixel_world_);
  const ViewTexture tex = renderer3d_->view_texture(*pixel_world_);
  // Without a texture the display keeps the one it had.
  if (tex.id) hud_.world_display->set_texture_id(tex.id, {tex.width, tex.height}, false);
  hud_.world_display->flip_v = true;  // GL rows run bottom-up
  canvas_list_.clear();  // kept between frames, so its buffers are not allocated again
  ui_tree_->record(canvas_list_);
  const CanvasTarget target{app_.drawable_width(), app_.drawable_height(), static_cast<float>(app_.width()),
                            static_cast<float>(app_.height()), time_};
  // The same world picture under the same interface is the picture on show: it stays there,
  // and the loop sleeps while nothing moves.
  const std::optional<std::uint64_t> picture = canvas_signature(canvas_list_, target);
  // All conditions must hold. The first test matters because two empty optionals compare equal,
  // which would keep a picture that has no signature.
  if (picture && picture == shown_picture_ && renderer3d_->stats().picture_kept && app_.may_keep_picture()) {
    app_.keep_picture(quiet_seconds());
    // Reported on both paths, so a sequence waiting for a drawn frame also goes on when the
    // picture is merely kept.
    tasks_.notify_frame_drawn();
    return;
  }
  // Rendering the world may leave another framebuffer bound, so the window's own is bound before
  // clearing.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The viewport is in physical pixels, while the interface is laid out in window units; on a
  // high-density display the two differ.
  glViewport(0, 0, app_.drawable_width(), app_.drawable_height());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  canvas_renderer_->draw(canvas_list_, target);
  // An empty signature is stored too, so the next frame cannot match an older picture.
  shown_picture_ = picture;
  tasks_.notify_frame_drawn();
}

double GameController::quiet_seconds() const {
  // Something moves by itself: frames go on at the display's pace (drawn only when they
  // differ). Sounds that end raise events, so while one plays the frames go on too.
  const bool looking = key_left_ || key_right_ || key_up_ || key_down_ || look_.velocity != glm::vec2(0.0f) ||
                       look_.target != look_.applied;
  // The guidance has a voice of its own, apart from the dialogue's, so both are asked.
  const bool speaking = voice_->is_playing() || (guidance_ && guidance_->voice() && guidance_->voice()->playing());
  const bool sounding = soundscape_->fading() || soundscape_->one_shot_playing() || soundscape_->ringback_playing();
  const bool marking = hud_.click_feedback->pulse_life() > 0.0 || hud_.click_feedback->tip_life() > 0.0;
  // Zero means no sleep at all.
  if (looking || speaking || sounding || marking || hud_.inner_caption->typing() || tweens_.animating()) return 0.0;
  // Else until the next timer of the game's own: the guidance steps every tenth of a second,
  // a waiting sequence resumes, the idle blink comes, the save notice goes.
  double quiet = std::min(kQuietCheckSeconds, tasks_.quiet_seconds());
  // The nearest timer wins: with a step of 0.1 and 0.04 seconds left to the blink, the loop sleeps
  // at most 0.04.
  if (blink_counting()) quiet = std::min(quiet, blink_wait);
  if (save_status_time > 0.0) quiet = std::min(quiet, save_status_time);
  // A timer that is already overdue must not give a negative sleep.
  return std::max(0.0, quiet);
}

}  // namespace yt::game
