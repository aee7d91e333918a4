/*
 * Watches for a player who waits too long or clicks without effect, and offers a typed thought, a
 * friend's remark in a bubble, or a short operation tip. Input restarts the idle wait, dismisses
 * the current hint and queues clicks; frame judges those clicks, clears everything while the
 * guidance is blocked, and hands gathered time to step, which runs the timers and picks the next
 * hint. Counts per stage and cooldowns limit repetition. Nothing happens until setup has built the
 * widgets.
 */
#include "game/guidance/player_guidance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "engine/ui/control.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"
#include "game/audio/speaking_mouth.h"
#include "game/guidance/guidance_voice.h"
#include "game/hud/widgets.h"

namespace yt::game {

using namespace guidance;

namespace {

const Color kSpeechInk = Color::hex("263a35");

// The two memory-return phases are left out, so they can bring a thought but no friend's remark.
bool phase_allows_remarks(const std::string& phase) {
  return phase == kDialogueWaiting || phase == kStepObject || phase == kResponseReady;
}

Variant rect_variant(const Rect2& r) {
  return Variant(VariantArray{Variant(static_cast<double>(r.position.x)), Variant(static_cast<double>(r.position.y)),
                              Variant(static_cast<double>(r.size.x)), Variant(static_cast<double>(r.size.y))});
}

void place(Control& c, const Rect2& r) {
  c.set_anchors(0, 0, 0, 0);
  c.custom_minimum_size = r.size;
  c.set_offsets(r.left(), r.top(), r.right(), r.bottom());
  c.set_global_position(r.position);
}

}  // namespace

PlayerGuidance::PlayerGuidance(GuidanceHost& host) : host_(host), spaces_(&free_spaces) {}

PlayerGuidance::~PlayerGuidance() = default;

void PlayerGuidance::setup(const ResourceRoots& roots) {
  std::vector<std::string> warnings;
  GuidanceLines lines = load_guidance_lines(roots, kLinesPath, &warnings);
  auto voices = load_guidance_voice_index(roots, kVoiceIndexPath, &warnings);
  // Problems in the files are logged and setup goes on; texts that could not be read are empty and
  // their hints are simply not shown.
  for (const auto& w : warnings) log::warn("guidance: " + w);
  setup(std::move(lines), std::move(voices), roots);
}

void PlayerGuidance::setup(GuidanceLines lines, std::map<std::string, std::string> voice_index,
                           const ResourceRoots& roots) {
  lines_ = std::move(lines);
  // Set after the move, so this text replaces any "inspect" entry from the file.
  lines_.operations["inspect"] = kInspectTip;
  voice_index_ = std::move(voice_index);
  build_widgets();
  // With no audio engine voice_ stays null and remarks are shown silently, which is why its users
  // test it first.
  if (AudioEngine* engine = host_.audio()) {
    voice_ = std::make_unique<GuidanceVoice>(*engine, roots);
    if (const SpeakingMouth* frames = host_.mouth_frames()) voice_->mouth().copy_frames_from(*frames);
  }
  // Raised only after build_widgets, because dismiss and the show functions use the widget
  // pointers without testing them.
  setup_ = true;
  const GuidanceView view = host_.guidance_view();
  // Takes the present state as the baseline, so the first frame does not mistake it for a change.
  remember_signatures(view);
  seen_line_version_ = view.line_version;
  seen_paused_ = view.paused;
}

void PlayerGuidance::build_widgets() {
  Control& root = host_.interface_root();
  bubble_ = root.add<ComicBubble>("GuidanceBubble");
  bubble_->z_index = 5;
  bubble_->hide();
  bubble_label_ = bubble_->add<Label>("Text");
  bubble_label_->add_theme_font_size_override("font_size", text_size_);
  bubble_label_->add_theme_color_override("font_color", kSpeechInk);
  bubble_label_->autowrap_mode = Autowrap::word_smart;
  bubble_label_->mouse_filter = MouseFilter::ignore;

  tip_ = root.add<Label>("GuidanceTip");
  tip_->add_theme_font_size_override("font_size", text_size_);
  tip_->autowrap_mode = Autowrap::word_smart;
  tip_->add_theme_color_override("font_shadow_color", Color(0, 0, 0, 1));
  tip_->add_theme_constant_override("shadow_offset_x", 1);
  tip_->add_theme_constant_override("shadow_offset_y", 1);
  tip_->mouse_filter = MouseFilter::ignore;
  tip_->z_index = 5;
  tip_->hide();
}

void PlayerGuidance::remember_signatures(const GuidanceView& view) {
  progress_signature_ = progress_signature(view);
  action_signature_ = action_signature(view);
}

// Works before setup as well: the size is stored and build_widgets applies it later.
void PlayerGuidance::set_text_size(int pixels) {
  text_size_ = pixels;
  if (bubble_label_) bubble_label_->add_theme_font_size_override("font_size", pixels);
  if (tip_) tip_->add_theme_font_size_override("font_size", pixels);
}

// The continue tip draws no label of its own, so its flag has to be asked along with the label's
// visibility.
bool PlayerGuidance::operation_active() const { return (tip_ && tip_->visible()) || continue_tip_; }

// --- every frame and every input -------------------------------------------------------------

void PlayerGuidance::frame(double dt) {
  if (!setup_) return;
  const GuidanceView view = host_.guidance_view();
  // A cancelled line or a switch of pause ends the hint even if the view is no longer blocked by
  // the time this frame sees it.
  if (view.line_version != seen_line_version_ || view.paused != seen_paused_) dismiss();
  seen_line_version_ = view.line_version;
  seen_paused_ = view.paused;
  // Must come before the blocked return: a click that led to a blocked state counts as useful, and
  // this is where that is seen.
  if (!pending_clicks_.empty()) judge_clicks(view);
  if (blocked(view)) {
    dismiss();
    // Waiting starts over after a block, so a hint does not appear the moment a long scene ends.
    progress_wait_ = input_wait_ = 0.0;
    return;
  }
  if (voice_) voice_->update_mouth();
  gathered_ += std::max(0.0, dt);
  // The small tolerance keeps rounding in the summed frame times from delaying a step by a whole
  // frame.
  if (gathered_ + 1e-9 < kStepSeconds) return;
  // Passes on all the time gathered, not just one step's worth, so slow frames do not slow the
  // timers down.
  const double t = gathered_;
  gathered_ = 0.0;
  step(t, view);
}

void PlayerGuidance::input(const InputEvent& ev) {
  if (!setup_) return;
  // Plain mouse movement and key repeats do not count as activity: the idle wait runs on and the
  // hint stays. Movement counts once a button is held.
  const bool counts = (ev.kind == InputKind::key && ev.pressed && !ev.repeat) ||
                      (ev.kind == InputKind::mouse_button && ev.pressed) ||
                      (ev.kind == InputKind::mouse_motion && ev.button_mask != 0) ||
                      (ev.kind == InputKind::touch && ev.pressed) || ev.kind == InputKind::touch_drag;
  if (counts) {
    input_wait_ = 0.0;
    dismiss();
  }
  // Gets every event, including the releases and free movement that do not count above, because
  // telling a click from a drag needs them.
  hold_click(ev);
}

// The game takes a left click on its release, and a press that moves on turns the view: a
// click is judged once its release has been handled, against the game as it was pressed.
void PlayerGuidance::hold_click(const InputEvent& ev) {
  if (ev.kind == InputKind::mouse_motion) {
    held_press_.move(ev.position);
  } else if (ev.is_press(mouse_left)) {
    // Cleared before the early return, so a press made while blocked or in the reader leaves
    // nothing for its release to queue.
    held_click_.reset();
    const GuidanceView view = host_.guidance_view();
    if (blocked(view) || view.reader_open) return;
    held_click_ = PendingClick{progress_signature(view), action_signature(view)};
    held_press_.press(ev.position);
  } else if (ev.is_release(mouse_left)) {
    // release() stands first in the condition so that it runs for every release, even when no
    // click is held.
    if (held_press_.release() && held_click_) pending_clicks_.push_back(*held_click_);
    held_click_.reset();
  }
}

// A click was useful when it blocked the guidance, opened the reader or changed what the
// player can act on, or moved the story on without only drawing an inner-voice remark.
void PlayerGuidance::judge_clicks(const GuidanceView& view) {
  // All queued clicks are compared with the same view. If a click only moved an inner-voice line
  // on, progress differs but action does not, and it is still a mistake; a change of document
  // makes it useful.
  const std::uint64_t progress = progress_signature(view), action = action_signature(view);
  for (const PendingClick& click : pending_clicks_) {
    const bool useful = blocked(view) || view.reader_open || action != click.action ||
                        (progress != click.progress && !is_inner_speaker(view.last_bubble_speaker));
    if (!useful) ++mistakes_;
  }
  pending_clicks_.clear();
}

void PlayerGuidance::dismiss() {
  if (!setup_) return;
  // Called every frame while the guidance is blocked: nothing to do when nothing is shown.
  const bool voiced = voice_ && (voice_->playing() || !voice_->active_id().empty());
  if (!presenting() && !continue_tip_ && !voiced && !bubble_->visible() && !tip_->visible()) return;
  // Takes away only what is on show. Cooldowns, counts and waits stay, so a hint cut short still
  // counts as given, and a dismissed reading tip does not return until the reader has been closed.
  host_.clear_thought();
  bubble_->hide();
  tip_->hide();
  if (voiced) voice_->stop();
  hint_kind_.clear();
  hint_actor_.clear();
  life_ = 0.0;
  continue_tip_ = false;
}

// --- the guidance step -------------------------------------------------------------------------

void PlayerGuidance::step(double t, const GuidanceView& view) {
  // Timers run down before any choice is made, so a cooldown ending within this step already
  // permits a hint.
  remark_cooldown_ = std::max(0.0, remark_cooldown_ - t);
  thought_cooldown_ = std::max(0.0, thought_cooldown_ - t);
  life_ = std::max(0.0, life_ - t);
  if (presenting() && life_ <= 0.0) dismiss();

  if (blocked(view)) {
    dismiss();
    progress_wait_ = input_wait_ = 0.0;
    return;
  }
  const std::uint64_t progress = progress_signature(view), action = action_signature(view);
  // Mistakes are forgotten only when what the player can act on changes; mere progress through
  // lines restarts the waits but keeps the count.
  if (action != action_signature_) mistakes_ = 0;
  if (progress != progress_signature_) {
    progress_wait_ = input_wait_ = 0.0;
    dismiss();
  }
  // Stored after both comparisons, and before the returns below, so one change is not handled
  // twice.
  progress_signature_ = progress;
  action_signature_ = action;

  // While the eyelids are not fully open the waits stand still: they neither grow nor reset.
  if (!view.eyelids_open) return;

  if (view.reader_open) {
    // Time spent reading is not idleness, so both waits begin at zero when the reader closes.
    progress_wait_ = input_wait_ = 0.0;
    if (reading_tip_shown_) return;
    // The first match wins: a bubble shown over the reader asks for "continue" even when the phone
    // or a photo is open.
    const char* key = view.bubble_shown            ? "continue"
                      : view.phone_shown           ? "read_phone"
                      : view.active_document == "photo" ? "read_photo"
                                                   : "read_document";
    const std::string text = lines_.operation(key);
    if (!text.empty() && show_operation(text)) {
      hint_kind_ = "reading";
      life_ = kHintLife;
      // Set only on success, so a tip that found no room is tried again on the next step, and one
      // that was shown appears once per opening.
      reading_tip_shown_ = true;
    }
    return;
  }
  reading_tip_shown_ = false;
  progress_wait_ += t;
  input_wait_ += t;
  // The waits above have already grown by now, so the time a hint is on show counts towards the
  // next one.
  if (presenting()) return;
  try_hint(view);
}

void PlayerGuidance::try_hint(const GuidanceView& view) {
  const std::string phase = phase_kind(view);
  const std::string stage = stage_key(view);
  // The subscript creates a zero count the first time a stage and phase are met.
  const int n = thought_counts_[stage + "#" + phase];
  // At most one branch runs per step. Three mistakes can bring a second thought in the same phase,
  // so n may be 0 or 1 here, while plain waiting brings one only at n == 0. Remarks are counted by
  // stage alone, at most two across its phases.
  if (mistakes_ >= 3 && thought_cooldown_ <= 0.0 && phase == kStepObject && n < 2) {
    show_thought(view, true);
  } else if (progress_wait_ >= kThoughtWait && n == 0) {
    show_thought(view, false);
  } else if (input_wait_ >= kRemarkWait && remark_cooldown_ <= 0.0 && remark_counts_[stage] < 2) {
    const std::string actor = partner(phase, view);
    if (!actor.empty()) show_remark(view, actor);
  }
}

bool PlayerGuidance::show_thought(const GuidanceView& view, bool targeted) {
  const std::string phase = phase_kind(view);
  const std::string stage = stage_key(view);
  const std::string count_key = stage + "#" + phase;
  if (thought_cooldown_ > 0.0 || thought_counts_[count_key] >= 2) return false;
  const GuidancePhase* record = lines_.phase(phase);
  std::string text = record ? record->thought : std::string();
  // The step's own thought replaces the phase's; a step without one keeps the general text.
  if (targeted && phase == kStepObject) {
    auto it = lines_.step_thoughts.find(view.step);
    if (it != lines_.step_thoughts.end()) text = it->second;
  }
  // The log size makes the second argument differ for repeats: with four entries logged it begins
  // "4|", after the next hint "5|". A refusal returns before any count or cooldown is spent.
  if (text.empty() || !host_.type_thought(text, std::to_string(log_.size()) + "|" + text)) return false;
  show_phase_operation(phase);
  hint_kind_ = "thought";
  life_ = thought_life(text);
  // Three fresh mistakes are needed before the next targeted thought.
  mistakes_ = 0;
  thought_cooldown_ = kThoughtCooldown;
  ++thought_counts_[count_key];
  log_.push_back({"thought", stage, targeted, {}, {}, text});
  return true;
}

bool PlayerGuidance::show_remark(const GuidanceView& view, const std::string& actor) {
  auto it = lines_.npc_lines.find(actor);
  if (it == lines_.npc_lines.end()) return false;
  const bool safe_chat = view.scene == "S00" || view.scene == "S04";
  std::vector<const GuidanceRemark*> options;
  for (const GuidanceRemark& r : it->second)
    if (!r.safe_chat_only() || safe_chat) options.push_back(&r);
  if (options.empty()) return false;
  const std::string stage = stage_key(view);
  // The index counts within the filtered options, not the full list. It cannot be -1, because an
  // empty list has returned already.
  const int index = remark_index(stage, remark_counts_[stage], static_cast<int>(options.size()));
  const GuidanceRemark& remark = *options[static_cast<size_t>(index)];
  // Everything that spends the remark comes after this, so one that finds no room costs no count
  // or cooldown.
  if (!show_panel(remark.text, actor)) return false;
  // Follows the bubble on purpose: the tip is placed around the bubble's rectangle, which must be
  // known by then.
  show_phase_operation(phase_kind(view));
  hint_kind_ = "npc";
  hint_actor_ = actor;
  life_ = kHintLife;
  remark_cooldown_ = kRemarkCooldown;
  ++remark_counts_[stage];
  log_.push_back({"npc", stage, false, actor, remark.id, remark.text});
  auto voice = voice_index_.find(remark.id);
  // A recording that is absent or fails to load leaves the shown remark as it is.
  if (voice != voice_index_.end() && voice_) voice_->play(remark.id, voice->second, host_.actor_figure(actor));
  return true;
}

void PlayerGuidance::show_phase_operation(const std::string& phase) {
  const GuidancePhase* record = lines_.phase(phase);
  if (!record || record->operation.empty()) return;
  const std::string text = lines_.operation(record->operation);
  // The result is ignored, so the thought or remark stands even when its tip finds no room.
  if (!text.empty()) show_operation(text);
}

// --- presentation --------------------------------------------------------------------------------

std::string PlayerGuidance::partner(const std::string& phase, const GuidanceView& view) {
  if (!phase_allows_remarks(phase)) return {};
  // No friend interrupts while a step is being staged or a selection is pending.
  if (view.scene == "S05" || view.step == "P11" || !view.staging_step.empty() || !view.selected_object.empty())
    return {};
  std::string candidate;
  // A shown bubble names the candidate itself. Without one, only S00 offers somebody: the most
  // recent past speaker who is on its candidate list. Elsewhere the candidate stays empty and
  // nobody speaks.
  if (view.bubble_shown) {
    candidate = actor_of(view.bubble_speaker);
  } else if (view.scene == "S00" && !view.conversation_pair) {
    for (auto it = view.study_history_speakers.rbegin(); it != view.study_history_speakers.rend(); ++it) {
      const std::string actor = actor_of(*it);
      if (lines_.is_candidate("S00", actor)) {
        candidate = actor;
        break;
      }
    }
  }
  // Checked for both sources, since a bubble's speaker need not be a candidate of the scene.
  if (candidate.empty() || !lines_.is_candidate(view.scene, candidate) || !host_.actor_present(candidate)) return {};
  if (view.scene == "S00" && (view.conversation_pair || (candidate == "郑绮" && !view.zheng_arrived))) return {};
  if (!host_.actor_can_speak(candidate)) return {};
  const auto speech = host_.actor_speech_rect(candidate);
  if (!speech || !host_.inside_eye_view(speech->center())) return {};
  for (const Rect2& band : host_.actor_bands(candidate)) {
    // One band alone must share at least 12 by 12 with the speech rectangle; an overlap of 40 by
    // 10 is refused, so a friend who is barely visible does not speak.
    const Rect2 overlap = speech->intersection(band);
    if (overlap.size.x >= 12.0f && overlap.size.y >= 12.0f) return candidate;
  }
  return {};
}

glm::vec2 PlayerGuidance::measure(const std::string& text, float wrap_width) const {
  // An injected measure comes first, then the tip's font, then the estimate below. A wrap width of
  // zero or less means a single unwrapped line.
  if (measure_) return measure_(text, wrap_width);
  const std::shared_ptr<Font> font = tip_ ? tip_->get_theme_font("font") : nullptr;
  if (font) {
    TextLayoutOptions o;
    o.size = text_size_;
    if (wrap_width > 0.0f) {
      o.autowrap = Autowrap::word_smart;
      o.wrap_width = wrap_width;
    }
    return measure_text(text, *font, o);
  }
  // Without a font: every character a full em, wrapped by whole characters.
  const float em = static_cast<float>(text_size_);
  const float width = static_cast<float>(utf8_length(text)) * em;
  if (wrap_width <= 0.0f) return {width, em};
  // At least one character per line avoids a division by zero. Ten characters at size 20 wrapped
  // to 70 give 3 per line and 4 lines, so 60 by 80.
  const float per_line = std::max(1.0f, std::floor(wrap_width / em));
  const float lines = std::max(1.0f, std::ceil(static_cast<float>(utf8_length(text)) / per_line));
  return {std::min(width, per_line * em), lines * em};
}

// Leaves the avoided rectangles on the element under "protected", each as x, y, width and height.
void PlayerGuidance::protect(Control& element, const std::vector<Rect2>& avoided) {
  VariantArray list;
  list.reserve(avoided.size());
  for (const Rect2& r : avoided) list.push_back(rect_variant(r));
  element.set_meta("protected", Variant(std::move(list)));
}

std::vector<Rect2> PlayerGuidance::blockers() { return guidance::blockers(host_.guidance_screen()); }

bool PlayerGuidance::show_panel(const std::string& text, const std::string& actor) {
  if (!setup_ || text.empty()) return false;
  const GuidanceScreen screen = host_.guidance_screen();
  const std::vector<Rect2> obstacles = guidance::blockers(screen);
  std::optional<Rect2> speech;
  std::vector<Rect2> bands;
  if (!actor.empty()) {
    speech = host_.actor_speech_rect(actor);
    // A named actor without a speech rectangle gives the bubble nothing to point at, so it is not
    // shown; an empty name skips this and places a bubble with no speaker.
    if (!speech) return false;
    bands = host_.actor_bands(actor);
  }
  // The unwrapped width comes first, then the height is asked for the widths the sizing tries.
  const glm::vec2 size =
      remark_bubble_size(measure(text, 0.0f).x, [&](float w) { return measure(text, w).y; }, text_size_);
  // The widgets are touched only after a place is found, so a false result leaves them unchanged.
  const auto placement = place_remark(screen.size, obstacles, size, speech, bands, spaces_);
  if (!placement) return false;
  bubble_label_->set_text(text);
  place(*bubble_, placement->rect);
  // Kept for show_operation, which steers its tip clear of the bubble.
  bubble_rect_ = placement->rect;
  bubble_->show();
  bubble_->point_to(placement->tip, placement->tail, actor.empty());
  protect(*bubble_, obstacles);
  return true;
}

bool PlayerGuidance::show_operation(const std::string& text) {
  if (!setup_ || text.empty()) return false;
  tip_text_ = text;
  const GuidanceView view = host_.guidance_view();
  // When the continue control is already visible outside the reader, no label is drawn; the flag
  // alone marks the tip as active until dismiss clears it.
  if (text == lines_.operation("continue") && !view.reader_open && view.continue_visible) {
    continue_tip_ = true;
    tip_->hide();
    return true;
  }
  GuidanceScreen screen = host_.guidance_screen();
  if (screen.reader) {
    // Behind the reading backdrop the world is dimmed and takes no clicks: a reading tip
    // keeps clear of the reader and the controls, not of figures and props nobody sees.
    screen.figure_bands.clear();
    screen.interactive.clear();
  }
  std::vector<Rect2> obstacles = guidance::blockers(screen);
  if (screen.reader) obstacles.push_back(screen.reader->grow(8.0f));
  // The bubble, like the reader and the inner caption, is grown by 8 so the tip does not touch it.
  if (bubble_->visible()) obstacles.push_back(bubble_rect_.grow(8.0f));
  if (screen.inner_caption) obstacles.push_back(screen.inner_caption->grow(8.0f));
  const auto placement = place_tip(
      screen.size, obstacles, measure(text, 0.0f).x, [&](float w) { return measure(text, w).y; }, spaces_, text_size_);
  if (!placement) {
    // An earlier tip is hidden as well, since its text would no longer match the one asked for.
    tip_->hide();
    return false;
  }
  tip_->set_text(text);
  place(*tip_, placement->rect);
  tip_->show();
  protect(*tip_, obstacles);
  return true;
}

}  // namespace yt::game
