// Click hints, the footer's context line and the notice panel.
#include <gtest/gtest.h>

#include "game/hud/placement/auxiliary_layout.h"
#include "tests/placement/fixed_pitch_measure.h"

namespace yt::game {
namespace {

constexpr glm::vec2 kScreen{1280, 800};

TEST(HintBounds, AnEmptyScreenPutsTheHintLowAndCentred) {
  test::FixedPitchMeasure m;
  const Rect2 r = hint_bounds(kScreen, {}, m, "请稍等，正在过场。");
  // The text has nine characters at 24 pixels each, plus 8 for padding: 224 wide and 32 high. The
  // bottom at 788 leaves 12 pixels to the screen's edge.
  EXPECT_EQ(r.size, glm::vec2(9 * 24 + 8, 24 + 8));
  EXPECT_FLOAT_EQ(r.bottom(), 788.0f);
  EXPECT_FLOAT_EQ(r.center().x, 640.0f);
}

TEST(HintBounds, ItAvoidsWhatIsBlockedAndPrefersLowOverCentral) {
  test::FixedPitchMeasure m;
  // The bottom strip is taken in the middle: the hint goes beside it, still at the bottom.
  const std::vector<Rect2> blocked{{300, 600, 680, 200}};
  const Rect2 r = hint_bounds(kScreen, blocked, m, "正在阅读，可按 Esc 或点击放回。");
  // This has to come first: an empty rectangle means no hint was placed and could pass the overlap
  // checks without proving anything.
  ASSERT_TRUE(r.has_area());
  for (const Rect2& b : blocked) EXPECT_FALSE(r.intersects(b));
  EXPECT_FLOAT_EQ(r.bottom(), 788.0f);
  EXPECT_LE(r.size.x, 284.0f);  // the side space is 284 wide: the hint wraps into it
}

TEST(HintBounds, LongHintsAreAtMostSixHundredWide) {
  test::FixedPitchMeasure m;
  // Forty characters of 24 pixels need 960. Within 600 less 8 of padding 24 of them fit, so the
  // other 16 go to a second line and the height is 2 * 24 + 8 = 56.
  const Rect2 r = hint_bounds(kScreen, {}, m, std::string(40, 'x'));
  EXPECT_FLOAT_EQ(r.size.x, 600.0f);
  EXPECT_FLOAT_EQ(r.size.y, 2 * 24 + 8);
}

TEST(HintBounds, ACrowdedScreenShowsNoHint) {
  test::FixedPitchMeasure m;
  // Free gaps only 20 pixels high: lower than the font size.
  const std::vector<Rect2> blocked{{0, 0, 1280, 380}, {0, 400, 1280, 400}};
  // A rectangle without area is how the function reports that there is no room, so callers must
  // test for it before drawing.
  EXPECT_FALSE(hint_bounds(kScreen, blocked, m, "先关闭菜单继续。").has_area());
}

struct ContextCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique in the list.
  const char* name;
  FooterContextInput input;
  std::string expected;
};

// Starts from the default input and lets the case change just the fields it is about, so new
// fields need no edits here.
FooterContextInput with(std::function<void(FooterContextInput&)> f) {
  FooterContextInput in;
  f(in);
  return in;
}

class FooterContextTest : public ::testing::TestWithParam<ContextCase> {};

TEST_P(FooterContextTest, SaysTheMostPressingThing) { EXPECT_EQ(footer_context_text(GetParam().input), GetParam().expected); }

// Together the cases fix the order of precedence: a pending selection beats the save status, and
// both a guidance tip and the save status beat the hover text. An empty string means the line
// stays blank.
INSTANTIATE_TEST_SUITE_P(
    Contexts, FooterContextTest,
    ::testing::Values(
        ContextCase{"nothing", {}, ""},
        ContextCase{"selected_during_a_line", with([](auto& i) {
                      // A visible bubble changes the wording, since the space bar confirms only
                      // once the line has ended.
                      i.selection_pending = true;
                      i.selected_name = "合照";
                      i.bubble_visible = true;
                      i.save_status = "进度已自动保存";
                    }),
                    "已选：合照　·　对白结束后按空格确认"},
        ContextCase{"selected_without_a_line", with([](auto& i) {
                      i.selection_pending = true;
                      i.selected_name = "合照";
                    }),
                    "已选：合照　·　空格确认查看"},
        ContextCase{"selected_without_a_name", with([](auto& i) { i.selection_pending = true; }),
                    "已选：自己的旧表　·　空格确认查看"},
        ContextCase{"guidance_tip", with([](auto& i) {
                      i.guidance_tip_visible = true;
                      i.guidance_tip = "按空格继续。";
                      i.hover = "合照　·　查看";
                    }),
                    "按空格继续。"},
        ContextCase{"save_before_hover", with([](auto& i) {
                      i.save_status = "进度已自动保存";
                      i.hover = "合照　·　查看";
                    }),
                    "进度已自动保存"},
        ContextCase{"hover", with([](auto& i) { i.hover = "合照　·　查看"; }), "合照　·　查看"},
        ContextCase{"topic", with([](auto& i) {
                      i.topic_visible = true;
                      i.topic = "联想：旧照片";
                    }),
                    "联想：旧照片"},
        ContextCase{"topic_not_an_association", with([](auto& i) {
                      // A visible topic is shown only when its text carries the prefix 联想：, so
                      // this one gives nothing.
                      i.topic_visible = true;
                      i.topic = "旧照片";
                    }),
                    ""},
        ContextCase{"hover_hidden_by_a_line", with([](auto& i) {
                      i.hover = "合照　·　查看";
                      i.bubble_visible = true;
                    }),
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoticeRect, CentredAtFifteenPercentPlusTheSlide) {
  NoticeLayoutInput in;
  in.window = kScreen;
  in.content_height = 300;
  in.footer_top = 700;
  const Rect2 r = notice_rect(in);
  EXPECT_EQ(r.size, glm::vec2(680, 300));
  // (1280 - 680) / 2 = 300 from the left, and 15 percent of 800 is 120 from the top. The panel
  // ends at 420, far above the footer, so no limit applies yet.
  EXPECT_FLOAT_EQ(r.left(), 300.0f);
  EXPECT_FLOAT_EQ(r.top(), 120.0f);
  in.offset = 26;
  EXPECT_FLOAT_EQ(notice_rect(in).top(), 146.0f);
}

TEST(NoticeRect, NeverSinksOntoTheCaptionNorRisesAboveSixteen) {
  NoticeLayoutInput in;
  in.window = kScreen;
  in.content_height = 500;
  in.footer_top = 700;
  in.caption_visible = true;
  in.caption_top = 560;
  // At the usual top of 120 the panel would end at 620. The caption at 560 less a gap of 16 allows
  // 544, so it moves up to a top of 44.
  EXPECT_FLOAT_EQ(notice_rect(in).bottom(), 544.0f);
  in.content_height = 700;
  // Staying above the caption would need a top of 544 - 700 = -156. The upper limit of 16 wins,
  // even though the panel then reaches past the caption.
  EXPECT_FLOAT_EQ(notice_rect(in).top(), 16.0f);
  in.window = {600, 800};
  // A window narrower than the usual 680 shrinks the panel to its own width less 48.
  EXPECT_FLOAT_EQ(notice_rect(in).size.x, 552.0f);
}

}  // namespace
}  // namespace yt::game

namespace yt::game {
namespace {

TEST(PhotoZoomHint, NamesTheScaleAndItsLimits) {
  // Zero is not a scale but stands for fitting the photo to the window.
  EXPECT_EQ(photo_zoom_hint(0.0f), "已适应窗口");
  EXPECT_EQ(photo_zoom_hint(1.0f), "照片比例：100%");
  EXPECT_EQ(photo_zoom_hint(1.254f), "照片比例：125%");
  EXPECT_EQ(photo_zoom_hint(4.0f), "已到最大比例（400%）");
  EXPECT_EQ(photo_zoom_hint(5.0f), "已到最大比例（400%）");
  EXPECT_EQ(photo_zoom_hint(0.05f), "已到最小比例（5%）");
  // This also rounds to 5 percent, but it lies above the minimum of 0.05. The limit is judged by
  // the scale itself, not by the rounded figure shown.
  EXPECT_EQ(photo_zoom_hint(0.0512f), "照片比例：5%");
}

}  // namespace
}  // namespace yt::game
