// Voice captions in the bubble and where the bubble sits beside its speaker.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/camera3d.h"
#include "engine/scene/offscreen_view.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_tree.h"
#include "game/audio/dialogue_caption.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "game/world/world.h"

namespace yt::game {

std::vector<RevealCue> GameController::quote_cues(const std::string& voice_id) const {
  std::vector<RevealCue> out;
  if (voice_id.empty() || !caption_sources_.contains(voice_id)) return out;
  for (const CaptionCue& c : DialogueCaption::cues_from_json(caption_sources_[voice_id]))
    out.push_back({c.text, c.start, c.reveal_end});
  return out;
}

void GameController::reset_visual_flags() {
  visual_flags.clear();
  for (auto name : StoryFlags::kNames) visual_flags[std::string(name)] = story_->flags().get(name);
}

void GameController::_caption_started(const std::string& voice_id) {
  caption_id.clear();
  caption_finished = false;
  if (!caption_sources_.contains(voice_id)) return;
  const auto& entry = caption_sources_[voice_id];
  if (!entry.is_object() || entry.value("source_text", "") != full_line_text) return;
  caption_->configure(DialogueCaption::cues_from_json(entry));
  caption_id = voice_id;
  _update_caption();
}

void GameController::_update_caption() {
  if (caption_id.empty()) {
    caption_visible = true;
    return;
  }
  const auto& entry = caption_sources_[caption_id];
  const double duration = entry.value("duration", 0.0);
  const double t = caption_finished ? duration + 0.01 : voice_->playback_position();
  const CaptionSample s = caption_->sample(t);
  const bool inner = bubble_speaker.find("心声") != std::string::npos || entry.value("mode", "") == "inner";
  if (inner) {
    hud_.inner_caption->set_visible_text(s.text, s.visible_characters);
    return;
  }
  caption_visible = !s.text.empty() && s.visible_characters > 0;
  if (hud_.speech_label->text() != s.text) hud_.speech_label->set_text(s.text);
  hud_.speech_label->visible_characters = s.visible_characters;
}

void GameController::update_bubble_layout() {
  ComicBubble* bubble = hud_.dialogue_panel;
  if (!bubble->visible()) return;
  const glm::vec2 screen(static_cast<float>(ui_tree_->size().x), static_cast<float>(ui_tree_->size().y));
  const bool hidden_by_transition = hud_.transition_image->visible();
  bubble->modulate.a = hidden_by_transition || !caption_visible ? 0.0f : 1.0f - hud_.curtain->color.a;

  // Size: wide enough for a comfortable line, tall enough for the wrapped text.
  const float width = std::min(560.0f, screen.x * 0.42f);
  const auto font = hud_.speech_label->get_theme_font("font");
  float text_height = 40.0f;
  if (font) {
    TextLayoutOptions o;
    o.size = 24;
    o.wrap_width = width - 36.0f;
    o.autowrap = Autowrap::word_smart;
    text_height = std::max(30.0f, measure_text(full_line_text, *font, o).y);
  }
  const glm::vec2 size(width, text_height + 24.0f);

  const std::string actor = bubble_speaker.substr(0, bubble_speaker.find("（"));
  const bool centred = document_shown() || actor == "唐若衡" || bubble_speaker.find("画外") != std::string::npos ||
                       !world_->actors.count(actor);
  glm::vec2 pos((screen.x - size.x) * 0.5f, screen.y * 0.12f);
  bool tail = false;
  glm::vec2 tip(0.0f);
  if (document_shown()) pos.y = screen.y * 0.88f - size.y;
  // A figure without a painted outline (a primitive stand-in) has no bounds: its line is
  // shown in the upper band like an off-screen voice rather than not at all.
  const auto bounds = centred ? std::vector<glm::vec3>() : world_->speech_bounds(actor, false);
  if (!centred && bounds.size() == 4) {
    camera_->viewport_size = glm::vec2(pixel_world_->size());
    bool visible = true;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : bounds) {
      if (camera_->is_position_behind(p)) {
        visible = false;
        break;
      }
      const glm::vec2 px = camera_->unproject_position(p) / glm::vec2(pixel_world_->size()) * screen;
      lo = glm::min(lo, px);
      hi = glm::max(hi, px);
    }
    if (!visible || hi.x < 0 || lo.x > screen.x || hi.y < 0 || lo.y > screen.y) {
      bubble->modulate.a = 0.0f;  // the speaker is out of view
    } else {
      // Beside the head, on the side with more room, never over the face.
      const float centre_x = 0.5f * (lo.x + hi.x);
      const bool right = centre_x < screen.x * 0.5f;
      pos.x = right ? hi.x + 24.0f : lo.x - 24.0f - size.x;
      pos.y = lo.y - size.y * 0.35f;
      tail = true;
      tip = {right ? hi.x + 4.0f : lo.x - 4.0f, 0.5f * (lo.y + hi.y)};
    }
  }
  pos.x = std::clamp(pos.x, 16.0f, std::max(16.0f, screen.x - size.x - 16.0f));
  pos.y = std::clamp(pos.y, 96.0f, std::max(96.0f, screen.y - size.y - 200.0f));
  bubble->custom_minimum_size = size;
  bubble->set_anchors(0, 0, 0, 0);
  bubble->set_offsets(pos.x, pos.y, pos.x + size.x, pos.y + size.y);
  bubble->set_global_position(pos);
  bubble->point_to(tip, tail);
}

}  // namespace yt::game
