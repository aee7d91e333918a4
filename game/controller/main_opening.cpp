// The opening quote and blink, the ending with its final sentence and title card, and the two
// handlers every voiced sequence relies on: cancelling a line's audio and a voice's end.
#include <nlohmann/json.hpp>

#include "game/audio/dialogue_caption.h"
#include "game/audio/dialogue_voice.h"
#include "game/audio/soundscape.h"
#include "game/audio/speaking_mouth.h"
#include "game/controller/game_controller.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/widgets.h"
#include "game/world/dress_lighting_upgrade.h"
#include "game/world/world.h"

namespace yt::game {

// Runs the game's two cinematic ends and the shared handling of voices. The opening shows its
// quote over black, and _voice_finished, called when the voice or the reading pause ends, starts
// the blink that leads into the remaining lines. The ending plays its lead lines through
// _show_lines, shuts the eyes in run_final_sentence, speaks over the title and finishes in
// end_in_black. transition_version guards these steps, while _cancel_line_audio raises
// _line_version to retire the work of a single line.
void GameController::_hide_cinematic_hud() {
  hud_.inner_caption->clear();
  for (Control* c : std::initializer_list<Control*>{
           hud_.footer_stack, hud_.notice_backdrop, hud_.opening_label, hud_.ending_label, hud_.menu,
           hud_.menu_backdrop, hud_.document_backdrop, hud_.memory_curtain, hud_.memory_caption,
           hud_.transition_image, hud_.notice_panel, hud_.dialogue_panel, hud_.response_button, hud_.return_button})
    c->hide();
  for (Control* c : hud_.hud_group) c->hide();
  topic_text_.clear();
  hover_text_.clear();
}

void GameController::_begin_opening() {
  _cancel_line_audio();
  opening_active = true;
  opening_phase = "speech";
  busy = true;
  hud_.click_feedback->lock();
  _hide_cinematic_hud();
  hud_.curtain->color.a = 1.0f;
  hud_.eyelids->set_closure(1.0f);
  const Lines& opening = data_->opening;
  if (opening.size() < 2) {
    opening_active = false;
    busy = false;
    hud_.curtain->color.a = 0.0f;
    hud_.eyelids->set_closure(0.0f);
    return;
  }
  // The second line is the quote and the rest follow the blink in order: from a, q, b, c the quote
  // is q and opening_rest is a, b, c.
  const Line quote = opening[1];
  Lines rest;
  rest.push_back(opening[0]);
  for (size_t i = 2; i < opening.size(); ++i) rest.push_back(opening[i]);
  opening_rest = rest;
  opening_voice_id = voice_->resolve(quote.speaker, quote.text);
  opening_cues = quote_cues(opening_voice_id);
  record_line(quote.speaker, quote.text, {});  // the typed quote is the first line the player sees
  hud_.opening_label->set_text(quote.text);
  hud_.opening_label->visible_characters = 0;
  hud_.opening_label->show();
  _sync_sound_scene();
  if (opening_voice_id.empty() || !voice_->play_id(opening_voice_id)) {
    // Without a recording the quote shows whole and the blink follows after a reading pause.
    hud_.opening_label->visible_characters = -1;
    opening_phase = "silent";
    const int version = transition_version;
    auto wait = make_tween();
    // A quote of 20 characters waits 1.5 + 2.4 = 3.9 seconds. The callback then takes the same
    // path as a real voice, unless the opening was cancelled and the version moved on.
    wait->interval(1.5 + 0.12 * character_count(quote.text));
    wait->callback([this, version] {
      if (transition_version == version && opening_active) _voice_finished(opening_voice_id);
    });
  }
}

// Two quick blinks of 0.2 seconds each, 0.08 shut and a slow opening of 0.8 make 1.28 seconds in
// all. Input and the HUD come back only after that.
Task GameController::run_opening_blink(int version) {
  Eyelids* lids = hud_.eyelids;
  auto t = make_tween();
  for (int i = 0; i < 2; ++i) {
    t->property([lids](float c) { lids->set_closure(c); }, 1.0f, 0.0f, 0.1);
    t->property([lids](float c) { lids->set_closure(c); }, 0.0f, 1.0f, 0.1);
  }
  t->interval(0.08);
  t->property([lids](float c) { lids->set_closure(c); }, 1.0f, 0.0f, 0.8).sine();
  transition_tween = t;
  co_await tasks_.finished(t);
  if (transition_version != version) co_return;
  opening_active = false;
  opening_phase.clear();
  busy = false;
  hud_.click_feedback->unlock();
  hud_.footer_stack->show();
  for (Control* c : hud_.hud_group) c->show();
  _show_lines(opening_rest, [this] { _after_speech(); });
}

void GameController::_cancel_opening() {
  opening_active = false;
  opening_phase.clear();
  hud_.opening_label->hide();
  // Raised so that run_opening_blink and the reading pause, if still waiting, find their version
  // stale and don't start the opening lines.
  ++transition_version;
  stop_tween(transition_tween);
  hud_.eyelids->cancel_idle();
  hud_.eyelids->unlock();
  hud_.eyelids->set_closure(0.0f);
  hud_.curtain->color.a = 0.0f;
  busy = false;
  hud_.click_feedback->unlock();
}

// Plays the step's lines up to, but not including, the one that holds the final sentence. The
// stage directions that cut to black are then added from the whole step, so those after the
// stopping point are still played before start_final_sentence runs.
void GameController::_play_ending(const Effect& effect) {
  if (effect.kind != EffectKind::ending) return;
  staging_step = "P11";
  Lines lead;
  const Lines& all = effect.finished_step.lines;
  for (const Line& l : all) {
    if (l.speaker == "唐若衡" && l.text.find("你们谁都没说实话") != std::string::npos) break;
    lead.push_back(l);
  }
  for (const Line& l : all)
    if (l.speaker == "演出" && l.text.find("画面切黑") != std::string::npos) lead.push_back(l);
  _show_lines(lead, [this] { start_final_sentence(); });
}

void GameController::start_final_sentence() {
  _cancel_line_audio();
  title_times.clear();
  std::string text;
  if (roots_.read_text("assets/ending_title_v1/ending-caption.json", &text)) {
    // Parsing with exceptions off turns malformed text into a value that isn't an object, so
    // title_times stays empty and the offset stays 0.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object() && j.contains("character_cues") && j["character_cues"].is_array())
      for (const auto& c : j["character_cues"])
        if (c.is_object() && c.contains("source_audio_time_seconds") && c["source_audio_time_seconds"].is_number())
          title_times.push_back(c["source_audio_time_seconds"].get<double>());
    ending_offset_ = 0.0;
    if (j.is_object() && j.contains("audio_playback") && j["audio_playback"].is_object())
      ending_offset_ = j["audio_playback"].value("start_offset_seconds", 0.0);
  }
  final_sentence = true;
  busy = true;
  hud_.click_feedback->lock();
  _hide_cinematic_hud();
  const int version = ++transition_version;
  stop_tween(transition_tween);
  stop_tween(action_tween);
  hud_.eyelids->cancel_idle();  // a blink must not open the eyes the ending is closing
  tasks_.start(run_final_sentence(version));
}

Task GameController::run_final_sentence(int version) {
  Eyelids* lids = hud_.eyelids;
  auto t = make_tween();
  t->property_from_current([lids] { return lids->closure(); }, [lids](float c) { lids->set_closure(c); }, 1.0f, 0.18)
      .sine();
  t->interval(0.12);
  transition_tween = t;
  co_await tasks_.finished(t);
  if (transition_version != version) co_return;
  lock_ending_view();
  // Set up after lock_ending_view, which hides this label along with the rest of the HUD.
  hud_.ending_label->set_text(ENDING_TITLE);
  hud_.ending_label->visible_characters = 0;
  hud_.ending_label->show();
  // When the voice does play, _voice_finished calls end_in_black at its end; without it the title
  // gets three seconds.
  if (!voice_->play_id(FINAL_VOICE_ID, ending_offset_)) {
    co_await tasks_.seconds(3.0);
    end_in_black();
  }
}

void GameController::end_in_black() {
  _cancel_line_audio();
  soundscape_->stop_all();
  lock_ending_view();
  final_sentence = false;
  hud_.ending_label->visible_characters = -1;
  hud_.ending_label->show();
  // Read after lock_ending_view, which raises the counter; a number taken earlier would fail the
  // test below and the text would never change.
  const int version = transition_version;
  auto t = make_tween();
  t->interval(3.0);
  t->callback([this, version] {
    if (transition_version == version && black_ending) hud_.ending_label->set_text("感谢游玩");
  });
}

// Called both before the final voice and again from end_in_black, so each step must bear
// repeating. With black_ending set and the lids locked, _cancel_line_audio neither unlocks the
// click feedback nor opens the eyes.
void GameController::lock_ending_view() {
  black_ending = true;
  paused = false;
  hud_.click_feedback->lock();
  ++transition_version;
  stop_tween(transition_tween);
  stop_tween(action_tween);
  hud_.eyelids->cancel_idle();
  hud_.eyelids->lock_closed();
  hud_.eyelids->set_closure(1.0f);
  hud_.curtain->color.a = 1.0f;
  _hide_cinematic_hud();
  world_->set_speaker("");
  // The screen behind the black card goes dark with it.
  LightingUpgrade::set_screen_power(*world_, false);
  busy = true;
}

// Clears what belongs to the current line, its voice, caption, thought and action sounds, but
// leaves lines, line_index and line_done alone, so _render_line can call it in the middle of a
// sequence.
void GameController::_cancel_line_audio() {
  memory_intro_active = false;
  memory_intro_sequence = false;
  memory_intro_voice_id.clear();
  hud_.memory_caption->hide();
  if (memory_entry_active && !black_ending) hud_.click_feedback->unlock();
  // A pose cut off midway can't tidy up after itself, because its coroutine just returns. Its
  // tween, doorbell, busy flag and half-shut lids are therefore reset here.
  if (_pose_pending) {
    stop_tween(action_tween);
    soundscape_->stop_doorbells();
    _pose_pending = false;
    busy = false;
    if (!hud_.eyelids->locked()) hud_.eyelids->set_closure(0.0f);
  }
  ++_line_version;
  _stage_pending = false;
  stage_thought.clear();
  hud_.inner_caption->clear();
  if (guidance_) guidance_->dismiss();
  caption_id.clear();
  caption_finished = false;
  caption_visible = true;
  mouth_->close();
  voice_->cancel();
  soundscape_->stop_actions();
}

// Sends the end of a voice to whichever sequence was waiting for that id, the memory quote first
// and then the opening.
void GameController::_voice_finished(const std::string& id) {
  if (memory_intro_active && id == memory_intro_voice_id) {
    _finish_memory_intro();
    return;
  }
  if (opening_active && id == opening_voice_id && (opening_phase == "speech" || opening_phase == "silent")) {
    // Changing the phase makes a second end of the same voice do nothing here. The lids are set
    // shut in the same step that clears the curtain, so the view stays dark until the blink.
    opening_phase = "blink";
    hud_.opening_label->hide();
    hud_.curtain->color.a = 0.0f;
    hud_.eyelids->set_closure(1.0f);
    const int version = ++transition_version;
    tasks_.start(run_opening_blink(version));
    return;
  }
  if (id == caption_id) {
    caption_finished = true;
    _update_caption();
  }
  mouth_->close();
  if (final_sentence && id == FINAL_VOICE_ID) end_in_black();
}

}  // namespace yt::game
