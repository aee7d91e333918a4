// Voice captions in the bubble, and the inner caption fed from the line on show.
#include <nlohmann/json.hpp>

#include "engine/ui/ui_tree.h"
#include "game/audio/dialogue_caption.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "game/touch/mobile_controls.h"

namespace yt::game {

// Turns a voice clip's timed cues into the text on show. _caption_started ties a clip to the
// current line, _update_caption samples it at the playback position and writes the speech label,
// and _place_inner_caption copies that label into the strip for inner lines, so the label must be
// updated first. caption_id is the shared switch: while it is empty the label is left alone and
// caption_visible stays true.
std::vector<RevealCue> GameController::quote_cues(const std::string& voice_id) const {
  std::vector<RevealCue> out;
  if (voice_id.empty() || !caption_sources_.contains(voice_id)) return out;
  for (const CaptionCue& c : DialogueCaption::cues_from_json(caption_sources_[voice_id]))
    out.push_back({c.text, c.start, c.reveal_end});
  return out;
}

// Starts over from the story's flags, so any value set only in visual_flags is lost.
void GameController::reset_visual_flags() {
  visual_flags.clear();
  for (auto name : StoryFlags::kNames) visual_flags[std::string(name)] = story_->flags().get(name);
}

void GameController::_caption_started(const std::string& voice_id) {
  // Cleared first, so that each early return leaves the line without a timed caption.
  caption_id.clear();
  caption_finished = false;
  if (!caption_sources_.contains(voice_id)) return;
  const auto& entry = caption_sources_[voice_id];
  // The cues are used only if they were made for exactly this line's wording; otherwise the timed
  // text would differ from the line.
  if (!entry.is_object() || entry.value("source_text", "") != full_line_text) return;
  caption_->configure(DialogueCaption::cues_from_json(entry));
  caption_id = voice_id;
  _update_caption();
  _place_bubble();  // the first frame already shows the first sentence in its place
}

void GameController::_update_caption() {
  if (caption_id.empty()) {
    caption_visible = true;
    return;
  }
  const auto& entry = caption_sources_[caption_id];
  const double duration = entry.value("duration", 0.0);
  // A finished clip is sampled just past its end: a duration of 3.2 gives 3.21, whatever position
  // the player still reports.
  const double t = caption_finished ? duration + 0.01 : voice_->playback_position();
  const CaptionSample s = caption_->sample(t);
  // False in a gap with no text or before the first character, and _place_bubble then hides the
  // bubble instead of showing an empty one.
  caption_visible = !s.text.empty() && s.visible_characters > 0;
  if (hud_.speech_label->text() != s.text) hud_.speech_label->set_text(s.text);
  hud_.speech_label->visible_characters = s.visible_characters;
}

void GameController::_place_inner_caption() {
  InnerMonologue* strip = hud_.inner_caption;
  if (opening_active || final_sentence || black_ending || paused || hud_.menu->visible() ||
      hud_.transition_image->visible() || (busy && !memory_entry_active)) {
    strip->clear();
    return;
  }
  if (dialogue_shown() && (_is_inner_line() || hud_.notice_panel->visible())) {
    if (memory_entry_active) hud_.memory_caption->hide();
    // A timed caption is mirrored as far as it is revealed; an untimed line is typed by the strip
    // itself. The line version in the key sets apart two lines with the same words.
    if (!caption_id.empty())
      strip->mirror(hud_.speech_label->text(), hud_.speech_label->visible_characters);
    else
      strip->type_text(hud_.speech_label->text(), "formal", std::to_string(_line_version) + "|" + full_line_text);
  } else if (strip->owner_kind() == "formal") {
    // Clears only text that came from a line; text of another owner stays.
    strip->clear();
  }
  if (document_shown()) strip->clear("guide");

  const glm::vec2 parent = ui_tree_->size();
  float bottom = parent.y - 12.0f;
  // The footer where the auxiliary text has just placed it (anchored to the window's top-left),
  // not where the last layout left it.
  if (hud_.footer_stack->visible()) bottom = std::min(bottom, hud_.footer_stack->offset(side_top) - 8.0f);
  Rect2 safe;
  if (touch_) {
    safe = touch_->safe_rect();
    // The highest limit wins: a window 720 high gives 708, a footer top of 648 gives 640, and a
    // safe area ending at 720 gives 592.
    if (safe.has_area()) bottom = std::min(bottom, safe.bottom() - 128.0f);
  }
  strip->layout(parent, bottom, safe);
}

}  // namespace yt::game
