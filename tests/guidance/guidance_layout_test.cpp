// Where guidance hints go: the remark bubble's size, place and tail, the tip, and
// the guidance lines file.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "game/guidance/guidance_layout.h"
#include "game/guidance/guidance_lines.h"
#include "game/hud/placement/layout_rects.h"

namespace yt::game {
namespace {

using namespace guidance;

const glm::vec2 kScreen(1280, 800);

// Stands in for text measuring: given a width, it returns the height of the wrapped text, here one
// 24-pixel line at any width.
float one_line(float) { return 24.0f; }

TEST(RemarkBubble, SizeRunsFromOneWordToTheWidestWrappedBubble) {
  // Short text still gets the smallest width, 136.
  EXPECT_EQ(remark_bubble_size(48, one_line).x, 136.0f);
  const float long_text = 24.0f * 40;
  const glm::vec2 wide = remark_bubble_size(long_text, [&](float w) { return 24.0f * std::ceil(long_text / w); });
  EXPECT_EQ(wide.x, 240.0f);
  // The text wraps at 204 of the 240 pixels. 960 / 204 rounds up to 5 lines, so the height is 5 x
  // 24 + 24 = 144.
  EXPECT_EQ(wide.y, 24.0f * std::ceil(long_text / 204.0f) + 24.0f);
  EXPECT_EQ(remark_bubble_size(0, one_line), glm::vec2(136, 48));
}

struct Figure {
  Rect2 face{600, 150, 80, 90};
  std::vector<Rect2> bands{Rect2(590, 140, 100, 110), Rect2(540, 250, 200, 150)};
  // Grows the bands by 8 pixels, the same margin blockers() adds to figure bands.
  std::vector<Rect2> obstacles() const {
    std::vector<Rect2> out;
    for (const Rect2& b : bands) out.push_back(b.grow(8));
    return out;
  }
};

TEST(RemarkBubble, SitsBesideTheFaceWithATailThatCrossesNothing) {
  const Figure f;
  const auto obstacles = f.obstacles();
  const auto p = place_remark(kScreen, obstacles, {150, 60}, f.face, f.bands, &free_spaces);
  ASSERT_TRUE(p);
  EXPECT_LE(p->rect.center().y, f.face.center().y) << "never lower than the face while room is free above";
  EXPECT_LT(glm::distance(p->rect.center(), f.face.center()), 260.0f);
  for (const Rect2& o : obstacles) EXPECT_FALSE(p->rect.intersects(o));
  ASSERT_TRUE(p->tail);
  // The tip has to lie outside the bubble, or no tail would show.
  EXPECT_FALSE(p->rect.has_point(p->tip));
  const auto tri = tail_triangle(p->rect, p->tip);
  // Tests the tail against the grown obstacles, which is stricter than against the bare bands.
  for (const Rect2& o : obstacles) EXPECT_FALSE(triangle_overlaps_rect(tri, o));
}

TEST(RemarkBubble, GoesBelowOnlyWhenNothingAboveOrBesideIsFree) {
  Figure f;
  f.face = Rect2(600, 40, 80, 60);
  f.bands = {Rect2(590, 30, 100, 80)};
  auto obstacles = f.obstacles();
  // With the grown band these leave a gap 110 pixels wide between x = 585 and 695, too narrow for
  // a 150-pixel bubble. The first room is below y = 260.
  obstacles.push_back(Rect2(0, 0, 585, 260));    // the left of the face
  obstacles.push_back(Rect2(695, 0, 585, 260));  // the right of the face
  const auto p = place_remark(kScreen, obstacles, {150, 60}, f.face, f.bands, &free_spaces);
  ASSERT_TRUE(p);
  EXPECT_GT(p->rect.top(), f.face.bottom());
}

TEST(RemarkBubble, NoPlaceMeansNoBubble) {
  const Figure f;
  EXPECT_FALSE(place_remark(kScreen, {Rect2(0, 0, 1280, 800)}, {150, 60}, f.face, f.bands, &free_spaces));
  // The screen is free here, but an empty finder can offer no space, and that must give no bubble
  // rather than a crash.
  EXPECT_FALSE(place_remark(kScreen, {}, {150, 60}, f.face, f.bands, FreeSpaceFinder{}));
}

TEST(RemarkBubble, NarrationSitsLowInTheMiddleWithoutTail) {
  // With no face to point at, the bubble is centred and its lower edge sits at 749.
  const auto p = place_remark(kScreen, {}, {200, 60}, std::nullopt, {}, &free_spaces);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->tail);
  EXPECT_EQ(p->rect.center().x, 640.0f);
  EXPECT_EQ(p->rect.bottom(), 800.0f - 50.0f - 1.0f);
}

TEST(OperationTip, SitsAsLowAndCentralAsFreeSpaceAllows) {
  struct Case {
    const char* what;
    std::vector<Rect2> obstacles;
    float bottom;
    float centre_x;
  };
  // A free screen leaves 12 pixels under the tip. In the last case the gaps are left of x = 300
  // and right of x = 1000; the left one is nearer the middle, and the tip sits flush against the
  // obstacle: 300 - 208 / 2 = 196.
  const Case cases[] = {
      {"a free screen", {}, 788, 640},
      {"the footer taken", {Rect2(0, 700, 1280, 100)}, 700, 640},
      {"the bottom middle taken", {Rect2(300, 700, 700, 100)}, 788, 196},
  };
  for (const Case& c : cases) {
    const auto tip = place_tip(kScreen, c.obstacles, 200, one_line, &free_spaces);
    ASSERT_TRUE(tip) << c.what;
    EXPECT_EQ(tip->rect.bottom(), c.bottom) << c.what;
    EXPECT_NEAR(tip->rect.center().x, c.centre_x, 1.0f) << c.what;
    // The text's 200 by 24 pixels plus 8 each way.
    EXPECT_EQ(tip->rect.size, glm::vec2(208, 32)) << c.what;
  }
  EXPECT_FALSE(place_tip(kScreen, {Rect2(0, 0, 1280, 800)}, 200, one_line, &free_spaces));
}

TEST(OperationTip, NeverWiderThanFiveHundred) {
  const auto tip = place_tip(kScreen, {}, 2000, [](float w) { return 24.0f * std::ceil(2000 / w); }, &free_spaces);
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->rect.size.x, 500.0f);
  // The measuring function receives the full 500, so 2000 / 500 gives 4 lines; a width of 492
  // would give 5.
  EXPECT_EQ(tip->rect.size.y, 24.0f * 4 + 8);
}

// A low gap too narrow for the tip's line loses to a higher space where the tip reads whole:
// at 1024 by 680 a reading tip once broke into four lines beside a prop in the corner.
TEST(OperationTip, ReadsWholeRatherThanSqueezedIntoANarrowLowGap) {
  const glm::vec2 screen(1024, 680);
  // Takes the 8 pixels of padding off the given width, so 420 pixels of text fit on one line from
  // a width of 428 upwards.
  const auto wrapped = [](float w) { return 24.0f * std::ceil(420.0f / (w - 8.0f)); };
  // A prop leaves a 150-pixel gap at the bottom-left; above it the whole width is free.
  const std::vector<Rect2> obstacles = {Rect2(170, 560, 854, 120)};
  const auto tip = place_tip(screen, obstacles, 420, wrapped, &free_spaces);
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->rect.size.x, 428.0f);
  EXPECT_EQ(tip->rect.size.y, 32.0f) << "one line";
  EXPECT_LE(tip->rect.bottom(), 560.0f);
  EXPECT_NEAR(tip->rect.center().x, 512.0f, 1.0f);
  // With no room for the whole line anywhere, the narrow gap still takes it.
  const auto squeezed =
      place_tip(screen, {Rect2(170, 0, 854, 680)}, 420, wrapped, &free_spaces);
  ASSERT_TRUE(squeezed);
  // The free strip is 170 pixels wide, so the tip must shrink and wrap instead of being dropped.
  EXPECT_LT(squeezed->rect.size.x, 428.0f);
}

TEST(Blockers, GrowBandsControlsAndTheStoryBubble) {
  GuidanceScreen s;
  s.figure_bands = {Rect2(100, 100, 50, 50)};
  s.interactive = {Rect2(0, 0, 10, 10)};
  s.controls = {Rect2(500, 0, 40, 40)};
  s.story_bubble = Rect2(300, 300, 100, 50);
  s.story_tail = std::make_pair(glm::vec2(350, 350), glm::vec2(360, 400));
  const auto b = blockers(s);
  ASSERT_EQ(b.size(), 5u);
  // Order matters to these checks: bands, interactive areas, controls, bubble, tail. Bands,
  // controls and the bubble grow by 8 on each side, while interactive areas keep their size.
  EXPECT_EQ(b[0], Rect2(92, 92, 66, 66));
  EXPECT_EQ(b[1], Rect2(0, 0, 10, 10));
  EXPECT_EQ(b[2], Rect2(492, -8, 56, 56));
  EXPECT_EQ(b[3], Rect2(292, 292, 116, 66));
  // The tail's two points span 350 to 360 by 350 to 400, and that box grows by 14 on each side:
  // 350 - 14 = 336, 10 + 28 = 38 and 50 + 28 = 78.
  EXPECT_EQ(b[4], Rect2(336, 336, 38, 78));
}

TEST(GuidanceLinesFile, KeepsWhatItCanAndNamesWhatIsWrong) {
  std::vector<std::string> warnings;
  GuidanceLines lines;
  // Valid entries sit next to broken ones in the same section, so a parser that dropped a whole
  // section over one bad entry would fail. The step_guidance section is left out on purpose, to
  // draw a warning.
  const std::string text = R"({
    "operations": {"continue": "按空格。", "bad": 3},
    "shared_phases": {"response_ready": {"thought": "想明白了。", "operation": "respond"}, "broken": 1},
    "npc_rules": {"scene_candidates": {"S00": ["韩暮", 4]}},
    "npc_lines": {"韩暮": [{"id": "hm_01", "text": "不急。", "use": "any"}, {"text": "no id"}]}
  })";
  ASSERT_TRUE(parse_guidance_lines(text, "g.json", &lines, &warnings));
  EXPECT_EQ(lines.operation("continue"), "按空格。");
  EXPECT_EQ(lines.operation("bad"), "");
  ASSERT_TRUE(lines.phase("response_ready"));
  EXPECT_EQ(lines.phase("response_ready")->operation, "respond");
  EXPECT_TRUE(lines.is_candidate("S00", "韩暮"));
  // The line without an id is dropped and its neighbour kept.
  ASSERT_EQ(lines.npc_lines["韩暮"].size(), 1u);
  const auto named = [&](const std::string& part) {
    for (const auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(named("g.json: operations.bad"));
  EXPECT_TRUE(named("g.json: shared_phases.broken"));
  EXPECT_TRUE(named("g.json: step_guidance: missing"));
  EXPECT_TRUE(named("npc_lines.韩暮"));

  // Cleared so that the count below covers just the two failures, one warning for each: a top
  // level that is not an object, and text that is not JSON.
  warnings.clear();
  EXPECT_FALSE(parse_guidance_lines("[1, 2]", "g.json", &lines, &warnings));
  EXPECT_FALSE(parse_guidance_lines("{not json", "g.json", &lines, &warnings));
  EXPECT_EQ(warnings.size(), 2u);
}

TEST(GuidanceLinesFile, TheGameFileHasEveryPhaseAndTip) {
  std::vector<std::string> warnings;
  const GuidanceLines lines = load_guidance_lines(ResourceRoots::standard(),
                                                  "assets/player_guidance_v1/guidance-lines.json", &warnings);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  for (const char* phase : {"dialogue_waiting_continue", "nested_memory_return", "memory_finished_return",
                            "response_ready", "current_step_object"}) {
    ASSERT_TRUE(lines.phase(phase)) << phase;
    EXPECT_FALSE(lines.phase(phase)->thought.empty()) << phase;
    // Follows the phase's operation key into the operations table, which catches a key that is
    // misspelt or has no text.
    EXPECT_FALSE(lines.operation(lines.phase(phase)->operation).empty()) << phase;
  }
  for (const char* tip : {"inspect", "continue", "read_phone", "read_photo", "read_document"})
    EXPECT_FALSE(lines.operation(tip).empty()) << tip;
}

TEST(GuidanceVoiceIndex, EntriesWithoutAPathAreSkipped) {
  std::vector<std::string> warnings;
  // The entry without a path costs one warning and does not stop its neighbour from loading.
  const auto index = parse_guidance_voice_index(R"({"hm_01": {"path": "a.wav"}, "hm_02": {}})", "i.json", &warnings);
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index.at("hm_01"), "a.wav");
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace yt::game
