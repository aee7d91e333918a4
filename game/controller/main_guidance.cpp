// The guidance's view of the controller: what it reads of the game, where things are on the
// screen, the figures it may let speak, and the inner caption it types its thoughts into.
#include <nlohmann/json.hpp>

#include "engine/audio/audio_engine.h"
#include "engine/platform/app.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/offscreen_view.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "engine/ui/ui_tree.h"
#include "game/audio/dialogue_voice.h"
#include "game/audio/speaking_mouth.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/placement/layout_rects.h"
#include "game/hud/widgets.h"
#include "game/touch/mobile_controls.h"
#include "game/world/world.h"

namespace yt::game {

// Answers the guidance's questions about the game by reading the controller's live state, and
// carries its thoughts back into the inner caption. The game's state goes out as a copied snapshot
// and the screen as a set of rectangles, while figures, audio and mouth frames go out as plain
// pointers that the controller still owns. It holds a reference to the controller and so must not
// outlive it. Questions about where actors are go through one projection cache, prepared before
// use.
class ControllerGuidanceHost : public GuidanceHost {
 public:
  explicit ControllerGuidanceHost(GameController& g) : g_(g) {}

  // Builds a full copy each time, so the guidance can compare it with an earlier one without that
  // one changing underneath.
  GuidanceView guidance_view() override {
    GuidanceView v;
    v.opening = g_.opening_active;
    v.final_sentence = g_.final_sentence;
    v.black_ending = g_.black_ending;
    v.busy = g_.busy;
    v.stage_pending = g_._stage_pending;
    v.paused = g_.paused;
    v.menu_visible = g_.hud_.menu->visible();
    v.memory_entry = g_.memory_entry_active;
    v.transition_image = g_.hud_.transition_image->visible();
    v.story_ended = g_.story_->ended();
    v.voice_playing = g_.voice_->is_playing();
    v.bubble_shown = g_.line_on_show();
    const Label* speech = g_.hud_.speech_label;
    // Revealing means a count from 0 up to just below the total, for example 12 of 30. A negative
    // count does not count as revealing.
    v.line_revealing = v.bubble_shown && speech->visible_characters >= 0 &&
                       speech->visible_characters < speech->total_character_count();
    // Stricter than _can_look(), which lets a closure of up to 0.001 pass as open.
    v.eyelids_open = g_.hud_.eyelids->closure() <= 0.0f;
    v.scene = std::string(g_.story_->current_scene());
    v.step = std::string(g_.story_->current_step_id());
    // A thought counts as inner either by its speaker's name or because a stage thought is set.
    v.bubble_inner = guidance::is_inner_speaker(g_.bubble_speaker) || !g_.stage_thought.empty();
    v.bubble_speaker = g_.bubble_speaker;
    v.last_bubble_speaker = g_.bubble_speaker;
    v.response_shown = g_.hud_.response_button->visible();
    v.continue_visible = g_.hud_.continue_button->visible();
    v.reader_open = g_.reader_open_;
    v.phone_shown = g_.reader_open_ && g_.document_panel_->phone_layout();
    v.active_document = g_.active_document;
    v.selected_object = g_.pending_object;
    v.staging_step = g_.staging_step;
    v.line_index = g_.line_index;
    v.line_version = g_._line_version;
    for (const Line& line : g_.lines) {
      v.lines += line.speaker;
      // Control characters part the speaker from the text and one line from the next. Without them
      // speaker A with text BC and speaker AB with text C would give the same string.
      v.lines += '\x1f';
      v.lines += line.text;
      v.lines += '\x1e';
    }
    v.checkpoint = g_.story_->make_checkpoint().dump();
    v.conversation_pair = g_.conversation_pair;
    v.zheng_arrived = g_.story_->flags().zheng_arrived;
    const auto& steps = g_.data_->steps;
    const std::size_t index = g_.story_->step_index();
    // The lines heard before the current step are those after the previous one: index 3 reads
    // steps[2].after. Index 0 has no previous step and an index beyond the size has no valid one,
    // so both use the opening. An index equal to the size still reads the last step.
    const Lines& history = index == 0 || index > steps.size() ? g_.data_->opening : steps[index - 1].after;
    for (const Line& line : history) v.study_history_speakers.push_back(line.speaker);
    return v;
  }

  // Collects, in screen coordinates, what is on show at this moment. Things not showing are left
  // out, so no space is kept for them.
  GuidanceScreen guidance_screen() override {
    GuidanceScreen s;
    s.size = g_.ui_tree_->size();
    ActorProjection& projection = prepared();
    for (const auto& [name, figure] : g_.world_->actors) {
      (void)figure;
      // One figure can give several bands, and all of them go into a single list without names.
      for (const Rect2& band : projection.actor_rects(name)) s.figure_bands.push_back(band);
    }
    for (const auto& [id, rect] : projection.interactive_rects()) s.interactive.push_back(rect);
    const Hud& hud = g_.hud_;
    for (Control* c : {static_cast<Control*>(hud.title_plate), static_cast<Control*>(hud.menu_button),
                       static_cast<Control*>(hud.return_button), static_cast<Control*>(hud.continue_button),
                       static_cast<Control*>(hud.response_button), static_cast<Control*>(hud.controls_hint)})
      if (c && c->is_visible_in_tree()) s.controls.push_back(c->global_rect());
    // On a touch screen the overlay's back button stands for the return button.
    if (MobileControls* touch = g_.touch_controls())
      if (Control* back = touch->back_button(); back && back->is_visible_in_tree()) s.controls.push_back(back->global_rect());
    // A bubble faded to an opacity of 0.1 or less is treated as gone, even though the panel is
    // still visible.
    if (hud.dialogue_panel->visible() && hud.dialogue_panel->modulate.a > 0.1f) {
      const Rect2 bubble = hud.dialogue_panel->global_rect();
      s.story_bubble = bubble;
      if (hud.dialogue_panel->pointer_visible) {
        // The pointer is stored relative to the bubble's corner, so the corner is added to get a
        // screen position.
        const glm::vec2 tip = bubble.position + hud.dialogue_panel->pointer;
        s.story_tail = std::make_pair(tail_start(bubble, tip), tip);
      }
    }
    if (g_.reader_open_) s.reader = g_.document_panel_->global_rect();
    if (hud.inner_caption->showing()) s.inner_caption = hud.inner_caption->global_rect();
    return s;
  }

  bool actor_present(const std::string& actor) override { return g_.world_->actors.count(actor) != 0; }

  // True only if the actor is in the world, one of its two pictures is showing, and that picture
  // has mouth frames.
  bool actor_can_speak(const std::string& actor) override {
    auto it = g_.world_->actors.find(actor);
    if (it == g_.world_->actors.end() || !it->second) return false;
    Sprite3D* image = nullptr;
    // The seated picture is tried first, and a hidden one is passed over, so the frames are
    // checked for the picture the player sees.
    for (const char* name : {"SeatedVisual", "CharacterVisual"}) {
      auto* s = dynamic_cast<Sprite3D*>(it->second->find_child(name));
      if (s && s->is_visible_in_tree()) {
        image = s;
        break;
      }
    }
    if (!image) return false;
    // A picture may name another source for its mouth frames; without that entry its own texture
    // path is used.
    const std::string path = image->meta("mouth_source_path").as_string(image->texture);
    return g_.mouth_->has_frames(path);
  }

  std::optional<Rect2> actor_speech_rect(const std::string& actor) override {
    const Rect2 r = prepared().speech_rect(actor);
    // A rectangle without area means there is nowhere to speak from, and the caller gets no value
    // instead of an empty rectangle.
    if (!r.has_area()) return std::nullopt;
    return r;
  }

  std::vector<Rect2> actor_bands(const std::string& actor) override { return prepared().actor_rects(actor); }

  bool inside_eye_view(glm::vec2 p) override {
    const Rect2 eye = g_.hud_.eye_view->global_rect();
    // The rectangle alone is not enough, because the eyes' opening is a shape within it, tested in
    // the view's own coordinates.
    return eye.has_point(p) && g_.hud_.eye_view->contains_world_point(p - eye.position, eye.size);
  }

  // Null when the actor is not in the world.
  Node3D* actor_figure(const std::string& actor) override {
    auto it = g_.world_->actors.find(actor);
    return it == g_.world_->actors.end() ? nullptr : it->second;
  }

  Control& interface_root() override { return *g_.hud_.root; }

  bool type_thought(const std::string& text, const std::string& key) override {
    // The tag names the guidance as the writer; clear_thought() passes the same one, so the two
    // must stay alike.
    return g_.hud_.inner_caption->type_text(text, "guide", key);
  }

  void clear_thought() override { g_.hud_.inner_caption->clear("guide"); }

  AudioEngine* audio() override { return g_.audio_.get(); }
  const SpeakingMouth* mouth_frames() override { return g_.mouth_.get(); }

 private:
  // The screen-space queries of this frame and camera, shared with the bubble placement.
  ActorProjection& prepared() {
    // Must come before the projection is handed out, or the rectangles could belong to an earlier
    // frame or camera.
    g_._prepare_projection_cache();
    return g_.bubble_placer_.projection();
  }

  GameController& g_;
};

// A line waits in the bubble, or (an inner-voice line, a thought) in the inner caption in its
// place.
bool GameController::line_on_show() const {
  return dialogue_shown() || (!lines.empty() && hud_.inner_caption->showing() && hud_.inner_caption->formal());
}

void GameController::_setup_guidance() {
  // The host is made first because the guidance is built on a reference to it.
  guidance_host_ = std::make_unique<ControllerGuidanceHost>(*this);
  guidance_ = std::make_unique<PlayerGuidance>(*guidance_host_);
  guidance_->setup(roots_);
  // A spoken line takes precedence over the guidance, so it withdraws as soon as one starts.
  connections_.push_back(
      voice_->line_started.connect([this](const std::string&, const std::string&) { guidance_->dismiss(); }));
  // After a resize the places chosen for the old window no longer fit.
  connections_.push_back(app_.resized.connect([this](int, int) { guidance_->dismiss(); }));
}

void GameController::_guidance_input(const InputEvent& event) {
  // Events may arrive before the guidance is set up, hence the test.
  if (guidance_) guidance_->input(event);
}

// The guidance's tip reaches the screen through the footer's context line while no object is
// selected; the hint line gives way to it. While a paper is read the footer is put away, so
// the reading tip shows itself where it was placed, clear of the paper.
void GameController::_guidance_frame(double dt) {
  if (!guidance_) return;
  // Runs first, since the lines below read the tip's text and visibility that it has just settled.
  guidance_->frame(dt);
  Label* tip = guidance_->tip();
  const bool through_footer = hud_.footer_stack->visible();
  // The tip is made transparent, not hidden: the text then does not appear twice, and its
  // visible() still tells below whether there is a tip to show.
  tip->modulate.a = through_footer ? 0.0f : 1.0f;
  if (guidance_->operation_active()) hud_.controls_hint->hide();
  // The footer line is borrowed only when nothing else needs it: a selected object, the inner
  // caption or a notice each keep the tip out.
  if (through_footer && tip->visible() && pending_object.empty() && !hud_.inner_caption->visible() &&
      !hud_.notice_panel->visible()) {
    // The text is set only when it differs from what the line already shows.
    if (hud_.footer_context->text() != tip->text()) hud_.footer_context->set_text(tip->text());
    hud_.footer_context->show();
  }
}

}  // namespace yt::game
