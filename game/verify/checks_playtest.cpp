#include "game/verify/checks_playtest.h"

#include <fstream>

#include "engine/ui/scroll_container.h"
#include "game/documents/document_reader.h"
#include "game/documents/phone_evidence.h"
#include "game/story/checkpoint.h"
#include "game/verify/check_nodes.h"
#include "game/verify/check_run.h"

namespace yt::game::verify {
namespace {

bool inner_line_on_show(GameController& game) {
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
  for (int i = 0; i < 4000 && !game.current_lines().empty(); ++i) {
    if (game.is_busy() || game.stage_line_pending()) {
      run.step();
      continue;
    }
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
    if (game.document_shown()) break;
  }
  run.expect(met, "the P02 answer has an inner-voice line", "no inner-voice line came in the P02 answer");
  run.expect(!game.document_shown(), "a click and Space during the line go on with the line, no paper opens",
             "a click and Space during the line opened \"" + game.active_document_id() + "\" over the answer");
  if (game.document_shown()) return;
  if (!run.settle()) return;
  std::ifstream in(context.user_data_dir / std::string(kCheckpointFileName));
  const nlohmann::json saved = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  const bool at_p03 = saved.is_object() && saved.value("step_index", -1) == static_cast<int>(game.story().step_index());
  run.expect(game.story().current_step_id() == "P03" && at_p03, "after the answer the study saves step P03",
             "after the answer the checkpoint is " + (saved.is_object() ? saved.dump() : std::string("missing")) +
                 " with the story at " + std::string(game.story().current_step_id()));
}

// The chat record at P09 opens with its read lines, which shorten the reader.
void phone_record_keeps_its_messages(const CheckContext& context, CheckRun& run) {
  if (!run.open_at(context, "P09")) return;
  GameController& game = run.game();
  game._interact("phone");
  run.step(3);
  game._switch_document("chat");
  run.step(5);
  Node* top = game.hud().root;
  while (top->parent()) top = top->parent();
  auto* reader = find_by_type<DocumentReaderUI>(*top, "DocumentReaderUI");
  if (!reader || !game.document_shown() || game.active_document_id() != "chat") {
    run.fail("the chat record did not open from the phone");
    return;
  }
  run.expect(game.dialogue_shown(), "the chat's read lines run over it", "no line runs over the chat record");
  const Rect2 area = reader->phone()->scroll_area()->global_rect();
  run.expect(area.size.y >= 100.0f, "with a line over it the chat still shows " + std::to_string(int(area.size.y)) +
                                        " pixels of messages",
             "with a line over it the chat's messages get " + std::to_string(int(area.size.y)) + " pixels");
  run.shot("playtest-chat.png");
}

}  // namespace

CheckResult check_playtest_fixes(const CheckContext& context) {
  CheckRun answer;
  inner_line_keeps_the_answer(context, answer);
  CheckRun phone;
  phone_record_keeps_its_messages(context, phone);
  CheckResult a = answer.result();
  CheckResult b = phone.result();
  if (a.outcome == CheckResult::Outcome::passed && b.outcome == CheckResult::Outcome::passed) {
    a.examined.insert(a.examined.end(), b.examined.begin(), b.examined.end());
    return a;
  }
  std::vector<std::string> reasons = a.reasons;
  reasons.insert(reasons.end(), b.reasons.begin(), b.reasons.end());
  return CheckResult::fail(reasons);
}

}  // namespace yt::game::verify
