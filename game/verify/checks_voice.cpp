/*
 * Plays three scripted stretches of the real game and compares, frame by frame, what the interface
 * and the window show with the caption cues stored for each recording. Every check opens a
 * CheckRun, drives the game by interactions, key presses and steps, and files its findings through
 * expect, ending early where later steps would have nothing to judge. The expected text comes from
 * the cues and the voice's playback position, the actual text from the labels, and the ink samples
 * add what reached the window. QuoteWatch carries this comparison for the two full-screen quotes,
 * while the speech bubble and the mouth are compared inside check_voice. Playback has to be read
 * in step with the frames, so each loop samples once per step.
 */
#include "game/verify/checks_voice.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "engine/scene/sprite3d.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/audio/dialogue_voice.h"
#include "game/hud/widgets.h"
#include "game/story/checkpoint.h"
#include "game/verify/check_run.h"
#include "game/verify/text_ink.h"
#include "game/world/world.h"

namespace yt::game::verify {
namespace {

// Returns a null json when the file cannot be read, does not parse or has no utterances. Parsing
// runs with exceptions off, so callers only need to test is_object before they look up a
// recording.
nlohmann::json caption_entries(const CheckContext& context) {
  std::string text;
  const ResourceRoots& roots = context.roots ? *context.roots : ResourceRoots::standard();
  if (!roots.read_text("assets/dialogue_caption_v1/dialogue-cues.json", &text)) return nullptr;
  const auto j = nlohmann::json::parse(text, nullptr, false);
  return j.is_object() && j.contains("utterances") ? j["utterances"] : nlohmann::json(nullptr);
}

// Characters a full-screen quote shows at voice time t: whole cues once revealed, the cue
// being revealed in proportion (at least one character).
int quote_characters(const nlohmann::json& cues, double t) {
  int shown = 0;
  for (const auto& cue : cues) {
    const double start = cue.value("start", 0.0), end = cue.value("reveal_end", 0.0);
    // Stopping at the first cue that has not started relies on the cues being ordered by start
    // time.
    if (start > t) break;
    // A Label does the counting so that the expected number is in the same unit as visible_of,
    // which asks the label on screen through the same method.
    const int length = static_cast<int>(Label("", cue.value("text", "")).total_character_count());
    if (t >= end) {
      shown += length;
      continue;
    }
    // A cue of 10 characters revealed from 1.0 to 3.0 s shows 1 + 5 = 6 of them at 2.0 s. The
    // added one gives a character right at the start, and the min below keeps the end of the
    // reveal from passing the cue's length. The tiny lower bound avoids dividing by zero when
    // start and reveal end coincide.
    const int part = 1 + static_cast<int>((t - start) / std::max(1e-9, end - start) * length);
    shown += std::min(length, part);
    break;
  }
  return shown;
}

// What a line's bubble shows at voice time t, read straight from the recording's cues: the
// sentence whose time it is, revealed in proportion from its start to its reveal end (one
// character at its start), nothing before a sentence or between two, and the last sentence
// whole once every cue has passed.
struct ExpectedCaption {
  // Stays -1 only when there are no cues at all. Before a sentence or in a gap it already names
  // the sentence to come, with empty text.
  int index = -1;
  std::string text;
  int visible = 0;
};
ExpectedCaption caption_at(const nlohmann::json& cues, double t) {
  ExpectedCaption shown;
  for (std::size_t i = 0; i < cues.size(); ++i) {
    const auto& cue = cues[i];
    const double start = cue.value("start", 0.0), reveal_end = cue.value("reveal_end", 0.0), end = cue.value("end", 0.0);
    shown.index = static_cast<int>(i);
    if (t < start) return {shown.index, "", 0};
    shown.text = cue.value("text", "");
    const int length = static_cast<int>(Label("", shown.text).total_character_count());
    // Between its reveal end and its end a sentence stays whole, because the fraction is held at
    // 1. Past its end the loop goes on, and the next cue decides whether this is a gap or a new
    // sentence.
    if (t <= end) {
      const double fraction = std::clamp((t - start) / std::max(0.01, reveal_end - start), 0.0, 1.0);
      // With 8 characters revealed from 2.0 to 4.0 s, time 3.0 gives 1 + 4 = 5. At the reveal end
      // the sum is 9 and the clamp brings it back to 8.
      shown.visible = std::clamp(1 + static_cast<int>(std::floor(length * fraction)), 1, length);
      return shown;
    }
    shown.visible = length;
  }
  return shown;
}

// A negative visible_characters means no limit, so it counts as the whole text. A limit beyond the
// text's length is cut to that length, which keeps the result comparable with a count taken from
// the cues.
int visible_of(const Label& label) {
  const long all = label.total_character_count();
  return static_cast<int>(label.visible_characters < 0 ? all : std::min(label.visible_characters, all));
}

// Prefers the seated figure to the standing one and returns null when the actor is absent, empty
// or has neither as a Sprite3D, so callers must test the result.
Sprite3D* figure_of(GameController& game, const std::string& actor) {
  const auto it = game.world().actors.find(actor);
  if (it == game.world().actors.end() || !it->second) return nullptr;
  for (const char* name : {"SeatedVisual", "CharacterVisual"})
    if (auto* s = dynamic_cast<Sprite3D*>(it->second->find_child(name))) return s;
  return nullptr;
}

// Pitch and yaw in degrees, without roll. The checks take the length of the difference of two such
// pairs to tell whether the view was restored.
glm::vec2 angles(GameController& game) {
  const glm::vec3 r = game.camera().rotation_degrees();
  return {r.x, r.y};
}

// Follows the full-screen quote of a memory entry or the opening until its voice ends.
struct QuoteWatch {
  // The flags monotonic and eyes_shut start true and are only lowered in frames where the quote's
  // own voice plays, so they say nothing until on_voice is set.
  bool shown = false, on_voice = false, monotonic = true, eyes_shut = true;
  int worst = 0, steps = 0, last = 0, most = 0;
  // Must be set before the first call of frame, which compares it with the active recording.
  std::string voice_id;
  InkGrowth ink;  // the quote's type as the window shows it

  // Call once after each step. A frame counts as shown as soon as the label carries the quote, but
  // reveal, ink and eyes are judged only while the expected recording plays, so the time before
  // and after the voice does not add to the error.
  void frame(App& app, GameController& game, const Label& label, const std::string& text, const nlohmann::json& cues) {
    if (!label.is_visible_in_tree() || label.text() != text) return;
    shown = true;
    DialogueVoice& voice = game.voice();
    if (voice.active_id() != voice_id || !voice.is_playing()) return;
    on_voice = true;
    const int expected = quote_characters(cues, voice.playback_position());
    const int visible = visible_of(label);
    // Takes one ink sample for each change in the number of characters. The test for an empty list
    // forces the first sample even when that number still equals the initial 0.
    if (visible != last || ink.ink.empty()) ink.sample(app, label, visible);
    worst = std::max(worst, std::abs(visible - expected));
    if (visible < last) monotonic = false;
    if (visible != last) ++steps;
    last = visible;
    most = std::max(most, visible);
    eyes_shut = eyes_shut && game.hud().eyelids->closure() >= 0.999f;
  }
  std::string summary() const {
    return "off by at most " + std::to_string(worst) + " characters over " + std::to_string(steps) +
           " steps, its ink in the window " + ink.summary();
  }
  // One character of difference is allowed, since the label may lag the voice by a frame. At least
  // three steps are required because a quote that appears whole makes just one step, from 0 to its
  // full length, and must not pass as typed.
  bool revealed() const { return on_voice && monotonic && worst <= 1 && steps >= 3 && ink.grows(); }
};

}  // namespace

// Enters the cup's memory, advances to a friend's voiced line and follows it until the recording
// ends. Each frame of the recording is judged against its cues for the bubble and against the
// voice's time for the mouth, and the totals are turned into findings after the loop.
CheckResult check_voice(const CheckContext& context) {
  CheckRun run;
  if (!run.open_at(context, "P01")) return run.result();
  GameController& game = run.game();
  const nlohmann::json entries = caption_entries(context);
  if (!entries.is_object()) return CheckResult::fail({"assets/dialogue_caption_v1/dialogue-cues.json has no utterances"});

  game._interact("cup");
  if (!run.step_until([&] { return game.story().current_scene() == "S01" && game.dialogue_shown() && !game.is_busy(); },
                      2400)) {
    run.fail("the cup's memory did not show its first line");
    return run.result();
  }
  // The first friend's line of the memory on show.
  run.step_until(
      [&] {
        const Line& l = game.current_lines()[game.current_line_index()];
        // Staging lines and speakers whose name contains 心声 are passed over, as this check needs a
        // speaker with a figure whose mouth can move. The recording must also be playing already,
        // or there would be nothing to follow.
        if (l.speaker != "演出" && l.speaker.find("心声") == std::string::npos && game.voice().is_playing()) return true;
        // The condition also drives the game: while the wanted line has not come it asks for the
        // next one, but only when the dialogue is shown, idle and not waiting on a staged line. If
        // the frames run out, the expectation on the recording's id below reports it.
        if (game.dialogue_shown() && !game.is_busy() && !game.stage_line_pending()) game._next_line();
        return false;
      },
      1200);
  // A copy, so the text and speaker stay those of the judged line even if the game moves on to
  // another line.
  const Line line = game.current_lines()[game.current_line_index()];
  DialogueVoice& voice = game.voice();
  const std::string id = voice.active_id();
  const std::string expected_id = voice.resolve(line.speaker, line.text);
  const nlohmann::json* record = voice.record(id);
  run.expect(!id.empty() && id == expected_id && record && voice.is_playing(),
             line.speaker + "'s line \"" + line.text + "\" plays its recording " + id,
             line.speaker + "'s line plays \"" + id + "\" instead of the voice index's \"" + expected_id + "\"");
  if (run.failed()) return run.result();

  // The null device follows the game clock.
  const double dt = run.app().options().fixed_dt;
  const double p0 = voice.playback_position();
  run.step(12);
  const double p1 = voice.playback_position();
  // With a step of 1/60 s, 12 frames are 0.2 s, and an advance between 0.17 and 0.23 s passes. The
  // later comparisons rest on this, because they look back by exactly one frame's time.
  run.expect(std::abs((p1 - p0) - 12 * dt) < 0.03, "the recording advances with the game clock (" +
                                                         std::to_string(p1 - p0) + " s in 12 frames)",
             "in 12 frames of " + std::to_string(dt) + " s the recording moved " + std::to_string(p1 - p0) + " s");

  // The caption reveal follows the playback position; the mouth moves while the voice speaks.
  const auto entry = entries.contains(id) ? entries[id] : nlohmann::json(nullptr);
  // The cues must have been made for this very text. Cues of another wording would make every
  // comparison below meaningless, so the check ends here.
  if (!entry.is_object() || entry.value("source_text", "") != line.text) {
    run.fail("the recording " + id + " has no caption cues for its line");
    return run.result();
  }
  const nlohmann::json& cues = entry["cues"];
  Label& speech = *game.hud().speech_label;
  Sprite3D* figure = figure_of(game, line.speaker);
  // Cuts a remark in full-width brackets off the speaker's name. Without a bracket, find returns
  // npos and the whole name remains. The full name is tried first, and this shorter one only if no
  // figure has it.
  std::string actor = line.speaker.substr(0, line.speaker.find("（"));
  if (!figure) figure = figure_of(game, actor);
  std::set<std::string> frames_seen;
  std::string closed;
  int mismatches = 0, samples = 0, mouth_wrong = 0, mouth_samples = 0;
  // Stays null if the index cannot be read. mouth_at then returns an empty string, so frames with
  // a known closed mouth count as wrong instead of being skipped.
  nlohmann::json mouth_index;
  {
    std::string text;
    const ResourceRoots& roots = context.roots ? *context.roots : ResourceRoots::standard();
    if (roots.read_text("assets/speaking_mouth_v1/index.json", &text)) mouth_index = nlohmann::json::parse(text, nullptr, false);
  }
  // The mouth runs closed, half-open, open, half-open, seven frames a second of the voice's time.
  auto mouth_at = [&](double seconds) -> std::string {
    if (closed.empty() || !mouth_index.is_object() || !mouth_index.contains(closed)) return {};
    const auto& pair = mouth_index[closed];
    if (!pair.is_array() || pair.size() < 2) return {};
    const std::string seq[4] = {closed, pair[0].get<std::string>(), pair[1].get<std::string>(), pair[0].get<std::string>()};
    // At 0.5 s the product is 3.5, floored to 3, the second half-open frame. At 0.6 s it is 4.2,
    // floored to 4, and the remainder 0 starts the cycle again with the closed mouth.
    return seq[static_cast<int>(std::floor(seconds * 7.0)) % 4];
  };
  std::set<long> reveal_counts;
  // The ink of the text in the window for each sentence and count of characters shown.
  std::map<int, InkGrowth> ink_by_reveal;
  // Ends when the voice stops or another recording takes over. The frame limit keeps a voice that
  // never ends from holding the run.
  while (voice.is_playing() && voice.active_id() == id && samples < 1200) {
    const double t = voice.playback_position();
    // The bubble may show the state of this frame's voice time or of the frame before.
    const ExpectedCaption now = caption_at(cues, t), before = caption_at(cues, std::max(0.0, t - dt));
    // Where no sentence is due, only the empty text matters, and the label's character limit is
    // ignored.
    const auto shows = [&](const ExpectedCaption& e) {
      return speech.text() == e.text && (e.text.empty() || visible_of(speech) == e.visible);
    };
    // A frame is a mismatch only if the bubble fits neither the current voice time nor the one a
    // frame earlier.
    mismatches += !shows(now) && !shows(before);
    // The sentence's index is folded into the number so that equal counts in different sentences
    // stay apart: 5 characters are 5 in sentence 0 and 2005 in sentence 2. This holds for
    // sentences under 1000 characters.
    if (!now.text.empty()) reveal_counts.insert(visible_of(speech) + 1000 * now.index);
    // Ink is sampled only when the bubble matches the current time exactly, so that each sample is
    // filed under the number of characters really on show.
    if (!now.text.empty() && shows(now)) ink_by_reveal[now.index].sample(run.app(), speech, now.visible);
    if (figure) {
      frames_seen.insert(figure->texture);
      // The meta names the closed-mouth texture, which is also the key into the mouth index. It is
      // kept in a local because the check after the voice expects the meta to be gone and still
      // needs the texture to compare with.
      if (figure->has_meta("mouth_source_path")) closed = figure->meta("mouth_source_path").as_string();
      if (!closed.empty()) {
        ++mouth_samples;
        mouth_wrong += figure->texture != mouth_at(t) && figure->texture != mouth_at(std::max(0.0, t - dt));
      }
    }
    ++samples;
    run.step();
  }
  run.expect(samples > 10 && mismatches <= 2 && reveal_counts.size() >= 3,
             "the bubble reveals the caption on the recording's cues (" + std::to_string(samples) + " frames, " +
                 std::to_string(reveal_counts.size()) + " reveal steps)",
             "the bubble's caption does not follow the recording: " + std::to_string(mismatches) + " of " +
                 std::to_string(samples) + " frames differ from the cues");
  // What reaches the window: each sentence's text grows in ink as it reveals, from its first
  // character to the whole sentence.
  int judged = 0, flat = 0;
  std::string grown;
  for (const auto& [sentence, growth] : ink_by_reveal) {
    // Sentences without enough to judge are left out, yet at least one must be judged, so an empty
    // result cannot pass.
    if (!growth.judged()) continue;
    ++judged;
    flat += !growth.grows();
    grown += (grown.empty() ? "" : "; ") + growth.summary();
  }
  run.expect(judged > 0 && flat == 0, "in the window the caption's ink grows with the reveal (" + grown + ")",
             judged == 0 ? "no sentence was seen revealing in the window"
                         : "in the window the caption's ink does not grow with the reveal (" + grown + ")");
  // Three different textures are the closed, half-open and open mouth. A figure that never changes
  // yields one.
  run.expect(figure && frames_seen.size() >= 3 && !closed.empty(),
             actor + "'s mouth moves through " + std::to_string(frames_seen.size()) + " frames while speaking",
             figure ? actor + "'s mouth showed " + std::to_string(frames_seen.size()) + " frames while speaking"
                    : "the speaker " + actor + " has no painted figure");
  run.expect(mouth_samples > 10 && mouth_wrong <= 2,
             "the mouth frame follows the voice's time, seven frames a second (" + std::to_string(mouth_samples) +
                 " frames)",
             "the mouth frame is off the voice's time (closed, half, open, half at seven a second) in " +
                 std::to_string(mouth_wrong) + " of " + std::to_string(mouth_samples) + " frames");
  // Gives the figure two frames to react to the end of the voice before its texture is read.
  run.step(2);
  run.expect(figure && figure->texture == closed && !figure->has_meta("mouth_source_path"),
             "when the voice ends the mouth closes on " + closed,
             "when the voice ended the figure shows " + (figure ? figure->texture : std::string("-")) +
                 " instead of the closed mouth");
  return run.result();
}

// Enters the same memory twice in one run. The first entry must type the quote and record it, in
// the game and in the checkpoint on disk, and the second must open straight on the lines. The
// study view noted before the first entry is the measure for both returns.
CheckResult check_memory_intro(const CheckContext& context) {
  CheckRun run;
  if (!run.open_at(context, "P01", false)) return run.result();
  GameController& game = run.game();
  const nlohmann::json entries = caption_entries(context);
  const StepRecord p01 = game.story().current_step();
  // The quote is taken to be the first line that is not staging. If every line is staging, the
  // first one stands in.
  const auto quote_it =
      std::find_if(p01.lines.begin(), p01.lines.end(), [](const Line& l) { return l.speaker != "演出"; });
  const Line quote = quote_it == p01.lines.end() ? p01.lines[0] : *quote_it;
  const glm::vec2 study_view = angles(game);
  Label& caption = *game.hud().memory_caption;

  // First entry: the quote on closed eyes, typed with its voice.
  QuoteWatch watch;
  watch.voice_id = game.voice().resolve(quote.speaker, quote.text);
  // Without cues an empty array is used. The expected count is then 0 throughout, and a quote that
  // types itself still fails on its distance from that.
  const nlohmann::json cues = entries.is_object() && entries.contains(watch.voice_id) ? entries[watch.voice_id]["cues"]
                                                                                       : nlohmann::json::array();
  game._interact("cup");
  bool quote_over = false;
  for (int frame = 0; frame < 2400 && !quote_over; ++frame) {
    run.step();
    watch.frame(run.app(), game, caption, quote.text, cues);
    // The caption must have been seen before its absence counts. Otherwise the loop would end in
    // the first frames, before the quote appears.
    quote_over = watch.shown && !caption.is_visible_in_tree() && !game.memory_entry_running() && !game.is_busy();
  }
  run.expect(watch.shown && watch.eyes_shut, "the first entry shows the quote \"" + quote.text + "\" on closed eyes",
             watch.shown ? "the eyes were open under the quote" : "the first entry into S01 showed no quote");
  run.expect(watch.revealed(), "the quote types itself with its voice " + watch.voice_id + ", " + watch.summary(),
             "the quote does not follow its voice " + watch.voice_id + ": " + watch.summary() +
                 (watch.on_voice ? "" : " (the voice never played under it)"));
  run.expect(quote_over && game.story().memory_intro_seen("P01"), "after the quote the intro of P01 is recorded as heard",
             "after the quote the intro is not recorded as heard");
  // Reads the file itself, since the story's own record in memory does not show that the quote was
  // saved. A missing or broken file parses to a value that is no object, and the expectation fails
  // before it looks up a key.
  std::ifstream in(context.user_data_dir / std::string(kCheckpointFileName));
  const auto saved = nlohmann::json::parse(in, nullptr, false);
  run.expect(saved.is_object() && saved["memory_intros_seen"].contains("P01") && saved["step_index"] == 0,
             "the checkpoint records the heard intro and still stands at P01",
             "the checkpoint does not record the heard intro of P01");
  // Exactly one line fewer than the step holds: a step of 9 lines must go on with 8, the quote
  // taken out.
  const bool rest_shown = game.dialogue_shown() && game.current_lines().size() + 1 == p01.lines.size();
  run.expect(rest_shown, "the memory's lines go on after the quote, the quote not repeated",
             "after the quote the memory shows " + std::to_string(game.current_lines().size()) + " of " +
                 std::to_string(p01.lines.size()) + " lines");

  // Esc brings the study view back.
  run.key(SDL_SCANCODE_ESCAPE);
  run.step_until([&] { return game.story().current_scene() == kStudyScene && !game.is_busy(); }, 2400);
  run.step(2);
  run.expect(glm::length(angles(game) - study_view) < 0.05f, "Esc returns to the study with the view restored",
             "after Esc the study view is not the one left");

  // Second entry: no quote, the eyes open, the quote spoken as an ordinary line.
  bool caption_again = false;
  game._interact("cup");
  run.step_until(
      [&] {
        // Latched in every frame, because a caption that came and went would no longer be visible
        // when the wait ends.
        caption_again = caption_again || caption.is_visible_in_tree();
        return game.story().current_scene() == "S01" && !game.is_busy() && game.dialogue_shown();
      },
      2400);
  run.expect(!caption_again && game.current_lines().size() == p01.lines.size() &&
                 game.hud().eyelids->closure() <= 0.001f,
             "the second entry skips the quote: eyes open on all " + std::to_string(p01.lines.size()) + " lines",
             caption_again ? "the second entry showed the quote again" : "the second entry did not open on the memory's lines");
  run.key(SDL_SCANCODE_ESCAPE);
  run.step_until([&] { return game.story().current_scene() == kStudyScene && !game.is_busy(); }, 2400);
  run.step(2);
  run.expect(game.story().current_scene() == kStudyScene && glm::length(angles(game) - study_view) < 0.05f,
             "Esc again returns with the view restored", "the second return did not restore the study view");
  return run.result();
}

// Starts a new game instead of a checkpoint, since the opening plays there. It judges the black
// start, the quote on its voice, the blink as the window shows it and the first line in the study,
// then goes into a memory and back to judge the eyelids.
CheckResult check_cinematic(const CheckContext& context) {
  CheckRun run;
  if (!run.open_new(context)) return run.result();
  GameController& game = run.game();
  const nlohmann::json entries = caption_entries(context);
  const Lines& opening = run.data()->opening;
  if (opening.size() < 2) return CheckResult::fail({"the story has no opening quote"});
  // The stored order is not the order on screen: the second line is the quote shown first on
  // black, and the first line is the one the study opens with.
  const Line quote = opening[1];
  Hud& hud = game.hud();
  Label& label = *hud.opening_label;

  run.step(2);
  std::vector<std::string> shown;
  for (Control* c : {hud.header, static_cast<Control*>(hud.footer_stack), static_cast<Control*>(hud.dialogue_panel),
                     static_cast<Control*>(hud.response_button), static_cast<Control*>(hud.return_button)})
    if (c && c->is_visible_in_tree() && c->modulate.a > 0.01f) shown.push_back(c->name());
  run.expect(game.opening_running() && shown.empty() && hud.curtain->is_visible_in_tree() &&
                 hud.curtain->color.a >= 0.99f,
             "the opening starts on black with the interface hidden",
             "the opening does not start on black with the interface hidden (" +
                 std::to_string(shown.size()) + " controls shown)");

  QuoteWatch watch;
  watch.voice_id = game.voice().resolve(quote.speaker, quote.text);
  const nlohmann::json cues = entries.is_object() && entries.contains(watch.voice_id) ? entries[watch.voice_id]["cues"]
                                                                                       : nlohmann::json::array();
  // After the quote, the window's middle column each frame: how shut the eyes look is the share
  // of it that is dark where the study, once the eyes have opened, shows something.
  std::vector<std::vector<int>> columns;
  // Reads one brightness from 0 to 255 per row, weighting red, green and blue 3, 6 and 1 out of
  // 10. A pixel of 200, 100, 50 gives (600 + 600 + 50) / 10 = 125.
  const auto middle_column = [&] {
    const Pixels px = run.app().read_pixels();
    std::vector<int> lumas;
    for (int y = 0; y < px.height; ++y) {
      const size_t i = (static_cast<size_t>(y) * px.width + px.width / 2) * 4;
      lumas.push_back((px.rgba[i] * 3 + px.rgba[i + 1] * 6 + px.rgba[i + 2]) / 10);
    }
    return lumas;
  };
  bool bubble_during_quote = false;
  for (int frame = 0; frame < 3000 && game.opening_running(); ++frame) {
    run.step();
    watch.frame(run.app(), game, label, quote.text, cues);
    if (label.is_visible_in_tree()) {
      bubble_during_quote = bubble_during_quote || hud.dialogue_panel->is_visible_in_tree();
    } else if (watch.shown) {
      // Columns are collected only once the quote has been seen and is gone, so the black before
      // it is not taken for shut eyes.
      columns.push_back(middle_column());
    }
  }
  run.expect(watch.revealed(), "the title quote \"" + quote.text + "\" types itself with its voice, " + watch.summary(),
             "the opening quote does not follow its voice " + watch.voice_id + ": " + watch.summary());
  run.expect(!bubble_during_quote, "no bubble shows during the quote", "a bubble showed during the opening quote");
  // The blink: open, shut, open, shut, then a slow opening. Each opening is timed from the
  // last frame the eyes were shut to the first they were open.
  const std::vector<int> open_eyes = middle_column();
  std::vector<float> closures;
  for (const std::vector<int>& column : columns) {
    int seen = 0, dark = 0;
    for (size_t y = 0; y < column.size() && y < open_eyes.size(); ++y) {
      if (open_eyes[y] < 24) continue;  // dark in the study too: says nothing
      ++seen;
      // A row that shows 60 in the study counts as covered at 3 and as open at 30.
      dark += column[y] < 8 && column[y] + 16 < open_eyes[y];
    }
    // If no row of the reference is bright enough to judge, the eyes count as open. No shutting is
    // then seen, and the test for three openings fails.
    closures.push_back(seen ? static_cast<float>(dark) / static_cast<float>(seen) : 0.0f);
  }
  const double dt = run.app().options().fixed_dt;
  std::vector<double> openings;
  int shut_frame = -1;
  bool low = false;
  for (int i = 0; i < static_cast<int>(closures.size()); ++i) {
    const float c = closures[static_cast<size_t>(i)];
    // Two thresholds keep the count steady. Shares between 0.05 and 0.95 change nothing, so a lid
    // halfway neither ends a shut phase nor starts an opening, and an opening is counted again
    // only after the eyes have been shut in between.
    if (c > 0.95f) {
      shut_frame = i;
      low = false;
    } else if (!low && c < 0.05f) {
      low = true;
      // Last shut at frame 30 and open at frame 36 with a step of 1/60 s gives 0.1 s, a quick
      // blink. If no shut frame came before, the opening is timed as 0.
      openings.push_back(shut_frame < 0 ? 0.0 : (i - shut_frame) * dt);
    }
  }
  const bool blinks = openings.size() == 3 && openings[0] < 0.2 && openings[1] < 0.2 && openings[2] > 0.3;
  std::string timed;
  for (double o : openings) timed += (timed.empty() ? "" : ", ") + std::to_string(o).substr(0, 4) + " s";
  // The last column must match open eyes almost fully, so an opening that stalls partway fails
  // even if its three timings fit.
  run.expect(blinks && !closures.empty() && closures.back() <= 0.001f,
             "after the quote the eyes blink twice and open slowly on the study, as the window's middle shows "
             "(openings of " + timed + ")",
             "after the quote the window showed the eyes open " + std::to_string(openings.size()) + " times (" + timed +
                 "; two quick blinks and one slow opening expected) and ended with a share shut of " +
                 (closures.empty() ? std::string("-") : std::to_string(closures.back())));
  run.step(2);
  run.expect(!game.opening_running() && game.dialogue_shown() && game.current_lines().size() > 0 &&
                 game.current_lines()[0] == opening[0] && hud.curtain->color.a <= 0.01f,
             "the study shows with the opening's first line \"" + opening[0].text + "\"",
             "after the opening: opening " + std::string(game.opening_running() ? "running" : "over") + ", dialogue " +
                 (game.dialogue_shown() ? "shown" : "hidden") + ", first line \"" +
                 (game.current_lines().size() ? game.current_lines()[0].text : std::string()) + "\", curtain " +
                 std::to_string(hud.curtain->color.a));
  // The opening's dialogue has to be settled before the cup can be used, and the memory passes are
  // skipped if that fails.
  if (!run.settle()) return run.result();

  // A memory's way in and out closes and opens the eyelids.
  for (int pass = 0; pass < 2; ++pass) {
    float most = 0.0f;
    if (pass == 0) game._interact("cup");
    else game._return_memory();
    const char* target = pass == 0 ? "S01" : "S00";
    run.step_until(
        [&] {
          // Keeps the highest closure of the whole passage, because by the time the wait ends the
          // lids should be open again and the shut moment would be lost.
          most = std::max(most, hud.eyelids->closure());
          // A first visit may still count as a running entry while its lines are already on show,
          // so this ends the wait as well. The scene itself is checked afterwards.
          if (game.memory_entry_running() && !game.is_busy() && game.dialogue_shown()) return true;
          if (!game.is_busy() && game.story().current_scene() == target && !game.memory_entry_running()) return true;
          // A first visit's quote: let it play out.
          return false;
        },
        2400);
    const float end = hud.eyelids->closure();
    const std::string way = pass == 0 ? "the way into S01" : "the way back to the study";
    run.expect(most >= 0.999f && end <= 0.001f && game.story().current_scene() == target,
               way + ": the eyelids shut and open again", way + ": the eyelids reached " + std::to_string(most) +
                                                              " and ended at " + std::to_string(end));
    // Brings the game to rest so that the way back starts from a settled memory.
    run.settle();
  }
  return run.result();
}

}  // namespace yt::game::verify
