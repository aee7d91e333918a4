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
#include "game/hud/widgets.h"
#include "game/touch/mobile_controls.h"
#include "game/world/world.h"

namespace yt::game {

// Projection of world points and boxes into window pixels, through the camera and the
// stretched world display. Used until the shared screen-space queries take over.
class ScreenProjector {
 public:
  explicit ScreenProjector(GameController& g) : g_(g) {
    view_ = glm::vec2(g.pixel_world_->size());
    g.camera_->viewport_size = view_;
    display_ = g.hud_.world_display->global_rect();
    if (!display_.has_area()) display_ = Rect2(glm::vec2(0.0f), g.ui_tree_->size());
  }
  // The window rectangle around the points in front of the camera; empty when none is.
  std::optional<Rect2> bounds(const std::vector<glm::vec3>& points) const {
    glm::vec2 lo(1e9f), hi(-1e9f);
    bool any = false;
    for (const glm::vec3& p : points) {
      if (g_.camera_->is_position_behind(p)) continue;
      const glm::vec2 px = g_.camera_->unproject_position(p) / view_ * display_.size + display_.position;
      lo = glm::min(lo, px);
      hi = glm::max(hi, px);
      any = true;
    }
    if (!any || hi.x <= lo.x || hi.y <= lo.y) return std::nullopt;
    return Rect2(lo, hi - lo);
  }
  std::optional<Rect2> box(const glm::mat4& transform, const Aabb& b) const {
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 local(i & 4 ? b.end().x : b.position.x, i & 2 ? b.end().y : b.position.y,
                            i & 1 ? b.end().z : b.position.z);
      corners.push_back(glm::vec3(transform * glm::vec4(local, 1.0f)));
    }
    return bounds(corners);
  }

 private:
  GameController& g_;
  glm::vec2 view_;
  Rect2 display_;
};

class ControllerGuidanceHost : public GuidanceHost {
 public:
  explicit ControllerGuidanceHost(GameController& g) : g_(g) {}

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
    v.line_revealing = v.bubble_shown && speech->visible_characters >= 0 &&
                       speech->visible_characters < speech->total_character_count();
    v.eyelids_open = g_.hud_.eyelids->closure() <= 0.0f;
    v.scene = std::string(g_.story_->current_scene());
    v.step = std::string(g_.story_->current_step_id());
    v.bubble_inner = guidance::is_inner_speaker(g_.bubble_speaker) || !g_.stage_thought.empty();
    v.bubble_speaker = g_.bubble_speaker;
    v.last_bubble_speaker = g_.bubble_speaker;
    v.response_shown = g_.hud_.response_button->visible();
    v.continue_visible = g_.hud_.continue_button->visible();
    v.reader_open = g_.reader_open_;
    v.phone_shown = g_.reader_open_ && g_.reader_->phone_layout();
    v.active_document = g_.active_document;
    v.selected_object = g_.pending_object;
    v.staging_step = g_.staging_step;
    v.line_index = g_.line_index;
    for (const Line& line : g_.lines) {
      v.lines += line.speaker;
      v.lines += '\x1f';
      v.lines += line.text;
      v.lines += '\x1e';
    }
    v.checkpoint = g_.story_->make_checkpoint().dump();
    v.conversation_pair = g_.conversation_pair;
    v.zheng_arrived = g_.story_->flags().zheng_arrived;
    const auto& steps = g_.data_->steps;
    const std::size_t index = g_.story_->step_index();
    const Lines& history = index == 0 || index > steps.size() ? g_.data_->opening : steps[index - 1].after;
    for (const Line& line : history) v.study_history_speakers.push_back(line.speaker);
    return v;
  }

  GuidanceScreen guidance_screen() override {
    GuidanceScreen s;
    s.size = g_.ui_tree_->size();
    const ScreenProjector project(g_);
    for (const auto& [name, figure] : g_.world_->actors) {
      (void)figure;
      for (const Rect2& band : bands(project, name)) s.figure_bands.push_back(band);
    }
    for (const auto& [id, prop] : g_.world_->props) {
      if (!prop || !prop->is_visible_in_tree()) continue;
      std::optional<Rect2> rect;
      prop->visit([&](Node& n) {
        auto* geometry = dynamic_cast<GeometryInstance3D*>(&n);
        if (!geometry || !geometry->is_visible_in_tree()) return;
        if (auto r = project.box(geometry->global_transform(), geometry->local_aabb())) rect = rect ? rect->merge(*r) : *r;
      });
      if (rect) s.interactive.push_back(rect->grow(12.0f));
    }
    const Hud& hud = g_.hud_;
    for (Control* c : {static_cast<Control*>(hud.title_plate), static_cast<Control*>(hud.menu_button),
                       static_cast<Control*>(hud.return_button), static_cast<Control*>(hud.continue_button),
                       static_cast<Control*>(hud.response_button), static_cast<Control*>(hud.controls_hint)})
      if (c && c->is_visible_in_tree()) s.controls.push_back(c->global_rect());
    if (hud.dialogue_panel->visible() && hud.dialogue_panel->modulate.a > 0.1f) {
      const Rect2 bubble = hud.dialogue_panel->global_rect();
      s.story_bubble = bubble;
      if (hud.dialogue_panel->pointer_visible) {
        const glm::vec2 tip = bubble.position + hud.dialogue_panel->pointer;
        s.story_tail = std::make_pair(guidance::tail_start(bubble, tip), tip);
      }
    }
    if (g_.reader_open_) s.reader = g_.reader_->global_rect();
    if (hud.inner_caption->showing()) s.inner_caption = hud.inner_caption->global_rect();
    return s;
  }

  bool actor_present(const std::string& actor) override { return g_.world_->actors.count(actor) != 0; }

  bool actor_can_speak(const std::string& actor) override {
    auto it = g_.world_->actors.find(actor);
    if (it == g_.world_->actors.end() || !it->second) return false;
    Sprite3D* image = nullptr;
    for (const char* name : {"SeatedVisual", "CharacterVisual"}) {
      auto* s = dynamic_cast<Sprite3D*>(it->second->find_child(name));
      if (s && s->is_visible_in_tree()) {
        image = s;
        break;
      }
    }
    if (!image) return false;
    const std::string path = image->meta("mouth_source_path").as_string(image->texture);
    return g_.mouth_->has_frames(path);
  }

  std::optional<Rect2> actor_speech_rect(const std::string& actor) override {
    return ScreenProjector(g_).bounds(g_.world_->speech_bounds(actor, false));
  }

  std::vector<Rect2> actor_bands(const std::string& actor) override { return bands(ScreenProjector(g_), actor); }

  bool inside_eye_view(glm::vec2 p) override {
    const Rect2 eye = g_.hud_.eye_view->global_rect();
    return eye.has_point(p) && g_.hud_.eye_view->contains_world_point(p - eye.position, eye.size);
  }

  Node3D* actor_figure(const std::string& actor) override {
    auto it = g_.world_->actors.find(actor);
    return it == g_.world_->actors.end() ? nullptr : it->second;
  }

  Control& interface_root() override { return *g_.hud_.root; }

  bool type_thought(const std::string& text, const std::string& key) override {
    return g_.hud_.inner_caption->type_text(text, "guide", key);
  }

  void clear_thought() override { g_.hud_.inner_caption->clear("guide"); }

  AudioEngine* audio() override { return g_.audio_.get(); }
  const SpeakingMouth* mouth_frames() override { return g_.mouth_.get(); }

 private:
  // The figure's body as the guidance sees it: its projected whole figure.
  std::vector<Rect2> bands(const ScreenProjector& project, const std::string& actor) {
    auto r = project.bounds(g_.world_->speech_bounds(actor, true));
    if (!r) return {};
    return {*r};
  }

  GameController& g_;
};

// A line waits in the bubble, or (an inner-voice line, a thought) in the inner caption in its
// place.
bool GameController::line_on_show() const {
  return dialogue_shown() || (!lines.empty() && hud_.inner_caption->showing() && hud_.inner_caption->formal());
}

void GameController::_setup_guidance() {
  guidance_host_ = std::make_unique<ControllerGuidanceHost>(*this);
  guidance_ = std::make_unique<PlayerGuidance>(*guidance_host_);
  guidance_->setup(roots_);
  connections_.push_back(voice_->line_started.connect([this](const std::string&) { guidance_->dismiss(); }));
  connections_.push_back(app_.resized.connect([this](int, int) { guidance_->dismiss(); }));
}

void GameController::_guidance_input(const InputEvent& event) {
  if (guidance_) guidance_->input(event);
}

// The guidance's tip reaches the screen through the footer's context line while no object is
// selected; the hint line gives way to it.
void GameController::_guidance_frame(double dt) {
  if (!guidance_) return;
  guidance_->frame(dt);
  Label* tip = guidance_->tip();
  tip->modulate.a = 0.0f;
  if (guidance_->operation_active()) hud_.controls_hint->hide();
  if (tip->visible() && pending_object.empty() && !hud_.inner_caption->showing() && !hud_.notice_panel->visible()) {
    hud_.footer_context->set_text(tip->text());
    hud_.footer_context->show();
  }
}

}  // namespace yt::game
