// A paper a line is read over stays readable: while the step's lines play over the case file
// and the chat record, the part of the page in view holds at least five lines of text, on a
// 3:2, a 16:10 and a 16:9 window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ui/scroll_container.h"
#include "game/documents/document_reader.h"
#include "game/documents/phone_evidence.h"
#include "tests/playthrough/step_run_fixture.h"
#include "tests/support/harness.h"

namespace yt::game {
namespace {

using ReadingLines = StepRunTest;

// A line of the reader's body text: 24-pixel glyphs and 8 pixels between lines.
constexpr float kTextLine = 32.0f;

TEST_P(ReadingLines, FiveLinesOfThePaperStayInViewUnderEveryLine) {
  const glm::ivec2 window = GetParam();
  struct Case {
    const char* step;
    const char* document;
  };
  for (const Case& c : {Case{"P10", "case"}, Case{"P09", "chat"}}) {
    ASSERT_TRUE(open_at(c.step, window));
    GameController& game = run.game();
    if (std::string(c.document) == "chat") {
      game._interact("phone");
      run.step(2);
      game._switch_document("chat");
    } else {
      game._interact(c.document);
    }
    ASSERT_TRUE(run.step_until([&] { return game.document_shown() && game.dialogue_shown(); }, 300)) << c.step;
    int lines_seen = 0;
    for (int frame = 0; frame < 3000 && game.dialogue_shown(); ++frame) {
      if (game.is_busy()) {
        run.step();
        continue;
      }
      run.step(3);
      DocumentReaderUI* reader = game.document_reader();
      ScrollContainer* view = std::string(c.document) == "chat" ? reader->phone()->scroll_area() : reader->page_view();
      if (!view->is_visible_in_tree()) view = reader->body_view();
      const float shown = view->global_rect().intersection(reader->global_rect()).size.y;
      ++lines_seen;
      if (const char* shots = std::getenv("READING_SHOTS"))
        yt::test::save_png(run.app().read_pixels(), std::string(shots) + "/" + c.document + "-" +
                                                        std::to_string(window.x) + "-" + std::to_string(lines_seen) + ".png");
      EXPECT_GE(shown, 5 * kTextLine) << c.document << " under \"" << game.current_lines()[game.current_line_index()].text
                                      << "\" shows " << shown << " pixels of its page on a " << window.x << "x"
                                      << window.y << " window";
      game._next_line();
      run.step();
    }
    EXPECT_GE(lines_seen, 2) << c.step;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ReadingLines,
                         ::testing::Values(glm::ivec2(1024, 680), glm::ivec2(1280, 800), glm::ivec2(1920, 1080)),
                         StepRunTest::window_name);

}  // namespace
}  // namespace yt::game
