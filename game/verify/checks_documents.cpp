/*
 * Plays papers, the phone and memories through a real game run and records what the player would
 * find on the screen, in the story and in the saved checkpoint. Each check opens a CheckRun at a
 * chosen step, acts on the game, steps frames so that the action takes effect, and then gives
 * expect() a condition with one text for success and one for failure. A failed expectation does
 * not end a check by itself; the early returns stand where the steps after them would have nothing
 * to work on. The helpers at the top find the reader, open a prop by click and Space, and test
 * that the study is free again. The sweep over the steps calls the controller directly instead of
 * sending clicks, and works through one checkpoint file that it writes, deletes and reads back.
 */
#include "game/verify/checks_documents.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/scene/camera3d.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "game/documents/document_reader.h"
#include "game/documents/phone_evidence.h"
#include "game/hud/widgets.h"
#include "game/story/checkpoint.h"
#include "game/verify/check_nodes.h"
#include "game/verify/check_run.h"

namespace yt::game::verify {
namespace {

// Both captions are compared with the button's text as whole strings, so the two spaces before the
// key names count. Rewording the button in the game means rewording it here.
constexpr const char* kCloseWhileLine = "继续  空格 / Esc";
constexpr const char* kCloseIdle = "放回  Esc";

// Climbs from the HUD root to the topmost node and searches from there, so the reader does not
// have to sit below the HUD. The result can be null: close_text and check_phone both test for it.
DocumentReaderUI* reader_of(GameController& game) {
  Node* top = game.hud().root;
  while (top->parent()) top = top->parent();
  return find_by_type<DocumentReaderUI>(*top, "DocumentReaderUI");
}

// The captions the player reads: the controller's keyboard captions, or the touch overlay's
// short ones when the overlay (installed on every platform, laid out after the controller) is
// there, since its layout is the one drawn.
std::string caption_while_line(GameController& game) { return game.touch_controls() ? "继续" : kCloseWhileLine; }
std::string caption_idle(GameController& game) { return game.touch_controls() ? "放回" : kCloseIdle; }

// The placeholder for a missing reader equals none of the captions, so the comparison fails and
// the reason shows "(no reader)" instead of the check following a null pointer.
std::string close_text(GameController& game) {
  DocumentReaderUI* reader = reader_of(game);
  return reader ? reader->close_button()->text() : std::string("(no reader)");
}

// Compares speaker and text in order and ignores whatever else a line carries. Two empty lists
// count as equal, which is why the callers also ask that a dialogue is shown.
bool same_lines(const Lines& a, const Lines& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].speaker != b[i].speaker || a[i].text != b[i].text) return false;
  return true;
}

// Reads the file anew at each call, so it shows what is on disk at that moment. A file that cannot
// be opened gives a null value; callers ask is_object() before they look at a key.
nlohmann::json saved_checkpoint(const CheckContext& context) {
  std::ifstream in(context.user_data_dir / std::string(kCheckpointFileName));
  if (!in) return nullptr;
  // The last argument turns exceptions off: malformed text comes back as a discarded value, which
  // is not an object either, so a broken file fails the expectation and does not abort the check.
  return nlohmann::json::parse(in, nullptr, false);
}

// Confirms a prop as the player does: a left click on it, then Space.
bool open_prop(CheckRun& run, const std::string& item_id) {
  const auto at = run.pick_point(item_id);
  if (!at) {
    run.fail("the " + item_id + " cannot be clicked in the study view");
    return false;
  }
  run.click(*at);
  // The click is only a queued event until the game steps, so the selection cannot be read before
  // this.
  run.step(2);
  // Tested before Space is pressed, so that a click which picked something else is reported with
  // its point and the item it selected, and not later as a document that did not open.
  if (run.game().pending_selection() != item_id) {
    run.fail("a click on the " + item_id + " at " + point_str(*at) + " selected \"" + run.game().pending_selection() +
             "\"");
    return false;
  }
  run.key(SDL_SCANCODE_SPACE);
  run.step(3);
  // True means that the prop was selected and Space was sent. Whether anything opened is left to
  // the caller, which knows what to expect of each prop.
  return true;
}

// The state a player expects after anything closed: in the study, free to act.
void expect_back_in_study(CheckRun& run, const std::string& what) {
  GameController& game = run.game();
  // Every condition is tested even after one has failed, so a single reason lists all that is
  // wrong, for example "busy, props are not accepted".
  std::vector<std::string> wrong;
  if (game.story().current_scene() != kStudyScene) wrong.push_back("scene " + std::string(game.story().current_scene()));
  if (game.is_busy()) wrong.push_back("busy");
  if (game.document_shown()) wrong.push_back("a document still shown");
  if (game.dialogue_shown()) wrong.push_back("a dialogue still shown");
  if (game.memory_entry_running()) wrong.push_back("a memory entry still running");
  if (!game.accepts_props()) wrong.push_back("props are not accepted");
  if (game.hud().return_button->visible()) wrong.push_back("the return button still shows");
  if (game.hud().eyelids->closure() > 0.001f) wrong.push_back("the eyes are not open");
  if (!game._can_look()) wrong.push_back("the view cannot be turned");
  // Both texts are built before the call, so the joining lambda also runs when the list is empty
  // and then adds nothing.
  run.expect(wrong.empty(), what + ": back in the study, nothing busy, props accepted, eyes open, view free",
             what + ": not ready for the player: " + [&] {
               std::string s;
               for (const auto& w : wrong) s += (s.empty() ? "" : ", ") + w;
               return s;
             }());
}

}  // namespace

CheckResult check_paper(const CheckContext& context) {
  CheckRun run;
  if (!run.open_at(context, "P02")) return run.result();
  GameController& game = run.game();
  // Held by value, so the lines compared below stay those of P02 even when the story moves on.
  const StepRecord p02 = game.story().current_step();

  // The photo, opened with a click and Space, over the study with the step's lines.
  if (!open_prop(run, "photo")) return run.result();
  run.expect(game.document_shown() && game.active_document_id() == "photo", "the photo opens in the reader",
             "confirming the photo did not open it (document \"" + game.active_document_id() + "\")");
  run.expect(game.story().current_scene() == kStudyScene, "the photo is read over the study",
             "the photo opened outside the study");
  run.expect(game.dialogue_shown() && same_lines(game.current_lines(), p02.lines),
             "the P02 lines (" + std::to_string(p02.lines.size()) + ") play over the photo",
             "the P02 lines do not play over the photo");
  // The photo differs from the newspaper below: its lines are running, yet the button is expected
  // to carry the idle caption.
  run.expect(close_text(game) == caption_idle(game), "the close button reads \"" + caption_idle(game) + "\" over the photo at P02, its lines notwithstanding",
             "over the photo at P02 the close button reads \"" + close_text(game) + "\"");
  run.shot("paper-photo.png");
  if (!run.settle()) return run.result();
  // The end of the lines must not advance the story. Only the Esc that follows, which puts the
  // photo down, may take it from P02 to P03.
  run.expect(game.document_shown() && game.story().current_step_id() == "P02",
             "the photo stays open after its lines, the story still at P02",
             "after its lines the photo closed by itself or the story moved");
  run.key(SDL_SCANCODE_ESCAPE);
  run.step(2);
  if (!run.settle()) return run.result();
  run.expect(game.story().current_step_id() == "P03" && !game.document_shown(),
             "Esc puts the photo down and the story moves on to P03",
             "putting the photo down left the story at " + std::string(game.story().current_step_id()));
  run.expect(game.story().has_seen_document("photo"), "the photo counts as seen", "the photo is not recorded as seen");

  // The newspaper: its read lines over it, the close button's captions follow the lines.
  const StepRecord p03 = game.story().current_step();
  if (!open_prop(run, "newspaper")) return run.result();
  run.expect(game.document_shown() && game.active_document_id() == "newspaper", "the newspaper opens in the reader",
             "confirming the newspaper did not open it");
  // The newspaper is held against read_lines, where the photo was held against lines: a step
  // record keeps the two lists apart, and mixing them up here would compare the wrong dialogue.
  run.expect(game.dialogue_shown() && same_lines(game.current_lines(), p03.read_lines),
             "the newspaper's read lines (" + std::to_string(p03.read_lines.size()) + ") play over it",
             "the newspaper's read lines do not play over it");
  run.step(2);
  run.expect(close_text(game) == caption_while_line(game), "while a read line runs the close button reads \"" + caption_while_line(game) + "\"",
             "while a line runs the close button reads \"" + close_text(game) + "\"");
  run.shot("paper-newspaper.png");
  // Esc while a line runs only moves the line on.
  run.step_until([&] { return !game.is_busy() && !game.stage_line_pending(); }, 600);
  // Taken after the wait for a game that is neither busy nor holding a stage line, so that the
  // index belongs to a line Esc can move on.
  const int line_before = game.current_line_index();
  run.key(SDL_SCANCODE_ESCAPE);
  run.step(2);
  run.expect(game.document_shown() && (game.current_line_index() == line_before + 1 || !game.dialogue_shown()),
             "Esc during a read line moves the line on and keeps the newspaper open",
             "Esc during a read line closed the newspaper or did not move the line (line " +
                 std::to_string(line_before) + " -> " + std::to_string(game.current_line_index()) + ")");
  if (!run.settle()) return run.result();
  run.step(2);
  run.expect(game.document_shown() && close_text(game) == caption_idle(game),
             "after the read lines the close button reads \"" + caption_idle(game) + "\"",
             "after the read lines the close button reads \"" + close_text(game) + "\"" +
                 (game.document_shown() ? "" : " (the newspaper closed by itself)"));
  // The same key that moved a line on above now has no line to move, so it puts the newspaper
  // down.
  run.key(SDL_SCANCODE_ESCAPE);
  run.step(2);
  if (!run.settle()) return run.result();
  run.expect(game.story().current_step_id() == "P04" && !game.document_shown(),
             "putting the newspaper down moves the story on to P04",
             "putting the newspaper down left the story at " + std::string(game.story().current_step_id()));
  expect_back_in_study(run, "after the newspaper");
  return run.result();
}

CheckResult check_phone(const CheckContext& context) {
  CheckRun run;
  if (!run.open_at(context, "P09")) return run.result();
  GameController& game = run.game();
  if (!open_prop(run, "phone")) return run.result();
  DocumentReaderUI* reader = reader_of(game);
  // The reader is used without a test from here on, so its absence ends the check at once with a
  // result of its own.
  if (!reader) return CheckResult::fail({"the game has no document reader"});
  PhoneEvidence* phone = reader->phone();
  // The home page is open as a document while no record is active: document_shown() is true and
  // the active id is empty. Code that takes an empty id for a closed reader would be wrong here.
  run.expect(game.document_shown() && phone && phone->is_visible_in_tree() && phone->page() == "home" &&
                 game.active_document_id().empty(),
             "the phone opens on its home page, no record active",
             "the phone did not open on its home page (page \"" + (phone ? phone->page() : std::string("-")) +
                 "\", document \"" + game.active_document_id() + "\")");
  run.expect(phone && phone->home_cards().count("chat") && phone->home_cards().count("call") &&
                 !reader->tabs_row()->is_visible_in_tree(),
             "the home page offers the chat and the call record, the tabs row hidden",
             "the phone's home page does not offer both records with the tabs hidden");
  run.shot("phone-home.png");
  // Stops on any failure so far, because the next step takes the chat card from home_cards() with
  // at(), which needs the card to be there, and uses the phone pointer unchecked.
  if (run.failed() || !phone) return run.result();

  // The chat record from its home card; the step's read lines play over it.
  phone->home_cards().at("chat")->activate();
  run.step(3);
  run.expect(game.active_document_id() == "chat" && phone->page() == "chat" && !phone->messages().empty(),
             "the chat card shows the chat record with " + std::to_string(phone->messages().size()) + " messages",
             "the chat card did not show the chat record (page \"" + phone->page() + "\")");
  // Collects the captions of the row's direct children that are buttons, in their order. The whole
  // list is compared, so an extra tab or a swapped pair fails as well as a missing one.
  std::vector<std::string> tabs;
  for (const auto& child : reader->tabs_row()->children())
    if (auto* b = dynamic_cast<Button*>(child.get())) tabs.push_back(b->text());
  run.expect(reader->tabs_row()->is_visible_in_tree() && tabs == std::vector<std::string>{"聊天截图", "通话原截图"},
             "the tabs \"聊天截图\" and \"通话原截图\" show over the record",
             "the record's tabs are not \"聊天截图\", \"通话原截图\" (" + std::to_string(tabs.size()) + " tabs)");
  run.expect(game.story().has_seen_document("chat"), "the chat counts as seen", "the chat is not recorded as seen");
  run.shot("phone-chat.png");
  // The read lines that began with the chat have to end before the tab is used, so that the switch
  // is tested on a game at rest.
  if (!run.settle()) return run.result();

  // The call record by its tab.
  Button* call_tab = nullptr;
  for (const auto& child : reader->tabs_row()->children())
    if (auto* b = dynamic_cast<Button*>(child.get()); b && b->text() == "通话原截图") call_tab = b;
  if (!call_tab) return run.result();
  // Like the chat card, the tab is activated directly and not through a pointer event, so its
  // place on the screen is not part of this check.
  call_tab->activate();
  run.step(3);
  run.expect(game.active_document_id() == "call" && phone->page() == "call" && !phone->call_fields().empty(),
             "the call tab switches to the call record (" + std::to_string(phone->call_fields().size()) + " fields)",
             "the call tab did not show the call record (page \"" + phone->page() + "\")");
  // Asks for both records again after the switch: seeing the call must add to what was seen and
  // not replace the chat.
  run.expect(game.story().has_seen_document("call") && game.story().has_seen_document("chat"),
             "both records count as seen", "switching records lost a seen document");
  run.shot("phone-call.png");
  if (!run.settle()) return run.result();

  // Closing returns to the study, the step's answer ready.
  run.key(SDL_SCANCODE_ESCAPE);
  run.step(2);
  if (!run.settle()) return run.result();
  run.expect(!game.document_shown() && !phone->is_visible_in_tree(), "Esc puts the phone away",
             "Esc did not put the phone away");
  expect_back_in_study(run, "after the phone");
  // The step must still be P09 here, since closing the phone only makes the answer available and
  // does not give it.
  run.expect(game.hud().response_button->visible() && game.story().current_step_id() == "P09",
             "the P09 answer is offered once the chat was read",
             "after reading the chat no answer is offered (step " + std::string(game.story().current_step_id()) + ")");
  // Read only after the phone is closed and the game has settled, because the write on closing is
  // what is being examined.
  const nlohmann::json saved = saved_checkpoint(context);
  run.expect(saved.is_object() && saved["documents_seen"].contains("chat") && saved["documents_seen"].contains("call"),
             "the checkpoint written on closing records both records as seen",
             "the checkpoint after closing the phone does not record the chat and the call");
  return run.result();
}

// Takes every listed step through the same round: put the game at the step, delete the checkpoint,
// open what the step targets, close it, and look at the study and at the newly written file. The
// way in between depends on the step: a memory, the final note at P11, or a document.
CheckResult check_closure(const CheckContext& context) {
  CheckRun run;
  // Has to be set before open_at to apply to that run. At 0.05 seconds a step, the 60 steps after
  // the turn below are 3 seconds of game time and the limit of 2400 steps is two minutes.
  run.step_seconds = 1.0 / 20.0;  // a sweep over every step: coarse steps keep it short
  if (!run.open_at(context, "P01")) return run.result();
  const std::filesystem::path saved_file = context.user_data_dir / std::string(kCheckpointFileName);
  // Written out by hand, so a step added to the story is covered only when its id is added here
  // too. P01 must stay first, as it uses the game that open_at has just started.
  const std::vector<std::string> steps = {"P01", "P02", "P03", "P04", "P05A", "P05B", "P06",
                                          "P07", "P08", "P09", "P10", "P11"};
  for (const std::string& id : steps) {
    if (id != "P01") {
      auto record = checkpoint_at_step(run.data(), id);
      // The quotes of first visits are the memory_intro check's: here every memory opens at once.
      if (record) {
        (*record)["memory_intros_seen"][id] = true;
        (*record)["memory_intros_seen"]["watch"] = true;
      }
      std::string error;
      // A null record ends the condition before it is dereferenced; the reason then has an empty
      // error text. The loop goes on with the next id, which writes a checkpoint of its own and
      // does not depend on this one.
      if (!record || !write_file_atomic(saved_file, checkpoint_file_text(*record), &error)) {
        run.fail("no checkpoint for " + id + " " + error);
        continue;
      }
      if (!run.restart_and_resume()) return run.result();
    }
    GameController& game = run.game();  // a new game for every step
    if (game.story().current_step_id() != id) {
      run.fail("resuming at " + id + " gave step " + std::string(game.story().current_step_id()));
      continue;
    }
    // A copy is needed: closing a paper can move the story on, and the texts below still have to
    // name the target of the step that was begun.
    const StepRecord step = game.story().current_step();
    // With the old file gone, the test at the end of the round can only be met by a checkpoint
    // written during this round.
    std::filesystem::remove(saved_file);
    if (step.is_memory()) {
      // Turn away from the default view first: coming back must restore this view.
      game._turn_camera({-9.0f, 5.0f});
      // Lets the glide of the turn come to rest, so that the view recorded next is the one the
      // game should bring back.
      run.step(60);
      const glm::vec3 before = game.camera().rotation_degrees();
      game._interact(step.target);
      if (!run.step_until([&] { return game.story().current_scene() == step.scene && !game.is_busy(); }, 2400)) {
        run.fail(id + ": the memory " + step.scene + " was not entered");
        continue;
      }
      if (step.scene == "S02") {
        // The practice record and the watch's own memory inside the practice memory.
        run.step_until([&] { return game.accepts_props(); }, 600);
        game._interact("paper");
        run.step(3);
        // Read while the record is still open, since closing it clears what this looks at.
        const bool record = game.active_document_id() == "_practice_record";
        game._close_document();
        run.step(3);
        run.expect(record && !game.document_shown() && game.story().current_scene() == "S02" && !game.is_busy(),
                   id + ": the practice record opens and closes back into the practice memory",
                   id + ": the practice record did not open and close back into S02");
        game._interact("watch");
        const bool watch =
            run.step_until([&] { return game.story().current_scene() == "S03" && !game.is_busy(); }, 2400);
        game._return_memory();
        // Coming back here ends in a memory and not in the study, so the wait itself asks that no
        // memory entry is running; for the study expect_back_in_study tests that.
        const bool back = run.step_until(
            [&] { return game.story().current_scene() == "S02" && !game.is_busy() && !game.memory_entry_running(); },
            2400);
        run.expect(watch && back, id + ": the watch memory S03 returns into S02",
                   id + ": the watch memory did not enter and return into S02");
      }
      std::filesystem::remove(saved_file);  // what is on disk now must be written by the way back
      game._return_memory();
      // The outcome of the wait is not used: if the study is not reached, expect_back_in_study
      // names the scene and everything else that is wrong.
      run.step_until([&] { return game.story().current_scene() == kStudyScene && !game.is_busy(); }, 2400);
      run.step(3);
      expect_back_in_study(run, id + " memory " + step.scene);
      const glm::vec3 after = game.camera().rotation_degrees();
      // Pitch and yaw may each be off by less than 0.05 degrees; roll is not compared.
      run.expect(std::abs(after.x - before.x) < 0.05f && std::abs(after.y - before.y) < 0.05f,
                 id + ": the study view left is restored", id + ": the view came back at pitch " +
                     std::to_string(after.x) + ", yaw " + std::to_string(after.y) + " instead of " +
                     std::to_string(before.x) + ", " + std::to_string(before.y));
      run.expect(game.hud().response_button->visible(), id + ": the answer is offered after the memory",
                 id + ": no answer is offered after the memory");
    } else if (id == "P11") {
      // The last step only reads: the medical note opens and closes without moving the story.
      game._interact("medical");
      run.step(3);
      const bool opened = game.document_shown() && game.active_document_id() == "medical";
      run.settle();
      game._close_document();
      run.settle();
      run.expect(opened && game.story().current_step_id() == "P11", id + ": the medical note opens and closes",
                 id + ": the medical note did not open and close at P11");
      expect_back_in_study(run, id + " medical note");
    } else {
      // The chat and the call are records inside the phone and not props of their own, so the
      // phone is opened first and then switched to the record.
      if (step.target == "chat" || step.target == "call") {
        game._interact("phone");
        run.step(3);
        game._switch_document(step.target);
      } else {
        game._interact(step.target);
      }
      run.step(3);
      // Taken before the document is closed, and tested only after the game is back at rest.
      const bool opened = game.document_shown() && game.active_document_id() == step.target;
      run.settle();
      game._close_document();
      run.step(2);
      run.settle();
      run.expect(opened, id + ": the " + step.target + " opens", id + ": the " + step.target + " did not open");
      expect_back_in_study(run, id + " " + step.target);
    }
    const nlohmann::json saved = saved_checkpoint(context);
    // Compared with the story's present index and not with that of `id`: putting down the photo at
    // P02 moves the story to P03, so the file must then hold the index of P03.
    run.expect(saved.is_object() && saved["step_index"] == game.story().step_index(),
               id + ": a checkpoint at step index " + std::to_string(game.story().step_index()) + " is written",
               id + ": no checkpoint was written after coming back");
  }
  return run.result();
}

}  // namespace yt::game::verify
