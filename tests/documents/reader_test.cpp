// The reader panel: which view shows each document, the short papers, the title sizes, the
// photo's zoom and the reset when a document opens again.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "tests/documents/reader_fixture.h"

namespace yt::game::test {
namespace {

using Reader = ReaderTest;

TEST_F(Reader, EachDocumentShowsItsView) {
  struct Case {
    std::string id, body;
    bool photo;
    bool page, plain, photo_column;
  };
  const std::vector<Case> cases = {
      {"newspaper", "一。二。", false, true, false, false},
      {"case", "开头\n\n监控截图\n\n一", false, true, false, false},
      {"medical", "医生让我睡觉。", false, true, false, false},
      {"_practice_record", "上纸\n猜牌 实际牌 结果\nA B ✓ 对", false, true, false, false},
      {"_practice_record", "以前陪韩屿练猜牌时记的结果。", false, false, true, false},  // no rows: plain text
      {"photo", "合照", false, false, true, false},                                // no image: plain text
      {"photo", "合照", true, false, false, true},
      {"chat", "“一”", false, false, true, false},
      {"other", "什么", false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id + " / " + c.body);
    open(c.id, "标题", c.body, c.photo);
    EXPECT_EQ(reader_->page_view()->visible(), c.page);
    EXPECT_EQ(reader_->body_view()->is_visible_in_tree(), c.plain);
    EXPECT_EQ(reader_->photo_column()->visible(), c.photo_column);
    EXPECT_EQ(reader_->body_label()->text(), c.body);
    // A plain body is never an empty reader.
    if (c.plain) {
      EXPECT_GT(reader_->body_view()->size().y, 0.0f);
    }
  }
}

TEST_F(Reader, TitleSitsInTheHeaderForThePhotoAndThePracticeRecord) {
  open("_practice_record", "猜牌练习记录", "上纸\nA B C");
  EXPECT_FALSE(reader_->title_label()->visible());
  EXPECT_FALSE(reader_->rule()->visible());
  EXPECT_TRUE(reader_->carrier_label()->visible());
  EXPECT_EQ(reader_->carrier_label()->text(), "猜牌练习记录");
  open("case", "档案", "一");
  EXPECT_TRUE(reader_->title_label()->visible());
  EXPECT_FALSE(reader_->carrier_label()->visible());
  EXPECT_TRUE(reader_->kind_tab()->visible());
  EXPECT_EQ(reader_->kind_label()->text(), "档案");
  open("newspaper", "报", "一。");
  EXPECT_FALSE(reader_->kind_tab()->visible());
  EXPECT_EQ(reader_->title_label()->horizontal_alignment, HAlign::center);
}

TEST_F(Reader, CompactReaderUsesTheBodySizeForTheTitle) {
  for (const auto& [width, expected] : {std::pair{679.0f, 24}, std::pair{680.0f, 36}}) {
    reader_->set_anchors(0, 0, 0, 0);
    reader_->set_offsets(0, 0, width, 700);
    open("newspaper", "报", "一。二。");
    EXPECT_EQ(reader_->size().x, width);
    EXPECT_EQ(reader_->title_label()->get_theme_font_size("font_size"), expected) << width;
  }
}

TEST_F(Reader, ShortPapersReserveTheirTextWithAFloor) {
  reader_->set_geometry(0.19f, 0.81f, 0.24f, 0.73f);
  open("newspaper", "报", "一行");
  EXPECT_EQ(reader_->page_view()->custom_minimum_size.y, 160.0f);
  open("medical", "记录", "一行");
  EXPECT_EQ(reader_->page_view()->custom_minimum_size.y, 80.0f);
  // A long note fills the reader and scrolls.
  std::string long_body;
  for (int i = 0; i < 40; ++i) long_body += "医生让我按时吃药，晚上九点的提醒不要关。\n\n";
  open("medical", "记录", long_body);
  EXPECT_LT(reader_->page_view()->custom_minimum_size.y, reader_->page_stack()->get_combined_minimum_size().y);
  EXPECT_LE(reader_->get_combined_minimum_size().y, reader_->size().y + 0.5f);
  EXPECT_GT(reader_->page_view()->max_scroll().y, 0.0f);
}

TEST(ShortPaperHeight, BudgetNeverBelow80) {
  EXPECT_EQ(short_paper_height(100, 50, 40, 200, 500, "newspaper"), 80.0f);
  EXPECT_EQ(short_paper_height(800, 50, 40, 100, 10, "newspaper"), 160.0f);
  EXPECT_EQ(short_paper_height(800, 50, 40, 100, 10, "medical"), 80.0f);
  EXPECT_EQ(short_paper_height(800, 50, 40, 100, 300, "medical"), 300.0f);
}

TEST(PhotoZoom, StepsAreHeldBetween5And400Percent) {
  float s = 1.0f;
  for (int i = 0; i < 30; ++i) s = zoomed_photo_scale(s, true);
  EXPECT_FLOAT_EQ(s, 4.0f);
  for (int i = 0; i < 40; ++i) s = zoomed_photo_scale(s, false);
  EXPECT_FLOAT_EQ(s, 0.05f);
  EXPECT_FLOAT_EQ(zoomed_photo_scale(1.0f, true), 1.25f);
  EXPECT_FLOAT_EQ(zoomed_photo_scale(1.0f, false), 0.8f);
}

TEST_F(Reader, PhotoFitsThenZoomsAndCentres) {
  reader_->set_geometry(0.08f, 0.92f, 0.12f, 0.87f);
  open("photo", "五人合照", "", true);
  const glm::vec2 own = reader_->photo_image()->texture_size();
  const glm::vec2 view = reader_->photo_viewport()->size();
  ASSERT_GT(own.x, 0.0f);
  EXPECT_EQ(reader_->photo_scale(), kPhotoFit);
  const float fit = std::min((view.x - 24) / own.x, (view.y - 1) / own.y);
  EXPECT_NEAR(reader_->displayed_photo_scale(), fit, 0.01f);
  EXPECT_FALSE(reader_->notes_area()->visible());
  EXPECT_FALSE(reader_->names_line()->visible());

  reader_->actual_size_button()->activate();
  frames();
  EXPECT_NEAR(reader_->displayed_photo_scale(), 1.0f, 0.01f);
  const glm::vec2 range = reader_->photo_viewport()->max_scroll();
  EXPECT_GT(range.x, 0.0f);
  EXPECT_NEAR(reader_->photo_viewport()->scroll_horizontal(), range.x / 2, 1.0f);

  for (int i = 0; i < 12; ++i) {
    reader_->zoom_in_button()->activate();
    frames(2);
  }
  EXPECT_NEAR(reader_->displayed_photo_scale(), 4.0f, 0.01f);

  // Reopening starts again at the top left and at fit.
  open("photo", "五人合照", "", true);
  EXPECT_EQ(reader_->photo_scale(), kPhotoFit);
  EXPECT_EQ(reader_->photo_viewport()->scroll_horizontal(), 0.0f);
  EXPECT_NEAR(reader_->displayed_photo_scale(), fit, 0.01f);
}

TEST_F(Reader, ZoomWithoutAPhotoDoesNothing) {
  open("case", "档案", "一");
  reader_->zoom_in_button()->activate();
  EXPECT_EQ(reader_->photo_scale(), kPhotoFit);
}

TEST_F(Reader, ReopeningScrollsBackToTheTop) {
  std::string long_body;
  for (int i = 0; i < 60; ++i) long_body += "很长的一段。\n\n";
  open("medical", "记录", long_body);
  reader_->page_view()->set_scroll_vertical(200);
  EXPECT_GT(reader_->page_view()->scroll_vertical(), 0.0f);
  open("medical", "记录", long_body);
  EXPECT_EQ(reader_->page_view()->scroll_vertical(), 0.0f);
}

TEST_F(Reader, CloseButtonRequestsAndNeverHides) {
  int requests = 0;
  auto c = reader_->close_requested.connect([&] { ++requests; });
  open("case", "档案", "一");
  reader_->close_button()->activate();
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(reader_->visible());
}

TEST_F(Reader, PhoneLayoutMovesTheCloseButtonAndBack) {
  open("chat", "聊天截图", "“一”");
  reader_->set_phone_layout(true);
  EXPECT_EQ(reader_->close_button()->parent(), reader_->phone()->bottom_bar());
  EXPECT_FALSE(reader_->header_row()->visible());
  EXPECT_EQ(reader_->custom_minimum_size.x, 340.0f);
  EXPECT_TRUE(reader_->close_button()->has_theme_stylebox_override("normal"));
  reader_->set_phone_layout(false);
  EXPECT_EQ(reader_->close_button()->parent(), reader_->header_row());
  EXPECT_TRUE(reader_->header_row()->visible());
  EXPECT_EQ(reader_->custom_minimum_size.x, 440.0f);
  EXPECT_FALSE(reader_->close_button()->has_theme_stylebox_override("normal"));
  EXPECT_EQ(reader_->tabs_row()->parent(), reader_->phone()->top_bar());
}

// The phone in the game's geometry at 1280 by 800 (480 wide from 96 pixels down, finger-high
// tabs and close button, shortened for a line over it) must end above the inner-voice
// caption, whose one-line strip starts at 628 over the touch buttons: at most 532 high.
TEST_F(Reader, APhoneRecordFitsAReaderShortenedForALineOverIt) {
  open_phone_record("来源。\n\n苏晴 “若衡是不是先过去了？票在他那儿。”\n“韩屿问，下坡那条近不近，能不能走。”\n\n郑绮 “走大路。”“到了回我一下。”\n\n最后一段。");
  reader_->set_geometry(0.3125f, 0.6875f, 0.12f, 0.65f);
  frames();
  EXPECT_LE(reader_->get_combined_minimum_size().y, 532.0f);
  // What the paper's margins no longer take goes to the phone's screen.
  EXPECT_GE(reader_->phone()->size().x, reader_->size().x - 48.0f);
}

// A short reader (a laptop window, a line over the phone): the finger-high tabs and close
// button share one bar and the record gets the height the second bar took; a taller reader
// puts them back where they were, the close button below the screen.
TEST_F(Reader, ACompactPhoneSharesOneBarAndGivesTheRecordItsRoom) {
  const std::string body =
      "来源。\n\n苏晴 “若衡是不是先过去了？票在他那儿。”\n“韩屿问，下坡那条近不近，能不能走。”\n\n郑绮 “他吃了药，睡了。我们在旅店。”"
      "“去客运码头顺着大路走，别走下坡那条。到了回我一下。”\n\n最后一段。";
  open_phone_record(body);
  // 480 by 484 from the top: the touch overlay's phone at 1024 by 680 under a one-line caption.
  reader_->set_anchors(0, 0, 0, 0);
  reader_->set_offsets(272, 16, 752, 500);
  frames();
  const float roomy = reader_->phone()->scroll_area()->size().y;

  reader_->set_short(true);
  frames();
  PhoneEvidence* phone = reader_->phone();
  EXPECT_EQ(reader_->tabs_row()->parent(), phone->top_bar());
  EXPECT_EQ(reader_->close_button()->parent(), phone->top_bar());
  EXPECT_FALSE(phone->bottom_bar()->visible());
  EXPECT_LE(reader_->get_combined_minimum_size().y, 484.0f);
  const float compact = phone->scroll_area()->size().y;
  EXPECT_GE(compact, roomy + 64.0f) << "the record gains at least the height of the bar";
  int whole = 0;
  for (const MessageBubble* m : phone->messages())
    if (phone->scroll_area()->global_rect().encloses(m->global_rect())) ++whole;
  EXPECT_GE(whole, 2);

  // The phone layout set again while compact (the next record) keeps the close button in view.
  reader_->set_phone_layout(false);
  reader_->set_phone_layout(true);
  EXPECT_EQ(reader_->close_button()->parent(), phone->top_bar());

  reader_->set_short(false);
  frames();
  EXPECT_EQ(reader_->tabs_row()->parent(), phone->top_bar());
  EXPECT_EQ(reader_->close_button()->parent(), phone->bottom_bar());
  EXPECT_TRUE(phone->bottom_bar()->visible());
  EXPECT_EQ(phone->scroll_area()->size().y, roomy);
}

// The photo in a short reader (1024 by 680 under a line): its zoom buttons join the close
// button in the header row and the picture gets the height their row took; other papers never
// show the zoom buttons, and a tall reader puts them back above the picture.
TEST_F(Reader, AShortPhotoReaderTakesItsZoomButtonsIntoTheHeader) {
  open("photo", "五人合照", "", true);
  reader_->set_anchors(0, 0, 0, 0);
  reader_->set_offsets(16, 96, 1008, 500);
  frames();
  Node* toolbar = reader_->fit_button()->parent();
  const float tall = reader_->photo_viewport()->size().y;
  reader_->set_short(true);
  frames();
  EXPECT_EQ(toolbar->parent(), reader_->header_row());
  EXPECT_EQ(reader_->header_row()->child(2), reader_->close_button()) << "the close button stays last";
  EXPECT_GE(reader_->photo_viewport()->size().y, tall + 40.0f);
  EXPECT_TRUE(reader_->fit_button()->is_visible_in_tree());

  open("case", "档案", "一");
  reader_->set_short(true);
  frames();
  EXPECT_FALSE(reader_->fit_button()->is_visible_in_tree()) << "no zoom buttons over the case file";
  open("photo", "五人合照", "", true);
  reader_->set_short(false);
  frames();
  EXPECT_EQ(toolbar->parent(), reader_->photo_column());
  EXPECT_EQ(reader_->photo_column()->child(0), toolbar);
}

TEST_F(Reader, ThemeSizesComeFromTheNearestAncestorTheme) {
  auto theme = std::make_shared<Theme>();
  theme->set_font_size("DocumentReader", "reader_title", 48);
  theme->set_color("DocumentReader", "reader_ink", Color::hex("112233"));
  screen_->add<Control>("Unrelated");  // a sibling's theme never counts
  theme->default_font = screen_->theme->default_font;
  screen_->theme = theme;
  open("case", "档案", "一");
  EXPECT_EQ(reader_->title_label()->get_theme_font_size("font_size"), 48);
  EXPECT_EQ(reader_->title_label()->get_theme_color("font_color"), Color::hex("112233"));
  EXPECT_EQ(reader_->body_label()->get_theme_font_size("font_size"), 24);
}

}  // namespace
}  // namespace yt::game::test
