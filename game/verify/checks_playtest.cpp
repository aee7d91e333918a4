/*
 * Plays two situations through CheckRun objects: the inner-voice line at the end of the P02
 * answer, and the chat record at two window sizes. A scenario opens the game at a step, drives it
 * by controller calls or by key and mouse input, and records its expectations in the run it was
 * given, returning early once the rest could not be judged. The entry point at the end gives each
 * scenario a run of its own and merges the results, so one that stops early does not keep the
 * others from running.
 */
#include "game/verify/checks_playtest.h"

#include <fstream>

#include "engine/ui/scroll_container.h"
#include "game/documents/document_reader.h"
#include "game/documents/phone_evidence.h"
#include "game/hud/inner_monologue.h"
#include "game/story/checkpoint.h"
#include "game/verify/check_nodes.h"
#include "game/verify/check_run.h"

namespace yt::game::verify {
namespace {

bool inner_line_on_show(GameController& game) {
  // The index is tested at both ends before it is used, so an empty list or an index of -1 reads
  // as no inner line.
  const Lines& lines = game.current_lines();
  const int i = game.current_line_index();
  return i >= 0 && i < static_cast<int>(lines.size()) &&
         lines[static_cast<std::size_t>(i)].speaker.find("心声") != std::string::npos;
}

// P02's answer ends on the player's inner voice. A player who clicks the newspaper while that
// line shows and presses Space must hear the line out, and the study must save P03 after it.
void inner_line_keeps_the_answer(const CheckContext& context, CheckRun& run) {
  if (!run.open_at(context, "P02")) return;
  GameController& game = run.game();
  game._interact("photo");
  if (!run.settle()) return;
  run.key(SDL_SCANCODE_ESCAPE);  // put the photo down: the answer's lines begin
  run.step(2);
  bool met = false;
  // The loop ends when the lines run out; the cap of 4000 passes keeps a sequence that never ends
  // from hanging the check.
  for (int i = 0; i < 4000 && !game.current_lines().empty(); ++i) {
    // No key is sent while the game is busy or a stage line is pending, so Space falls only on a
    // line that is ready for it.
    if (game.is_busy() || game.stage_line_pending()) {
      run.step();
      continue;
    }
    // The flag limits the click to the first inner line met. The Space below then follows that
    // click directly, which is the order under test.
    if (inner_line_on_show(game) && !met) {
      met = true;
      run.step(10);
      run.expect(game.dialogue_shown(), "during the inner line the answer's sequence is on show",
                 "during the inner line the game reads as if no line were on show");
      const auto at = run.pick_point("newspaper");
      if (!at) {
        run.fail("the newspaper cannot be clicked during the inner line");
        return;
      }
      run.click(*at);
      run.step(2);
    }
    run.key(SDL_SCANCODE_SPACE);
    run.step(3);
    // Stop at an open paper, so that the next Space does not act on it; the expectation below
    // reports it by its id.
    if (game.document_shown()) break;
  }
  run.expect(met, "the P02 answer has an inner-voice line", "no inner-voice line came in the P02 answer");
  run.expect(!game.document_shown(), "a click and Space during the line go on with the line, no paper opens",
             "a click and Space during the line opened \"" + game.active_document_id() + "\" over the answer");
  if (game.document_shown()) return;
  if (!run.settle()) return;
  std::ifstream in(context.user_data_dir / std::string(kCheckpointFileName));
  // Parsing without exceptions turns broken JSON into a discarded value, and a file that does not
  // open gives null. Neither is an object, so both count as not saved at P03.
  const nlohmann::json saved = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  const bool at_p03 = saved.is_object() && saved.value("step_index", -1) == static_cast<int>(game.story().step_index());
  run.expect(game.story().current_step_id() == "P03" && at_p03, "after the answer the study saves step P03",
             "after the answer the checkpoint is " + (saved.is_object() ? saved.dump() : std::string("missing")) +
                 " with the story at " + std::string(game.story().current_step_id()));
}

// The chat record at P09 opens with its read lines. On a laptop's window as on a larger one,
// the reader ends above the inner-voice caption that reads over it, and the chat still shows
// whole messages between the two.
void phone_record_keeps_its_messages(const CheckContext& context, CheckRun& run, int width, int height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (!run.open_at(context, "P09", true, width, height)) return;
  GameController& game = run.game();
  game._interact("phone");
  run.step(3);
  game._switch_document("chat");
  run.step(5);
  // Climb to the topmost node first, so the search for the reader covers the whole tree and not
  // just the HUD's branch.
  Node* top = game.hud().root;
  while (top->parent()) top = top->parent();
  auto* reader = find_by_type<DocumentReaderUI>(*top, "DocumentReaderUI");
  if (!reader || !game.document_shown() || game.active_document_id() != "chat") {
    run.fail("the chat record did not open from the phone at " + size);
    return;
  }
  run.expect(game.dialogue_shown(), "the chat's read lines run over it at " + size, "no line runs over the chat record");
  // The first line is the player's thought: wait until its caption strip shows.
  const Control* caption = game.hud().inner_caption;
  // The outcome of this wait is not tested here: if the strip has not shown after 240 steps, the
  // else branch below records the failure.
  run.step_until([&] { return caption->is_visible_in_tree() && caption->size().y > 0; }, 240);
  const Rect2 panel = reader->global_rect();
  const Rect2 area = reader->phone()->scroll_area()->global_rect();
  // Only bubbles that lie entirely inside the scroll area count; one cut by its edge does not.
  int whole = 0;
  for (const MessageBubble* m : reader->phone()->messages())
    if (area.encloses(m->global_rect())) ++whole;
  run.expect(whole >= 2, "with a line over it at " + size + " the chat shows " + std::to_string(whole) + " whole messages",
             "with a line over it at " + size + " the chat shows " + std::to_string(whole) +
                 " whole messages in " + std::to_string(int(area.size.y)) + " pixels");
  if (caption->is_visible_in_tree()) {
    const Rect2 strip = caption->global_rect();
    // Window y grows downward, so the phone must end at or before the strip's top: a bottom of 500
    // over a top of 500 passes, 501 fails.
    run.expect(panel.bottom() <= strip.top(), "at " + size + " the phone ends above the caption strip",
               "at " + size + " the caption strip (top " + std::to_string(int(strip.top())) +
                   ") covers the phone (bottom " + std::to_string(int(panel.bottom())) + ")");
  } else {
    run.fail("no caption strip showed over the chat at " + size);
  }
  run.shot("playtest-chat-" + size + ".png");
}

}  // namespace

CheckResult check_playtest_fixes(const CheckContext& context) {
  CheckRun answer;
  inner_line_keeps_the_answer(context, answer);
  CheckRun laptop;
  phone_record_keeps_its_messages(context, laptop, 1024, 680);
  CheckRun phone;
  phone_record_keeps_its_messages(context, phone, 1280, 800);
  std::vector<std::string> examined, reasons;
  for (CheckRun* run : {&answer, &laptop, &phone}) {
    CheckResult r = run->result();
    // A passed run hands on what it examined, any other its reasons. One reason is enough to fail
    // the whole check, and then the findings of the passed runs are left out.
    auto& into = r.outcome == CheckResult::Outcome::passed ? examined : reasons;
    auto& from = r.outcome == CheckResult::Outcome::passed ? r.examined : r.reasons;
    into.insert(into.end(), from.begin(), from.end());
  }
  return reasons.empty() ? CheckResult::pass(examined) : CheckResult::fail(reasons);
}

}  // namespace yt::game::verify
