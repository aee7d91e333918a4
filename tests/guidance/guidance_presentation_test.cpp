// Who may speak a remark, how the remark and the tip are shown, and the remark's own voice.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/audio/audio_engine.h"
#include "engine/ui/label.h"
#include "engine/ui/utf8.h"
#include "game/guidance/guidance_voice.h"
#include "game/hud/widgets.h"
#include "tests/guidance/fake_guidance_host.h"
#include "tests/support/test_wav.h"

namespace yt::game {
namespace {

using test::FakeGuidanceHost;

// Drives PlayerGuidance through a FakeGuidanceHost whose view, face and body rectangles and screen
// controls each test edits before asking for a result. Partner choice and panel placement are
// asked for directly, while the chat and voice tests step frame() until the timers bring a remark.
// setup() has to come before any of this, since it hands over the lines, the recording index and
// the resource roots. Text is measured at a fixed 24 pixels per character, so bubble sizes depend
// on no font.
glm::vec2 em_measure(const std::string& text, float wrap) {
  const float w = 24.0f * static_cast<float>(utf8_length(text));
  if (wrap <= 0) return {w, 24};
  // Ten characters are 240 wide; at a wrap of 100 that is ceil(2.4) = 3 lines, so 100 by 72. The
  // divisor is held at 24 or more, so a very narrow wrap gives one character per line at most.
  return {std::min(w, wrap), 24 * std::ceil(w / std::max(24.0f, wrap))};
}

// The host is declared before the guidance because the guidance is constructed from it, and
// members are built in declaration order and destroyed in reverse.
struct Presentation {
  FakeGuidanceHost host;
  PlayerGuidance guidance{host};
  Presentation() {
    guidance.set_text_measure(&em_measure);
    // The empty index means that no remark has a recording here.
    guidance.setup(test::sample_lines(), {}, ResourceRoots::standard());
  }
};

TEST(GuidancePartner, OnlyAVisibleFriendWhoMaySpeakHere) {
  struct Case {
    const char* what;
    std::function<void(FakeGuidanceHost&)> set;
    std::string phase;
    const char* partner;
  };
  const std::string object = guidance::kStepObject;
  // Each row makes its change to a fresh default host, where 韩暮 is the expected partner. An empty
  // name means that nobody may speak, so the rows expecting one each show a condition that is
  // enough to silence him or another friend.
  const Case cases[] = {
      {"the last study speaker of the opening", [](FakeGuidanceHost&) {}, object, "韩暮"},
      {"the speaker of the line on show",
       [](FakeGuidanceHost& h) {
         h.view.bubble_shown = true;
         h.view.bubble_speaker = "郑绮";
         h.view.zheng_arrived = true;
         h.speech["郑绮"] = Rect2(900, 150, 80, 90);
         h.bands["郑绮"] = {Rect2(890, 140, 100, 300)};
       },
       guidance::kDialogueWaiting, "郑绮"},
      {"郑绮 before she arrived",
       [](FakeGuidanceHost& h) {
         // Her face and body are given as in the row above, but zheng_arrived is not set, so being
         // on screen is not enough.
         h.view.study_history_speakers = {"郑绮"};
         h.speech["郑绮"] = Rect2(900, 150, 80, 90);
         h.bands["郑绮"] = {Rect2(890, 140, 100, 300)};
       },
       object, ""},
      {"a return phase", [](FakeGuidanceHost&) {}, guidance::kMemoryReturn, ""},
      {"the hotel", [](FakeGuidanceHost& h) { h.view.scene = "S05"; h.view.bubble_shown = true; h.view.bubble_speaker = "韩暮"; },
       guidance::kDialogueWaiting, ""},
      {"the last step", [](FakeGuidanceHost& h) { h.view.step = "P11"; }, object, ""},
      {"an advancement staged", [](FakeGuidanceHost& h) { h.view.staging_step = "P01"; }, object, ""},
      {"an object selected", [](FakeGuidanceHost& h) { h.view.selected_object = "cup"; }, object, ""},
      {"the two friends face each other", [](FakeGuidanceHost& h) { h.view.conversation_pair = true; }, object, ""},
      {"not a candidate of the scene", [](FakeGuidanceHost& h) { h.view.study_history_speakers = {"苏晴"}; }, object, ""},
      {"a figure without mouth frames", [](FakeGuidanceHost& h) { h.cannot_speak = {"韩暮"}; }, object, ""},
      {"a face outside the eye", [](FakeGuidanceHost& h) { h.eye = Rect2(0, 300, 1280, 500); }, object, ""},
      {"a face that barely meets the body",
       [](FakeGuidanceHost& h) { h.bands["韩暮"] = {Rect2(670, 230, 100, 100)}; }, object, ""},
      {"a friend not in the world",
       [](FakeGuidanceHost& h) {
         h.view.scene = "S01";
         h.view.bubble_shown = true;
         h.view.bubble_speaker = "苏晴";
       },
       guidance::kDialogueWaiting, ""},
  };
  for (const Case& c : cases) {
    // A new fixture per row keeps one row's change from reaching the next. partner() takes the
    // phase and the view as arguments, so no frame has to run first.
    Presentation p;
    c.set(p.host);
    EXPECT_EQ(p.guidance.partner(c.phase, p.host.view), c.partner) << c.what;
  }
}

TEST(GuidanceRemark, TheBubbleAvoidsWhatItMustAndRemembersIt) {
  Presentation p;
  p.host.screen.controls = {Rect2(1180, 16, 84, 48)};
  ASSERT_TRUE(p.guidance.show_panel("你在找什么？", "韩暮"));
  // The pointer is fetched once and used after later show_panel() calls, so the same bubble must
  // be reused for them.
  ComicBubble* bubble = p.guidance.remark_bubble();
  EXPECT_TRUE(bubble->visible());
  EXPECT_EQ(bubble->z_index, 5);
  EXPECT_TRUE(bubble->pointer_visible);
  EXPECT_FALSE(bubble->narration);
  EXPECT_EQ(p.guidance.remark_label()->text(), "你在找什么？");
  // No UI tree lays the bubble out in this test, so its rectangle is rebuilt from the four
  // offsets; the size is right minus left and bottom minus top.
  const Rect2 rect(glm::vec2(bubble->offset(side_left), bubble->offset(side_top)),
                   glm::vec2(bubble->offset(side_right) - bubble->offset(side_left),
                             bubble->offset(side_bottom) - bubble->offset(side_top)));
  for (const Rect2& b : p.guidance.blockers()) EXPECT_FALSE(rect.intersects(b));
  const Variant& avoided = bubble->meta("protected");
  // The avoided rectangles are also kept on the bubble as metadata. Just their number is compared
  // here, not their values.
  EXPECT_EQ(avoided.as_array().size(), p.guidance.blockers().size());

  // Without a speaker: a narration bubble low in the middle, no tail.
  ASSERT_TRUE(p.guidance.show_panel("不急。", ""));
  EXPECT_FALSE(bubble->pointer_visible);
  EXPECT_TRUE(bubble->narration);

  // Nowhere free: nothing shows.
  p.guidance.dismiss();
  // One control covers the whole 1280 by 800 screen, so every possible place is blocked. The
  // earlier panel is dismissed first, so that a bubble left over from it cannot confuse the check.
  p.host.screen.controls = {Rect2(0, 0, 1280, 800)};
  EXPECT_FALSE(p.guidance.show_panel("不急。", "韩暮"));
  EXPECT_FALSE(bubble->visible());
}

TEST(GuidanceRemark, SafeChatRemarksOnlyInTheStudyAndTheOldRoom) {
  struct Case {
    const char* scene;
    std::set<std::string> said;
  };
  const Case cases[] = {{"S00", {"hm_04", "hm_01"}}, {"S04", {"hm_04", "hm_01"}}, {"S01", {"hm_01"}}};
  for (const Case& c : cases) {
    FakeGuidanceHost host;
    host.view.scene = c.scene;
    host.view.bubble_shown = true;  // 韩暮's line waits for the player
    host.view.bubble_speaker = "韩暮";
    GuidanceLines lines = test::sample_lines();
    // The speaker must be a candidate of the scene under test, otherwise he would stay silent for
    // a reason that has nothing to do with the kind of line.
    lines.scene_candidates[c.scene] = {"韩暮"};
    // In S01 just hm_01 may be said, so it is said twice: two remarks, but a set of one id. In the
    // other two scenes both ids turn up.
    lines.npc_lines["韩暮"] = {{"hm_04", "我去倒杯水。", "safe_chat_only"}, {"hm_01", "不急。", "any"}};
    PlayerGuidance g(host);
    g.set_text_measure(&em_measure);
    g.setup(lines, {}, ResourceRoots::standard());
    // 2400 frames of 0.05 s make 120 s. The first remark comes at 45 s and the 60 s cooldown ends
    // at about 105 s, which leaves room for the second.
    for (int i = 0; i < 20 * 120; ++i) g.frame(0.05);  // two remarks: at 45 s and after the cooldown
    std::set<std::string> said;
    int remarks = 0;
    for (const auto& h : g.hint_log()) {
      // The log also holds thoughts, which would spoil the count of remarks.
      if (h.kind != "npc") continue;
      said.insert(h.remark_id);
      ++remarks;
    }
    EXPECT_EQ(remarks, 2) << c.scene;
    EXPECT_EQ(said, c.said) << c.scene;
  }
}

// A host with a real (null) audio device and a recording for one remark.
struct VoicedHost : FakeGuidanceHost {
  // The options are filled by a lambda called on the spot, so the engine can be a plain member
  // that starts with the null device and needs no sound hardware.
  AudioEngine engine{[] {
    AudioEngineOptions o;
    o.device = AudioEngineOptions::Device::null;
    return o;
  }()};
  // The host keeps ownership of the engine, so it has to outlive the guidance that uses this
  // pointer. In the test below the guidance is declared after the host and is destroyed first.
  AudioEngine* audio() override { return &engine; }
};

TEST(GuidanceVoice, ARemarkWithARecordingSpeaksAndOneWithoutIsSilent) {
  const auto wav = yt::test::temp_file("hm_01.wav");
  // Half a second of a 440 Hz tone at 22050 samples per second. The file's folder becomes the
  // resource root, so the index can name it by file name alone.
  ASSERT_TRUE(yt::test::write_test_wav(wav, yt::test::sine(440, 0.5, 22050), {22050}));
  const ResourceRoots roots({wav.parent_path()});
  for (const bool recorded : {true, false}) {
    VoicedHost host;
    host.engine.add_bus("Dialogue");
    PlayerGuidance g(host);
    g.set_text_measure(&em_measure);
    GuidanceLines lines = test::sample_lines();
    lines.npc_lines["韩暮"] = {{"hm_01", "不急。", "any"}};
    std::map<std::string, std::string> index;
    // Without the entry the remark must still be shown, just without sound; voice() exists in both
    // runs because the host has an audio engine.
    if (recorded) index["hm_01"] = "hm_01.wav";
    g.setup(lines, index, roots);
    ASSERT_TRUE(g.voice());
    // At most 920 frames, or 46 s, and the loop stops as soon as the remark is up, so the voice is
    // examined right at its start.
    for (int i = 0; i < 20 * 46 && g.hint_kind() != "npc"; ++i) {
      g.frame(0.05);
      // Dismissing the thought does not restart the wait for the remark, which must still arrive
      // within 46 s of the start.
      if (i == 20 * 26) g.dismiss();  // the general thought at 25 s
    }
    ASSERT_EQ(g.hint_kind(), "npc") << recorded;
    EXPECT_EQ(g.voice()->playing(), recorded);
    EXPECT_EQ(g.voice()->active_id(), recorded ? "hm_01" : "");
    for (int i = 0; i < 20; ++i) {
      // The engine advances before the guidance looks at it, so a recording that ends in this step
      // is noticed in the same step. Twenty steps make 1 s, twice the length of the recording.
      host.engine.update(0.05);
      g.frame(0.05);
    }
    EXPECT_FALSE(g.voice()->playing()) << "the half-second recording has ended";
    EXPECT_EQ(g.voice()->active_id(), "");
  }
}

}  // namespace
}  // namespace yt::game
