/*
 * Plays three stretches of the story and judges them by the controller's state and by the rendered
 * frame: the meal cleared between P06 and P07, the ending title typed along with its voice, and
 * the writing on the note in the P01 memory. Each check opens a CheckRun at its step, plays on
 * through controller calls and collects expectations in the run, leaving early when a later stage
 * could not be judged. The pixel helpers compare a frame with the same view after meshes or a
 * label were hidden, so a thing's footprint or ink is what differs between the two. Whatever was
 * hidden is shown again before play goes on.
 */
#include "game/verify/checks_story.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "engine/ui/label.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "engine/ui/texture_rect.h"
#include "game/audio/dialogue_voice.h"
#include "game/hud/widgets.h"
#include "game/verify/check_run.h"
#include "game/verify/text_ink.h"
#include "game/world/node_helpers.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game::verify {
namespace {

bool meal_on_table(GameController& game) {
  StudyVisual* study = game.world().study_visual;
  // A missing study or meal node also reads as no meal, so callers cannot tell a cleared table
  // from one that was never laid.
  return study && study->meal && study->meal->is_visible_in_tree();
}

bool clears_meal(const std::string& text) {
  // The clearing line is known by its wording, so its index is worked out from the script and need
  // not be fixed here.
  return text.find("收碗") != std::string::npos || text.find("饭后") != std::string::npos;
}

int visible_title_characters(const Label& label) {
  const int all = static_cast<int>(label.total_character_count());
  // A negative count means the whole text is visible, and a larger count is cut to the text's
  // length: for six characters, -1 gives 6, 3 gives 3 and 9 gives 6.
  return label.visible_characters < 0 ? all : std::min<int>(static_cast<int>(label.visible_characters), all);
}

// The window rectangle (in read-back pixels) that a node's meshes cover, from the corners of
// their world box; empty when a corner lies behind the camera.
std::optional<Rect2> screen_box(CheckRun& run, Node3D& node) {
  const std::optional<Aabb> box = world_mesh_bounds(node);
  if (!box) return std::nullopt;
  // Projected points are in window units but frames are in drawable pixels. With a drawable 2560
  // wide for a window of 1280 the scale is 2, and the point (100, 50) becomes pixel (200, 100).
  const float scale = static_cast<float>(run.app().drawable_width()) / static_cast<float>(run.app().width());
  // The bounds start inside out, so the first corner sets both of them.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    if (run.game().camera().is_position_behind(box->corner(i))) return std::nullopt;
    const glm::vec2 p = run.on_screen(box->corner(i)) * scale;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect2(lo, hi - lo);
}

int luma(const Pixels& px, int x, int y) {
  // Four bytes per pixel, weighted 3, 6 and 1 in integers: (200, 100, 50) gives (600 + 600 + 50) /
  // 10 = 125. There is no bounds test here, so callers must clamp x and y to the frame.
  const size_t i = (static_cast<size_t>(y) * px.width + x) * 4;
  return (px.rgba[i] * 3 + px.rgba[i + 1] * 6 + px.rgba[i + 2]) / 10;
}

// Pixels inside `area` that are clearly darker in `inked` than in `bare`: the ink of a text.
int ink_pixels(const Pixels& inked, const Pixels& bare, const Rect2& area) {
  // The margin of 40 keeps slight shading changes out: over a bare value of 200 a pixel counts
  // from 159 down. The loops are clamped to the first frame's size, so both frames must have the
  // same size.
  int ink = 0;
  for (int y = std::max(0, int(area.top())); y <= std::min(inked.height - 1, int(area.bottom())); ++y)
    for (int x = std::max(0, int(area.left())); x <= std::min(inked.width - 1, int(area.right())); ++x)
      ink += luma(inked, x, y) + 40 < luma(bare, x, y);
  return ink;
}

// What stands in a place of the world as the window shows it: the frame against the same frame
// with every mesh that lies wholly in `area` hidden, inside the area's screen box.
struct Footprint {
  // Both frames are kept next to the differing coordinates, so that a later frame can be judged
  // pixel by pixel as closer to one or the other.
  Pixels with, without;
  std::vector<std::pair<int, int>> pixels;
};
Footprint footprint(CheckRun& run, const Aabb& area) {
  Footprint f;
  f.with = run.app().read_pixels();
  std::vector<MeshInstance3D*> inside;
  run.game().world().visit([&](Node& n) {
    auto* mesh = dynamic_cast<MeshInstance3D*>(&n);
    // Meshes already hidden are left out, because the show() calls below would otherwise make them
    // visible.
    if (!mesh || !mesh->is_visible_in_tree()) return;
    const Aabb box = mesh->local_aabb().transformed(mesh->global_transform());
    // Both ends of the mesh's world box must lie in the area. A mesh that reaches beyond it, as a
    // large surface under the objects would, stays visible in both frames.
    if (glm::all(glm::greaterThanEqual(box.position, area.position)) && glm::all(glm::lessThanEqual(box.end(), area.end())))
      inside.push_back(mesh);
  });
  for (MeshInstance3D* mesh : inside) mesh->hide();
  // A step has to run between hiding and reading back, or the frame would still hold the meshes;
  // the step after show() likewise brings them back on screen.
  run.step(1);
  f.without = run.app().read_pixels();
  for (MeshInstance3D* mesh : inside) mesh->show();
  run.step(1);
  const float scale = static_cast<float>(run.app().drawable_width()) / static_cast<float>(run.app().width());
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    // A corner behind the camera has no usable screen position, so the footprint is returned with
    // its frames but without pixels, which callers must treat as nothing seen.
    if (run.game().camera().is_position_behind(area.corner(i))) return f;
    lo = glm::min(lo, run.on_screen(area.corner(i)) * scale);
    hi = glm::max(hi, run.on_screen(area.corner(i)) * scale);
  }
  for (int y = std::max(0, int(lo.y)); y <= std::min(f.with.height - 1, int(hi.y)); ++y)
    for (int x = std::max(0, int(lo.x)); x <= std::min(f.with.width - 1, int(hi.x)); ++x)
      if (std::abs(luma(f.with, x, y) - luma(f.without, x, y)) > 24) f.pixels.emplace_back(x, y);
  return f;
}

// Of a node's footprint, the pixels a later frame shows as the frame without the node.
int gone_pixels(const Footprint& f, const Pixels& later) {
  // A pixel is gone when it is strictly nearer to the frame without the node. With 90 and 150 as
  // the values with and without, a later 140 counts (10 against 50), while 120 is a tie and does
  // not.
  int gone = 0;
  for (const auto& [x, y] : f.pixels)
    gone += std::abs(luma(later, x, y) - luma(f.without, x, y)) < std::abs(luma(later, x, y) - luma(f.with, x, y));
  return gone;
}

}  // namespace

CheckResult check_meal(const CheckContext& context) {
  CheckRun run;
  if (!run.open_at(context, "P06")) return run.result();
  GameController& game = run.game();
  // Taken as a copy, since the step's lines and the iterator into them are still needed once the
  // story has moved on to P07.
  const StepRecord p06 = game.story().current_step();
  const auto trigger = std::find_if(p06.after.begin(), p06.after.end(), [](const Line& l) { return clears_meal(l.text); });
  if (trigger == p06.after.end()) return CheckResult::fail({"no line of the P06 staging clears the meal"});
  const int trigger_index = static_cast<int>(trigger - p06.after.begin());

  run.expect(meal_on_table(game) && !game.visual_flag_map().at("meal_finished"),
             "at P06 the meal stands on the study table", "at P06 the meal is not on the study table");
  // How the set table looks from the seat, and the same frame without the meal.
  game._reset_view();
  run.step(20);
  // What stands where the meal is laid (the meal's place on the table, a little grown).
  Footprint set_table;
  // Moving the corner by 0.03 and adding 0.06 to the size widens the box on both sides: 1.00 to
  // 1.20 becomes 0.97 to 1.23. If there is no meal or it has no bounds, the footprint stays empty
  // and the next expectation fails.
  if (StudyVisual* study = game.world().study_visual; study && study->meal)
    if (std::optional<Aabb> laid = world_mesh_bounds(*study->meal))
      set_table = footprint(run, Aabb{laid->position - glm::vec3(0.03f), laid->size + glm::vec3(0.06f)});
  // A least size is asked for because the comparison at the end would mean little with only a
  // handful of pixels to follow.
  run.expect(set_table.pixels.size() >= 300,
             "the meal shows on the table from the seat (" + std::to_string(set_table.pixels.size()) + " pixels)",
             "from the seat the meal shows " + std::to_string(set_table.pixels.size()) + " pixels on the table");

  // The step: its memory, back, the answer; then its staging, line by line.
  game._interact(p06.target);
  // Leaving and coming back are each waited for until the game is no longer busy, so that the
  // return is asked for inside the memory and the answer inside the study. A wait that runs out
  // shows up as the missing answer button below.
  run.step_until([&] { return game.story().current_scene() != kStudyScene && !game.is_busy(); }, 2400);
  game._return_memory();
  run.step_until([&] { return game.story().current_scene() == kStudyScene && !game.is_busy(); }, 2400);
  run.settle();
  if (!game.hud().response_button->visible()) {
    run.fail("no answer offered at P06 after its memory");
    return run.result();
  }
  game._choose_response();
  bool staging_seen = false, response_seen = false, cleared_during_response = false;
  // was_on starts true because the meal is expected on the table, so even a first frame without it
  // counts as the moment it went.
  bool on_before_staging = false, was_staging = false, staging_began = false, was_on = true;
  // -1 stands for no fault seen; otherwise these keep the index of the first staging line at which
  // the table was wrong.
  int wrong_before = -1, wrong_after = -1;
  float closure_when_cleared = -1.0f;  // the eyelids' closure on the frame the meal went
  // Each pass looks at the table first, then continues the line, then steps, so no frame goes by
  // unobserved. The cap ends the loop if P07 is never reached.
  for (int frame = 0; frame < 9000; ++frame) {
    const bool staging = game.current_lines().size() == p06.after.size() && game.current_lines().size() > 0 &&
                         game.current_lines()[0].text == p06.after[0].text;
    const bool on = meal_on_table(game);
    // Updated only outside the staging, so on the staging's first frame it still holds the state
    // of the frame before.
    if (!staging) on_before_staging = on;
    // The frame before the staging began and its own first frame: the table still set.
    if (staging && !was_staging) staging_seen = on_before_staging && on;
    // Kept apart from staging_seen so that the failure text can tell a staging that never played
    // from one that began with the table already empty.
    staging_began = staging_began || staging;
    // Recorded once, on the first frame the meal is missing. It stays at -1 if the meal never
    // goes, which the expectation on the blink reports in its own words.
    if (was_on && !on && closure_when_cleared < 0) closure_when_cleared = game.hud().eyelids->closure();
    was_on = on;
    was_staging = staging;
    if (!staging && game.story().current_step_id() == "P06" && game.dialogue_shown() && !game.is_busy()) {
      response_seen = true;
      cleared_during_response = cleared_during_response || !meal_on_table(game);
    }
    if (staging && !game.is_busy() && !game.stage_line_pending()) {
      const int i = game.current_line_index();
      const bool on = meal_on_table(game);
      if (i < trigger_index && !on && wrong_before < 0) wrong_before = i;
      if (i >= trigger_index && on && wrong_after < 0) wrong_after = i;
    }
    if (game.story().current_step_id() == "P07" && run.drive().idle()) break;
    if (game.dialogue_shown() && !game.is_busy()) game._next_line();
    run.step();
  }
  run.expect(response_seen && !cleared_during_response, "the meal stays on the table while the P06 answer is spoken",
             response_seen ? "the meal was cleared while the P06 answer was spoken" : "the P06 answer was never seen");
  run.expect(staging_seen, "the meal is still on the table when the P06 staging of " +
                               std::to_string(p06.after.size()) + " lines begins",
             staging_began ? "the meal was gone when the P06 staging began" : "the P06 staging was never seen playing");
  // If the very first line clears the table, there is no earlier line to judge.
  if (trigger_index > 0)
    run.expect(wrong_before < 0, "the meal stays on the table through the staging's first " +
                                     std::to_string(trigger_index) + " lines",
               "the meal was cleared early, at staging line " + std::to_string(wrong_before));
  run.expect(closure_when_cleared >= 0.99f, "the table is cleared behind the blink of the clearing line",
             closure_when_cleared < 0 ? "the meal never left the table"
                                      : "the meal went from the table with the eyes open (closure " +
                                            std::to_string(closure_when_cleared) + ")");
  run.expect(wrong_after < 0, "the meal is gone from the line \"" + trigger->text + "\" on",
             "the meal is still on the table at staging line " + std::to_string(wrong_after) + " (the clearing line is " +
                 std::to_string(trigger_index) + ")");
  run.expect(game.story().current_step_id() == "P07" && game.story().flags().meal_finished &&
                 game.visual_flag_map().at("meal_finished") && !meal_on_table(game),
             "after the staging the story is at P07 with meal_finished, the table cleared",
             "after the staging: step " + std::string(game.story().current_step_id()) + ", meal " +
                 (meal_on_table(game) ? "on the table" : "cleared"));
  // The view and the wait are the same as for the set table, because the footprint is compared by
  // pixel coordinates and a shifted view would spoil it.
  game._reset_view();
  run.step(20);
  const Pixels cleared = run.app().read_pixels();
  const int gone = gone_pixels(set_table, cleared);
  const int meal_pixels = static_cast<int>(set_table.pixels.size());
  // Nine tenths, worked in integers: of 1000 pixels 900 gone pass and 899 fail. The test for more
  // than zero keeps an empty footprint from passing as 0 >= 0.
  run.expect(meal_pixels > 0 && gone * 10 >= meal_pixels * 9,
             "from the seat the cleared table looks as it does without the meal (" + std::to_string(gone) + " of " +
                 std::to_string(meal_pixels) + " pixels)",
             "from the seat the meal still shows on the cleared table: " + std::to_string(meal_pixels - gone) + " of " +
                 std::to_string(meal_pixels) + " pixels");
  run.shot("meal-cleared.png");

  // The next start resumes with the table cleared.
  if (!run.restart_and_resume()) return run.result();
  // The controller is asked for again, since the reference used so far was taken before the
  // restart.
  GameController& resumed = run.game();
  run.expect(resumed.story().current_step_id() == "P07" && !meal_on_table(resumed) &&
                 resumed.visual_flag_map().at("meal_finished"),
             "resumed at P07, the table is still cleared", "after a resume at P07 the meal is back on the table");
  return run.result();
}

CheckResult check_title(const CheckContext& context) {
  CheckRun run;
  if (!run.open_at(context, "P11")) return run.result();
  GameController& game = run.game();
  std::vector<double> times;
  double offset = 0.0;
  {
    std::string text, error;
    const ResourceRoots& roots = context.roots ? *context.roots : ResourceRoots::standard();
    if (!roots.read_text("assets/ending_title_v1/ending-caption.json", &text, &error))
      return CheckResult::fail({"the ending caption could not be read: " + error});
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("character_cues"))
      return CheckResult::fail({"assets/ending_title_v1/ending-caption.json has no character_cues"});
    // A cue without a time counts as 0 seconds, so its character is expected from the start of the
    // voice.
    for (const auto& c : j["character_cues"]) times.push_back(c.value("source_audio_time_seconds", 0.0));
    if (j.contains("audio_playback")) offset = j["audio_playback"].value("start_offset_seconds", 0.0);
  }

  // The call record read and put down with the answer ready: the ending starts.
  game._interact("phone");
  // The order matters: the call record must be open and its lines settled before it is closed,
  // because putting it down is what should start the ending.
  run.step(3);
  game._switch_document("call");
  run.step(3);
  run.settle();
  game._close_document();
  // The condition also plays: on each call it continues a line that is ready, so the wait moves
  // through the remaining dialogue by itself until the final sentence or the black begins.
  if (!run.step_until([&] {
        if (game.dialogue_shown() && !game.is_busy()) game._next_line();
        return game.final_sentence_playing() || game.black_ending_locked();
      },
                      9000)) {
    run.fail("the ending's final sentence never started after the call record was put down at P11");
    return run.result();
  }
  run.expect(game.story().ended(), "putting the call record down at P11 ends the story and starts the final sentence",
             "the final sentence started but the story has not ended");

  // On black: the title types itself on the voice's character times.
  Label& title = *game.hud().ending_label;
  DialogueVoice& voice = game.voice();
  int worst = 0, most = 0, steps_seen = 0, last = 0;
  // The flags that start true can only fall, and one bad frame settles them. They would hold if no
  // frame were measured, which is why on_voice is expected separately.
  bool monotonic = true, menu_opened = false, on_voice = false, from_offset = true, black = true;
  double first_position = -1.0;
  InkGrowth ink;  // the title's type as the window shows it
  for (int frame = 0; frame < 1800; ++frame) {
    run.step();
    if (!game.final_sentence_playing() && !voice.is_playing()) break;
    // Frames are measured only while the title text and its own voice are both on; the others are
    // passed over and do not count against the title.
    if (!title.visible() || title.text() != ENDING_TITLE) continue;
    if (voice.active_id() != FINAL_VOICE_ID) continue;
    on_voice = true;
    const double position = voice.playback_position();
    if (first_position < 0) {
      first_position = position;
      // The card shows from the first frame of the voice: within a frame or two of the offset.
      const double dt = run.app().options().fixed_dt;
      // With an offset of 2 s and steps of 1/60 s, the first position seen must lie between 1.95
      // and 2.06 s.
      from_offset = position >= offset - 0.05 && position <= offset + 3 * dt + 0.01;
    }
    // The expected length is the number of cues already reached: with cues at 0.5, 0.9 and 1.4 s,
    // a position of 1.0 s asks for two characters. Cue times and playback position are compared
    // directly, without taking off the offset.
    const int expected = static_cast<int>(std::count_if(times.begin(), times.end(), [&](double t) { return t <= position; }));
    const int shown = visible_title_characters(title);
    // Ink is sampled only when the count changes. This and the two tests below need the previous
    // count, so last is updated after them.
    if (shown != last) ink.sample(run.app(), title, shown);
    worst = std::max(worst, std::abs(shown - expected));
    if (shown < last) monotonic = false;
    if (shown != last) ++steps_seen;
    last = shown;
    most = std::max(most, shown);
    black = black && game.black_ending_locked() && game.hud().eyelids->closure() >= 0.999f &&
            game.hud().curtain->visible() && game.hud().curtain->color.a >= 0.99f;
    if (frame == 30) {
      run.key(SDL_SCANCODE_ESCAPE);  // the menu cannot be opened on the black
      run.step();
      menu_opened = game.is_paused();
    }
  }
  run.expect(on_voice, "the title card shows while the voice " + std::string(FINAL_VOICE_ID) + " speaks",
             "the title card never showed over the voice " + std::string(FINAL_VOICE_ID));
  run.expect(from_offset, "the final sentence plays from its start offset " + std::to_string(offset) + " s",
             "the final sentence played from " + std::to_string(first_position) + " s instead of " +
                 std::to_string(offset) + " s");
  // One character of difference is allowed for the frame on which a cue falls, and at least three
  // changes of the count are needed, so a title shown all at once does not pass.
  run.expect(worst <= 1 && monotonic && steps_seen >= 3,
             "the title reveals character by character on the " + std::to_string(times.size()) +
                 " cue times (within one character, " + std::to_string(steps_seen) + " steps)",
             "the title does not follow the voice's character times: off by " + std::to_string(worst) + ", " +
                 std::to_string(steps_seen) + " steps" + (monotonic ? "" : ", going backwards"));
  run.expect(ink.grows(), "in the window the title's ink grows with its characters, " + ink.summary(),
             "in the window the title's ink does not grow with its characters: " + ink.summary());
  run.expect(black, "the screen stays locked black under the title: curtain opaque, eyes locked shut",
             "the screen under the title is not locked black");
  run.expect(!menu_opened, "Esc on the black does not open the menu", "Esc opened the pause menu on the black");
  run.shot("title-card.png");

  // After the voice: the whole title, then "感谢游玩" three seconds later.
  run.step(2);
  run.expect(title.visible() && title.text() == ENDING_TITLE && visible_title_characters(title) == 6,
             "when the voice ends the whole title \"谁都没说实话\" stands",
             "when the voice ended the title reads \"" + title.text() + "\" with " +
                 std::to_string(visible_title_characters(title)) + " characters");
  const double dt = run.app().options().fixed_dt;
  // At steps of 1/60 s this is about 162 steps and the next wait about 36, so the card is looked
  // at roughly 2.7 and 3.3 s after the voice, on either side of the three seconds.
  run.step(static_cast<int>(2.7 / dt));
  const bool early = title.text() == "感谢游玩";
  run.step(static_cast<int>(0.6 / dt));
  run.expect(!early && title.visible() && title.text() == "感谢游玩" && game.black_ending_locked(),
             "three seconds later the card reads \"感谢游玩\" and the black stays",
             early ? "\"感谢游玩\" came before three seconds" : "after three seconds the card reads \"" + title.text() + "\"");
  return run.result();
}

CheckResult check_room_note(const CheckContext& context) {
  CheckRun run;
  if (!run.open_at(context, "P01")) return run.result();
  GameController& game = run.game();
  const auto writes = [](const Line& l) {
    return l.text.find("便笺") != std::string::npos && l.text.find("写下") != std::string::npos;
  };
  // The memory (after its first-visit quote), its lines continued as a player would until the
  // writing line: a stage direction that holds the view on the note while it shows, after the
  // blink that writes the note.
  game._interact(game.story().current_step().target);
  int write_index = -1;
  std::optional<Line> line;
  const bool reached = run.step_until(
      [&] {
        // Nothing is looked up before the scene is S01 and its entry has ended; until then the
        // current lines may belong to the first-visit quote.
        if (game.story().current_scene() != "S01" || game.is_busy() || game.memory_entry_running()) return false;
        if (write_index < 0) {
          const Lines& shown = game.current_lines();
          const auto it = std::find_if(shown.begin(), shown.end(), writes);
          // Ending the wait here with line still empty is how a memory without a writing line is
          // told apart from one that was not reached in time.
          if (it == shown.end()) return true;
          write_index = static_cast<int>(it - shown.begin());
          line = *it;
        }
        // Also true when the index has gone past the writing line, which is why the test after the
        // wait asks for equality.
        if (game.current_line_index() >= write_index) return true;
        if (game.dialogue_shown() && !game.stage_line_pending()) game._next_line();
        return false;
      },
      3600);
  if (!line) return CheckResult::fail({"no line of the P01 memory writes on the note"});
  Label3D* note = game.world().find_label("BorrowNote");
  Node* base = game.world().find_child("BorrowNoteBase");
  // The cast of a null or differently typed node gives null, so this one test covers both and
  // makes the static_cast further down valid.
  if (!reached || game.current_line_index() != write_index || !note || !dynamic_cast<Node3D*>(base)) {
    run.fail("the P01 memory did not reach its writing line \"" + line->text + "\" with the cabin's note in place");
    return run.result();
  }
  run.step(2);
  const Pixels written = run.app().read_pixels();
  run.shot("room-note.png");
  // The same frame without the label: whatever darkens the paper only with it is the writing.
  note->hide();
  // A step follows hiding and another follows showing, so the bare frame really lacks the label
  // and the game goes on with it in place.
  run.step(1);
  const Pixels bare = run.app().read_pixels();
  note->show();
  run.step(1);
  const std::optional<Rect2> paper = screen_box(run, *static_cast<Node3D*>(base));
  if (!paper) {
    run.fail("at the writing line the note lies behind the view");
    return run.result();
  }
  const glm::vec2 window(static_cast<float>(written.width), static_cast<float>(written.height));
  // Position and size of the middle tenth each way: in a frame of 1280 by 800 it spans x from 576
  // to 704 and y from 360 to 440, and the paper's center must fall inside.
  const Rect2 middle(window * 0.45f, window * 0.1f);
  run.expect(middle.has_point(paper->center()),
             "the writing line turns the view to the note (at " + point_str(paper->center()) + ")",
             "at the writing line the note is not in the middle of the view but at " + point_str(paper->center()));
  // The working game's close-up shows some 7700 pixels of ink on the note at 1280 by 800; less
  // than half of that is no longer "九点到屋" read across the table.
  constexpr int kInkNeeded = 3500;
  const int ink = ink_pixels(written, bare, *paper);
  run.expect(ink >= kInkNeeded,
             "\"九点到屋\" shows on the note: " + std::to_string(ink) + " pixels of ink in " + rect_str(*paper),
             "at the writing line the note " + rect_str(*paper) + " shows " + std::to_string(ink) +
                 " pixels of writing, " + std::to_string(kInkNeeded) + " at least expected");
  return run.result();
}

}  // namespace yt::game::verify
