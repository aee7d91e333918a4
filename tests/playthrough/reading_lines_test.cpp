// A paper a line is read over stays readable: while the step's lines play over the case file
// and the chat record, the part of the page in view holds at least five lines of text and
// the part the line speaks of, on a 3:2, a 16:10 and a 16:9 window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/ui/label.h"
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

// What each line read over the two papers speaks of, as it is written on the paper.
const std::map<std::string, std::string> kSpokenOf = {
    {"九点三十九分，两个人走进下坡那条路。前面那个举着手机照路。", "两人先后进入，前面一人举着手机照明"},
    {"核查记录里，四个人各说了一句。最后一句是我的。", "核查记录"},
    {"郑绮手机里的截图。九点十分，苏晴问我是不是先过去了。", "若衡是不是先过去了"},
    {"票在我这儿。她还说，韩屿问下坡那条能不能走。", "韩屿问，下坡那条近不近"},
    {"那会儿，我们已经在旅店了。", "我们在旅店"},
};

// The label of `view` whose text holds `words`, or null.
Label* label_with(ScrollContainer& view, const std::string& words) {
  Label* found = nullptr;
  view.visit([&](Node& n) {
    if (auto* l = dynamic_cast<Label*>(&n); l && !found && l->text().find(words) != std::string::npos) found = l;
  });
  return found;
}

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
      const std::string said = game.current_lines()[static_cast<size_t>(game.current_line_index())].text;
      EXPECT_GE(shown, 5 * kTextLine) << c.document << " under \"" << said << "\" shows " << shown
                                      << " pixels of its page on a " << window.x << "x" << window.y << " window";
      if (auto spoken = kSpokenOf.find(said); spoken != kSpokenOf.end()) {
        Label* part = label_with(*view, spoken->second);
        ASSERT_NE(part, nullptr) << "no \"" << spoken->second << "\" on the " << c.document;
        const Rect2 seen = view->global_rect().intersection(reader->global_rect());
        EXPECT_TRUE(seen.encloses(part->global_rect()))
            << "under \"" << said << "\" the " << c.document << "'s \"" << spoken->second << "\" lies at "
            << verify::rect_str(part->global_rect()) << ", outside the part in view " << verify::rect_str(seen)
            << " on a " << window.x << "x" << window.y << " window";
      }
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
