// Voice captions in the bubble.
#include <nlohmann/json.hpp>

#include "game/audio/dialogue_caption.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"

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
  update_bubble_layout();  // the first frame already shows the first sentence in its place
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

}  // namespace yt::game
