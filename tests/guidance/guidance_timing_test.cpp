// The guidance's timing with a stand-in game: stuck players, useless clicks, the reading tip,
// remarks and their limits, and what takes a hint away.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/ui/label.h"
#include "engine/ui/utf8.h"
#include "game/hud/widgets.h"
#include "tests/guidance/fake_guidance_host.h"

namespace yt::game {
namespace {

using test::FakeGuidanceHost;

// Steps PlayerGuidance through simulated time in small frames, with a FakeGuidanceHost standing
// for the game, and checks which hint is up, what the hint log holds and how far the timers have
// run. Tests change the host's view or send input events, then run frames, because the controller
// notices changes to the view when a frame runs. Table tests mostly build their own host and
// guidance per row, so timers and per-stage limits start afresh. Waits are chosen just short of or
// just past a limit, so changing a duration in the guidance means changing the sums here.
class GuidanceTiming : public ::testing::Test {
 public:
  void SetUp() override {
    guidance.set_text_measure([](const std::string& text, float wrap) {
      const float w = 24.0f * static_cast<float>(utf8_length(text));
      if (wrap <= 0) return glm::vec2(w, 24);
      // With a wrap of 10, five characters are 120 wide and 120 / 24 gives 5 lines: the line width
      // never counts as less than one character.
      const float lines = std::ceil(w / std::max(24.0f, wrap));
      return glm::vec2(std::min(w, wrap), 24 * lines);
    });
    guidance.setup(test::sample_lines(), {}, ResourceRoots::standard());
  }
  // Runs the game for `seconds` in frames of 1/20 s.
  void run(double seconds) {
    // The small margin absorbs rounding in the repeated sum of 0.05, which could otherwise end
    // just below `seconds` and add a frame. A time shorter than one frame still runs a full frame.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) guidance.frame(0.05);
  }
  void press(InputEvent e) { guidance.input(e); }
  // Press and release come without motion between them, so this is a click and not a drag of the
  // view. It costs one frame of game time, so three clicks add 0.15 s to the sums in the tests.
  void click() {
    InputEvent e;
    e.kind = InputKind::mouse_button;
    e.button = mouse_left;
    e.pressed = true;
    guidance.input(e);
    e.pressed = false;
    guidance.input(e);
    run(0.05);  // judged once the controller has handled its release
  }
  // Only the press is sent. Tests use it to take a hint away and to restart the wait for input.
  void key() {
    InputEvent e;
    e.kind = InputKind::key;
    e.pressed = true;
    e.scancode = SDL_SCANCODE_A;
    guidance.input(e);
  }
  // Counts from the log, which keeps hints that have already gone, so it tells how many were ever
  // shown and not what is up now.
  int thoughts(bool targeted) const {
    int n = 0;
    for (const auto& h : guidance.hint_log()) n += h.kind == "thought" && h.targeted == targeted;
    return n;
  }

  // The guidance is built from the host, so the host must be declared first.
  FakeGuidanceHost host;
  PlayerGuidance guidance{host};
};

TEST_F(GuidanceTiming, UselessClicksBringTheTargetedThoughtTwiceAtMost) {
  for (int i = 0; i < 3; ++i) click();
  run(0.1);
  ASSERT_EQ(guidance.hint_kind(), "thought");
  EXPECT_EQ(host.caption, "手边这只杯子。");
  EXPECT_EQ(host.caption_key, "0|手边这只杯子。");
  // Showing the thought uses up the clicks that brought it; the next one needs new mistakes.
  EXPECT_EQ(guidance.mistakes(), 0);

  // Three more during the 12 s cooldown: the clicks take the thought away and bring nothing.
  run(2);
  for (int i = 0; i < 3; ++i) click();
  EXPECT_FALSE(guidance.presenting());
  // Since the thought about 10.2 s have passed, which is still inside the cooldown; the next 2.2 s
  // carry it past 12 s.
  run(8);
  EXPECT_EQ(thoughts(true), 1);
  run(2.2);  // the cooldown ends: the second and last targeted thought at once
  // The three clicks made during the cooldown were kept, so no further click is needed once it
  // ends.
  EXPECT_EQ(thoughts(true), 2);
  EXPECT_EQ(guidance.hint_kind(), "thought");

  key();
  // 13 s outlast the cooldown, so what holds back a third targeted thought is the limit per stage.
  // A general thought may still appear in this time, and thoughts(true) leaves it out.
  run(13);
  for (int i = 0; i < 3; ++i) click();
  run(13);
  EXPECT_EQ(thoughts(true), 2) << "no third targeted thought at one stage";
}

TEST_F(GuidanceTiming, ClicksThatMoveTheStoryAreNotMistakes) {
  struct Case {
    const char* what;
    std::function<void(GuidanceView&)> change;
    int mistakes;
    glm::vec2 moved{0.0f};  // how far the pointer went while the button was held
  };
  // The view is changed between press and release, and what counts is whether it differs from how
  // it was at the press. A move of (12, 0) is exactly 12 long and still a click; (9, 9) is about
  // 12.7 long and a drag, although neither axis alone reaches 12.
  const Case cases[] = {
      {"a click on nothing", [](GuidanceView&) {}, 1},
      {"a click on nothing that moved 12 pixels", [](GuidanceView&) {}, 1, {12, 0}},
      {"a drag of the view past 12 pixels", [](GuidanceView&) {}, 0, {9, 9}},
      {"a click that selects another object", [](GuidanceView& v) { v.selected_object = "cup"; }, 0},
      {"a selection after an inner-voice line",
       [](GuidanceView& v) {
         // Selecting an object normally counts as progress, as in the row above, but not when the
         // last bubble came from the inner voice.
         v.selected_object = "cup";
         v.last_bubble_speaker = "唐若衡（心声）";
       },
       1},
      {"a click that opens a paper", [](GuidanceView& v) { v.reader_open = true; }, 0},
      {"a click that changes the story state", [](GuidanceView& v) { v.checkpoint = "{\"evidence\":1}"; }, 0},
      {"a click that starts a transition", [](GuidanceView& v) { v.busy = true; }, 0},
  };
  for (const Case& c : cases) {
    FakeGuidanceHost h;
    PlayerGuidance g(h);
    g.setup(test::sample_lines(), {}, ResourceRoots::standard());
    InputEvent e;
    e.kind = InputKind::mouse_button;
    e.button = mouse_left;
    e.pressed = true;
    e.position = {300, 200};
    g.input(e);
    // The press is judged as a click only once it is released without dragging the view.
    c.change(h.view);
    // The button is still down in this frame. Judging now would count a drag as a mistake before
    // its motion has been seen.
    g.frame(0.01);
    EXPECT_EQ(g.mistakes(), 0) << c.what << ": judged before its release";
    InputEvent motion;
    motion.kind = InputKind::mouse_motion;
    // Bit 1 is the left button, so the motion belongs to the press being held.
    motion.button_mask = 1u;
    motion.position = e.position + c.moved;
    g.input(motion);
    e.pressed = false;
    e.position = motion.position;
    g.input(e);
    // The release is judged in the next frame, not inside input().
    g.frame(0.01);
    EXPECT_EQ(g.mistakes(), c.mistakes) << c.what;
  }
}

TEST_F(GuidanceTiming, AGeneralThoughtAfterTwentyFiveSecondsOncePerStageAndPhase) {
  InputEvent look;
  look.kind = InputKind::mouse_motion;
  look.button_mask = 4;  // right button held: turning the view is input, not progress
  run(20);
  press(look);
  EXPECT_EQ(guidance.input_wait(), 0.0);
  // Input and progress have separate clocks: the look resets the first and leaves the second at
  // about 20 s. The general thought follows the second, so it comes 5.1 s later.
  EXPECT_GT(guidance.progress_wait(), 19.0);
  run(5.1);
  ASSERT_EQ(guidance.hint_kind(), "thought");
  EXPECT_EQ(host.caption, "桌上还有东西。");
  run(7);  // its life of 6 s ends
  EXPECT_FALSE(guidance.presenting());
  EXPECT_EQ(host.caption, "");
  // Another 25 s pass without progress, but this stage and phase have already had their general
  // thought.
  run(30);
  EXPECT_EQ(thoughts(false), 1);

  host.view.step = "P02";  // a new stage, and progress
  host.view.checkpoint = "{\"step_index\":1}";
  // Both the limit per stage and the progress clock start again with the new step, so the full 25
  // s have to pass once more.
  run(25.2);
  EXPECT_EQ(thoughts(false), 2);
}

TEST_F(GuidanceTiming, AFriendRemarksAfterFortyFiveSecondsAtMostTwicePerStage) {
  run(25.2);  // the general thought comes first
  // The key takes the thought away and restarts the wait for input. The 45 s of the remark are
  // counted from here: nothing at 44.9 s, a remark at 45.1 s.
  key();
  run(44.9);
  EXPECT_EQ(guidance.hint_kind(), "");
  run(0.2);
  ASSERT_EQ(guidance.hint_kind(), "npc");
  EXPECT_EQ(guidance.speaking_actor(), "韩暮");
  EXPECT_TRUE(guidance.remark_bubble()->visible());
  const std::string first = guidance.hint_log().back().remark_id;

  key();
  // 50 s without input would be enough for a remark, so the cooldown alone holds it back. The next
  // 10.2 s bring the total to 60.2 s.
  run(50);  // cooldown of 60 s still runs
  EXPECT_EQ(guidance.hint_log().back().remark_id, first);
  run(10.2);
  ASSERT_EQ(guidance.hint_kind(), "npc");
  const std::string second = guidance.hint_log().back().remark_id;
  EXPECT_NE(second, first) << "the second remark of a stage is the next one in the list";

  key();
  // 130 s outlast the wait and the cooldown together, so what stops a third remark is the limit
  // per stage.
  run(130);
  int remarks = 0;
  for (const auto& h : guidance.hint_log()) remarks += h.kind == "npc";
  EXPECT_EQ(remarks, 2);
}

TEST_F(GuidanceTiming, TheSameStageStartsAtTheSameRemark) {
  // The first index depends on the key alone, and later remarks step on from it and wrap round:
  // with four lines, a start at 3 is followed by 0. An empty list gives -1, which must not be used
  // as an index.
  const int a = guidance::remark_index("P03|S00", 0, 4);
  EXPECT_EQ(a, guidance::remark_index("P03|S00", 0, 4));
  EXPECT_EQ((a + 1) % 4, guidance::remark_index("P03|S00", 1, 4));
  EXPECT_GE(a, 0);
  EXPECT_EQ(guidance::remark_index("P03|S00", 0, 0), -1);
}

TEST_F(GuidanceTiming, AnyInputOrProgressTakesTheHintAwayAtOnce) {
  struct Case {
    const char* what;
    std::function<void(GuidanceTiming&)> act;
  };
  const Case cases[] = {
      {"a key press", [](GuidanceTiming& t) { t.key(); }},
      {"a mouse press",
       [](GuidanceTiming& t) {
         InputEvent e;
         e.kind = InputKind::mouse_button;
         e.button = mouse_right;
         e.pressed = true;
         t.press(e);
       }},
      {"progress", [](GuidanceTiming& t) { t.host.view.line_index = 3; t.run(0.1); }},
      {"a story line speaking", [](GuidanceTiming& t) { t.host.view.voice_playing = true; t.run(0.05); }},
      {"the dismiss of the controller", [](GuidanceTiming& t) { t.guidance.dismiss(); }},
      {"line audio cancelled", [](GuidanceTiming& t) { ++t.host.view.line_version; t.guidance.frame(0.01); }},
  };
  for (const Case& c : cases) {
    // Rows share the fixture's guidance, so the view goes back to its defaults here, or a flag
    // such as voice_playing from an earlier row would block the next hint.
    host.view = FakeGuidanceHost().view;
    host.view.step = std::string("Q") + c.what;  // a fresh stage: its general thought may come
    host.view.checkpoint = host.view.step;
    // These frames let the controller see the new stage before the key clears any hint and
    // restarts the input wait.
    run(0.1);
    key();
    run(25.2);
    ASSERT_TRUE(guidance.presenting()) << c.what;
    c.act(*this);
    EXPECT_FALSE(guidance.presenting()) << c.what;
    // The caption belongs to the host, so taking a thought away must also clear its text there.
    EXPECT_EQ(host.caption, "") << c.what;
  }
}

TEST_F(GuidanceTiming, NothingShowsWhileBlocked) {
  // Pointers to members let one loop set a different flag of the view for each row.
  const std::pair<const char*, bool GuidanceView::*> flags[] = {
      {"a voiced line plays", &GuidanceView::voice_playing},
      {"a bubble still reveals its text", &GuidanceView::line_revealing},
      {"busy", &GuidanceView::busy},
      {"paused", &GuidanceView::paused},
      {"the opening", &GuidanceView::opening},
      {"a memory entry", &GuidanceView::memory_entry},
      {"the story has ended", &GuidanceView::story_ended},
  };
  for (const auto& [what, flag] : flags) {
    FakeGuidanceHost h;
    PlayerGuidance g(h);
    g.setup(test::sample_lines(), {}, ResourceRoots::standard());
    h.view.*flag = true;
    // 60 s, longer than the waits for a thought and for a remark. The clocks must stay at zero and
    // not merely pause, so the full wait begins when the block ends.
    for (int i = 0; i < 1200; ++i) g.frame(0.05);
    EXPECT_TRUE(g.hint_log().empty()) << what;
    EXPECT_EQ(g.progress_wait(), 0.0) << what;
    EXPECT_EQ(g.input_wait(), 0.0) << what;
  }
}

TEST_F(GuidanceTiming, ClosedEyelidsHoldTheTimers) {
  host.view.eyelids_open = false;
  // 30 s would be enough for the general thought if the clock were running.
  run(30);
  EXPECT_EQ(guidance.progress_wait(), 0.0);
  EXPECT_TRUE(guidance.hint_log().empty());
}

TEST_F(GuidanceTiming, TheReadingTipShowsOncePerReading) {
  struct Case {
    const char* what;
    std::function<void(GuidanceView&)> open;
    const char* tip;
  };
  // The order of choice shows in the last two rows: a phone on show decides the tip whatever the
  // active document is, and a bubble over a paper asks the player to continue, not to read.
  const Case cases[] = {
      {"a paper", [](GuidanceView& v) { v.active_document = "case"; }, "读文件。"},
      {"the photo", [](GuidanceView& v) { v.active_document = "photo"; }, "看照片。"},
      {"the phone", [](GuidanceView& v) { v.phone_shown = true; v.active_document = "chat"; }, "读手机。"},
      {"lines over a paper", [](GuidanceView& v) { v.active_document = "photo"; v.bubble_shown = true; },
       "按空格继续。"},
  };
  for (const Case& c : cases) {
    FakeGuidanceHost h;
    PlayerGuidance g(h);
    g.set_text_measure([](const std::string& t, float) { return glm::vec2(24.0f * utf8_length(t), 24); });
    g.setup(test::sample_lines(), {}, ResourceRoots::standard());
    h.view.reader_open = true;
    // The reader spans 115 to 1165 across and 96 to 704 down, which leaves narrow strips on a 1280
    // by 800 screen. The tip has to fit into one of them without covering the page.
    h.screen.reader = Rect2(115, 96, 1050, 608);
    c.open(h.view);
    // Four frames are 0.2 s, which is why the remaining life may be up to 0.2 s short of 6.
    for (int i = 0; i < 4; ++i) g.frame(0.05);
    ASSERT_EQ(g.hint_kind(), "reading") << c.what;
    EXPECT_TRUE(g.tip()->visible()) << c.what;
    EXPECT_EQ(g.tip()->text(), c.tip) << c.what;
    EXPECT_FALSE(g.tip()->global_rect().intersects(*h.screen.reader)) << c.what;
    EXPECT_NEAR(g.hint_life(), 6.0, 0.2) << c.what;
    for (int i = 0; i < 130; ++i) g.frame(0.05);
    EXPECT_FALSE(g.presenting()) << c.what << ": the tip goes after 6 s";
    EXPECT_EQ(g.progress_wait(), 0.0) << c.what;
    // 30 s more with the reader open: the tip does not repeat, and no general thought comes
    // either, since progress does not count while reading.
    for (int i = 0; i < 600; ++i) g.frame(0.05);
    EXPECT_FALSE(g.presenting()) << c.what << ": once per reading";

    h.view.reader_open = false;
    // The closed reader has to be seen by a frame. Closing and opening it between two frames would
    // look like one long reading.
    for (int i = 0; i < 4; ++i) g.frame(0.05);
    h.view.reader_open = true;
    for (int i = 0; i < 4; ++i) g.frame(0.05);
    EXPECT_EQ(g.hint_kind(), "reading") << c.what << ": again after closing and opening";
  }
}

TEST_F(GuidanceTiming, ADismissedReadingTipDoesNotReturnUntilTheReaderOpensAgain) {
  host.view.reader_open = true;
  host.view.active_document = "case";
  run(0.2);
  ASSERT_EQ(guidance.hint_kind(), "reading");
  key();
  run(30);
  EXPECT_FALSE(guidance.presenting());
}

TEST_F(GuidanceTiming, AThoughtTheStoryLineRefusesIsNotCounted) {
  // The host refuses the caption while the story owns it. The thought is then neither logged nor
  // paid for with the three mistakes, so it is tried again and appears soon after the caption is
  // free.
  host.story_owns_caption = true;
  for (int i = 0; i < 3; ++i) click();
  run(1);
  EXPECT_TRUE(guidance.hint_log().empty());
  EXPECT_EQ(guidance.mistakes(), 3);
  host.story_owns_caption = false;
  run(0.1);
  EXPECT_EQ(thoughts(true), 1);
}

TEST_F(GuidanceTiming, TheContinueButtonStandsForTheContinueTip) {
  host.view.bubble_shown = true;
  host.view.bubble_speaker = "韩暮";
  host.view.continue_visible = true;
  run(25.2);
  ASSERT_EQ(guidance.hint_kind(), "thought");
  EXPECT_EQ(host.caption, "他们在等。");
  // The visible continue button takes the place of the written tip, so the tip's label stays
  // hidden while the operation still counts as active. Any check for a tip on show must therefore
  // look at both.
  EXPECT_TRUE(guidance.continue_tip());
  EXPECT_TRUE(guidance.operation_active());
  EXPECT_FALSE(guidance.tip()->visible());
  key();
  EXPECT_FALSE(guidance.operation_active());
}

TEST_F(GuidanceTiming, ATooCrowdedScreenStillShowsTheThoughtWithoutItsTip) {
  // With the whole screen taken there is no room for the tip. The thought goes to the host's
  // caption and needs no free place, so it still shows and still counts.
  host.screen.controls = {Rect2(0, 0, 1280, 800)};
  run(25.2);
  EXPECT_EQ(guidance.hint_kind(), "thought");
  EXPECT_FALSE(guidance.tip()->visible());
  EXPECT_FALSE(guidance.operation_active());
}

}  // namespace
}  // namespace yt::game
