// The phone's pages and the photo's named faces.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/render/canvas_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "game/documents/phone_evidence.h"
#include "game/documents/photo_identity.h"
#include "tests/documents/reader_fixture.h"
#include "tests/support/canvas_pixels.h"
#include "tests/support/harness.h"

namespace yt::game::test {
namespace {

// A bubble without a text label gives an empty string, since casting a null child also gives null.
std::string message_text(MessageBubble* m) {
  auto* l = dynamic_cast<Label*>(m->find_child("MessageText"));
  return l ? l->text() : "";
}

TEST(Phone, HomeCardsRequestTheirPage) {
  PhoneEvidence phone;
  std::vector<std::string> requested;
  auto c = phone.page_requested.connect([&](const std::string& id) { requested.push_back(id); });
  phone.show_home();
  EXPECT_EQ(phone.page(), "home");
  ASSERT_EQ(phone.home_cards().size(), 2u);
  EXPECT_EQ(phone.home_cards().at("chat")->text(), "聊天截图  >");
  EXPECT_EQ(phone.home_cards().at("call")->text(), "通话原截图  >");
  // The cards are pressed in the opposite order to the checks above, so the recorded ids show that
  // each card sends its own id.
  phone.home_cards().at("call")->activate();
  phone.home_cards().at("chat")->activate();
  EXPECT_EQ(requested, (std::vector<std::string>{"call", "chat"}));
  EXPECT_EQ(phone.scroll_hint()->text(), "");
}

TEST(Phone, NavigatingReplacesThePage) {
  PhoneEvidence phone;
  phone.show_home();
  // The first paragraph is the source line, quoted passages become the messages and the closing
  // paragraph without quotes becomes the note. Two messages share one paragraph in two ways here,
  // by separate lines and by several quotes on one line, and both are split.
  phone.show_document("chat", "来源\n\n苏晴 “一”\n苏晴 “二”\n\n郑绮 “三” “四” “五”\n\n最后一段");
  EXPECT_EQ(phone.page(), "chat");
  EXPECT_TRUE(phone.home_cards().empty());
  ASSERT_EQ(phone.messages().size(), 4u);  // the fifth quote is not shown
  EXPECT_EQ(message_text(phone.messages()[3]), "四");
  EXPECT_FALSE(phone.messages()[0]->outgoing());
  EXPECT_TRUE(phone.messages()[2]->outgoing());
  EXPECT_EQ(phone.messages()[2]->meta("sender").as_string(), "郑绮");
  EXPECT_EQ(phone.messages()[1]->name(), "Message2");
  // The sender's name shows above the first message of each side only.
  EXPECT_NE(phone.messages()[0]->find_child("Sender"), nullptr);
  EXPECT_EQ(phone.messages()[1]->find_child("Sender"), nullptr);
  EXPECT_NE(phone.messages()[2]->find_child("Sender"), nullptr);
  EXPECT_NE(phone.screen()->find_child("Note"), nullptr);
  EXPECT_EQ(phone.source_label()->text(), "来源");

  // The same phone is used again without a reset, so the chat's bubbles must be gone before the
  // call's fields are built.
  phone.show_document("call", "原截图\n\n对方联系人：哥\n状态：已接通。\n顺序：早于：八分钟");
  EXPECT_EQ(phone.page(), "call");
  EXPECT_TRUE(phone.messages().empty());
  EXPECT_EQ(phone.call_fields().at("对方联系人")->text(), "哥");
  // The fields arrive already cleaned: the closing full stop is off, and the second colon below
  // cuts 八分钟 away.
  EXPECT_EQ(phone.call_fields().at("状态")->text(), "已接通");
  EXPECT_EQ(phone.call_fields().at("顺序")->text(), "早于");
  EXPECT_EQ(phone.call_fields().count("通话时长"), 0u);  // missing keys are left out
  // Any id but "chat" is the call page.
  phone.show_document("other", "");
  // An empty body still opens the page, just without fields to show.
  EXPECT_EQ(phone.page(), "call");
  phone.show_home();
  EXPECT_EQ(phone.page(), "home");
  EXPECT_EQ(phone.home_cards().size(), 2u);
}

TEST(Phone, ChatWithFewMessagesStillBuilds) {
  PhoneEvidence phone;
  // A body with no quotes must not make the chat page read messages that are not there; the source
  // line is shown all the same.
  phone.show_document("chat", "只有来源");
  EXPECT_TRUE(phone.messages().empty());
  EXPECT_EQ(phone.source_label()->text(), "只有来源");
}

TEST(Phone, MessageTailsPointOutOfTheSendersSide) {
  MessageBubble out("M", true, Color::hex("c0d2b0"));
  out.set_layout_rect(Rect2(0, 0, 100, 50));
  // The second tail point is the tip, 8 pixels outside the bubble: 100 + 8 = 108 on the right for
  // an outgoing message, -8 on the left for an incoming one.
  EXPECT_EQ(out.tail()[1], glm::vec2(108, 12));
  MessageBubble in("M", false, Color::hex("f4f0e4"));
  in.set_layout_rect(Rect2(0, 0, 100, 50));
  EXPECT_EQ(in.tail()[1], glm::vec2(-8, 12));
  EXPECT_EQ(in.tail()[2], glm::vec2(0, 20));
}

using PhoneScroll = ReaderTest;

// A chat long enough to scroll: the bar runs down the right side of the record, where the
// player's own messages end with their tails.
TEST_F(PhoneScroll, OutgoingTailsStayLeftOfTheScrollBar) {
  window_ = {1024, 680};
  reader_->set_geometry(0.332f, 0.668f, 0.025f, 0.975f);
  std::string body = "来源\n\n";
  // The quotes carry no sender's name, yet two of the four count as outgoing below, so the side
  // does not depend on a name in the text.
  for (int i = 0; i < 4; ++i) body += "“一条很长很长的消息，要换好几行才能放得下，滚动才看得完。”";
  open_phone_record(body);
  frames();
  ScrollContainer* scroll = reader_->phone()->scroll_area();
  // Without a bar the comparison below would prove nothing, so the test stops if the text fits.
  ASSERT_TRUE(scroll->vertical_bar_visible()) << "the record does not scroll";
  const float bar_left = scroll->global_position().x + scroll->view_size().x;  // the bar takes the rest
  int outgoing = 0;
  for (MessageBubble* m : reader_->phone()->messages()) {
    if (!m->outgoing()) continue;
    ++outgoing;
    // Tail points are relative to their bubble, so its global position is added before comparing
    // them with the bar.
    for (glm::vec2 corner : m->tail())
      EXPECT_LE(m->global_position().x + corner.x, bar_left) << m->name() << ": its tail reaches over the scroll bar";
  }
  // Makes sure the loop compared something: with no outgoing message it would pass without a
  // single check.
  EXPECT_EQ(outgoing, 2);
}

TEST_F(PhoneScroll, HintOnlyWhileTheRecordOverflows) {
  reader_->set_geometry(0.332f, 0.668f, 0.025f, 0.975f);
  open("chat", "", "");
  reader_->phone()->show();
  std::string lines = "来源\n\n";
  for (int i = 0; i < 30; ++i) lines += "“很长的一条消息，要换行才能放下。”";
  reader_->phone()->show_document("chat", lines);
  // Whether the record overflows is known only after layout, so frames run after each change of
  // page and before the hint is read.
  frames();
  EXPECT_TRUE(reader_->phone()->scroll_hint()->visible());
  // Goes from a long page to a short one on the same phone, which catches a hint that is switched
  // on but not off again.
  reader_->phone()->show_document("call", "来源\n\n状态：已接通");
  frames();
  EXPECT_FALSE(reader_->phone()->scroll_hint()->visible());
  reader_->phone()->show_home();
  frames();
  EXPECT_FALSE(reader_->phone()->scroll_hint()->visible());
}

// Ties the five faces to the real story: step P02 must introduce all of them, and the people come
// back in this fixed order, which the face regions share.
TEST(PhotoPeople, IntroductionsFromTheStory) {
  std::string error;
  auto story = load_story_data(ResourceRoots::standard(), &error);
  ASSERT_TRUE(story) << error;
  const auto& p02 = story->steps.at(story->index_of("P02"));
  const auto people = photo_people(p02.lines);
  ASSERT_EQ(people.size(), 5u);
  const std::vector<std::string> names = {"唐若衡", "韩暮", "韩屿", "郑绮", "苏晴"};
  for (size_t i = 0; i < people.size(); ++i) {
    EXPECT_EQ(people[i].name, names[i]);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // introduction begins with the name and a full stop.
    EXPECT_EQ(people[i].intro.rfind(names[i] + "。", 0), 0u) << names[i];
    // The way back: a person's own introduction must lead to that same person, which is how a
    // spoken line can select a face.
    EXPECT_EQ(person_introduced_by(people, people[i].intro), static_cast<int>(i));
  }
  EXPECT_EQ(person_introduced_by(people, "这张是哪年拍的？"), -1);
  EXPECT_EQ(person_introduced_by(people, ""), -1);
}

// An introduction is a line that begins with the name followed directly by a full stop, so the
// third line, 韩暮说了什么, does not replace the second. The speaker plays no part, as all three lines
// have different ones.
TEST(PhotoPeople, LastMatchingLineWinsAndMissingIsEmpty) {
  Lines lines;
  lines.push_back({"甲", "韩暮。第一句"});
  lines.push_back({"乙", "韩暮。第二句"});
  lines.push_back({"丙", "韩暮说了什么"});
  const auto people = photo_people(lines);
  EXPECT_EQ(people[1].intro, "韩暮。第二句");
  EXPECT_EQ(people[0].intro, "");
  // An empty intro never matches an empty line.
  EXPECT_EQ(person_introduced_by(people, ""), -1);
}

TEST(PhotoRegions, FollowTheFittedPhoto) {
  const std::array<float, 4> head{228, 92, 195, 250};
  // A 1600x900 photo in an 800x800 element: scale 0.5, centred vertically.
  const Rect2 r = photo_region_rect(head, {800, 800}, {1600, 900});
  EXPECT_EQ(r.position, glm::vec2(114, 175 + 46));
  EXPECT_EQ(r.size, glm::vec2(97.5f, 125));
  // A photo with no size yet gives an empty rectangle, with no division by zero.
  EXPECT_EQ(photo_region_rect(head, {800, 800}, {0, 0}).size, glm::vec2(0, 0));
}

// Opens the reader on the photo with five short introductions and sends pointer events through the
// tree, so that presses and drags take the same way as real ones. The base SetUp has to run first
// because it provides the reader, and the faces are configured before the document is opened.
class PhotoIdentity : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    reader_->set_geometry(0.08f, 0.92f, 0.12f, 0.87f);
    Lines lines;
    for (const char* t : {"唐若衡。我。", "韩暮。哥哥。", "韩屿。弟弟。", "郑绮。朋友。", "苏晴。她。"})
      lines.push_back({"唐若衡（心声）", t});
    identity()->configure(reader_->photo_image(), reader_->photo_viewport(), photo_people(lines));
    open("photo", "五人合照", "", true);
  }
  PhotoIdentityPanel* identity() { return reader_->identity(); }
  // Reads the region's current place, so it has to be called again after a zoom, a scroll or a new
  // geometry.
  glm::vec2 centre_of(int i) {
    const Rect2 r = identity()->regions()[i]->global_rect();
    return r.position + r.size * 0.5f;
  }
  // Runs no frame, so a press and the moves after it reach the tree as one gesture.
  void press(glm::vec2 at) {
    InputEvent e;
    e.kind = InputKind::mouse_button;
    e.button = 1;
    e.pressed = true;
    e.position = e.global_position = at;
    tree_->handle_event(e);
  }
  // The mask says the left button is still held; without it the motion would be plain hovering.
  // The relative step is worked out from both ends, so successive moves have to join up.
  void move(glm::vec2 from, glm::vec2 to) {
    InputEvent e;
    e.kind = InputKind::mouse_motion;
    e.button_mask = 1;
    e.position = e.global_position = to;
    e.relative = to - from;
    tree_->handle_event(e);
  }
  // Ends the gesture and runs one frame, so the selection and the scroll position can be read
  // straight afterwards.
  void release(glm::vec2 at) {
    InputEvent e;
    e.kind = InputKind::mouse_button;
    e.button = 1;
    e.pressed = false;
    e.position = e.global_position = at;
    tree_->handle_event(e);
    frames(1);
  }
};

TEST_F(PhotoIdentity, FirstPersonIsSelfAndRegionsAreNamed) {
  EXPECT_EQ(identity()->selected(), 0);
  // The first person's title has 自己 added, while 郑绮 below is shown by name alone.
  EXPECT_EQ(identity()->title_label()->text(), "唐若衡（自己）");
  EXPECT_EQ(identity()->detail_label()->text(), "唐若衡。我。");
  ASSERT_EQ(identity()->regions().size(), 5u);
  EXPECT_EQ(identity()->regions()[4]->name(), "Person5");
  EXPECT_EQ(identity()->regions()[4]->tooltip_text, "苏晴");
  EXPECT_EQ(identity()->regions()[4]->cursor_shape, CursorShape::pointing_hand);
  identity()->select_name("郑绮");
  EXPECT_EQ(identity()->selected(), 3);
  EXPECT_EQ(identity()->title_label()->text(), "郑绮");
  // A name that is not among the five leaves the selection where it was, and so does an unknown
  // introduction further down, which also returns false.
  identity()->select_name("无名");
  EXPECT_EQ(identity()->selected(), 3);
  EXPECT_TRUE(identity()->select_by_intro("韩屿。弟弟。"));
  EXPECT_EQ(identity()->selected(), 2);
  EXPECT_FALSE(identity()->select_by_intro("别的话"));
  EXPECT_EQ(identity()->selected(), 2);
}

TEST_F(PhotoIdentity, SelectedFaceIsFramedOthersOnlyUnderThePointer) {
  identity()->select_person(1);
  // Reads the width of one side of the frame in the given state. A style of another type gives -1,
  // which matches none of the expected widths, so a missing frame style fails the test.
  auto border = [&](int i, const char* state) {
    auto s = std::dynamic_pointer_cast<StyleBoxFlat>(identity()->regions()[i]->get_theme_stylebox(state));
    return s ? s->border_width[0] : -1.0f;
  };
  EXPECT_EQ(border(1, "normal"), 2.0f);
  EXPECT_EQ(border(0, "normal"), 0.0f);
  // Unlike the selected face, this one gains its frame only in the hover state.
  EXPECT_EQ(border(0, "hover"), 2.0f);
}

TEST_F(PhotoIdentity, RegionsStayOnTheFacesWhenZoomed) {
  // Gives the region's corner as a fraction of the photo's size. Zooming and scrolling cancel out,
  // so the value must stay the same as long as the region keeps to its face.
  auto relative = [&](int i) {
    const Rect2 img = reader_->photo_image()->global_rect();
    const Rect2 r = identity()->regions()[i]->global_rect();
    return (r.position - img.position) / img.size;
  };
  const glm::vec2 at_fit = relative(2);
  // Fourteen presses bring the photo to four times its size, with frames in between so that each
  // zoom is laid out before the next.
  for (int i = 0; i < 14; ++i) {
    reader_->zoom_in_button()->activate();
    frames(2);
  }
  EXPECT_NEAR(reader_->displayed_photo_scale(), 4.0f, 0.01f);
  EXPECT_NEAR(relative(2).x, at_fit.x, 0.01f);
  EXPECT_NEAR(relative(2).y, at_fit.y, 0.01f);
}

// The touch layout raises every button to a finger's height, the face regions too, while a
// small reader draws the heads smaller than that. The frames stay on the head boxes; only the
// part that takes the finger grows, evenly around the head.
TEST_F(PhotoIdentity, FramesStayOnTheHeadsWhenAFingerNeedsMore) {
  reader_->set_geometry(0.3f, 0.7f, 0.3f, 0.7f);
  frames();
  // Does by hand what the touch layout does to buttons, so the test needs no touch device.
  for (FaceRegion* region : identity()->regions()) region->custom_minimum_size = {64, 64};
  frames();
  const Rect2 image = reader_->photo_image()->global_rect();
  const glm::vec2 photo = reader_->photo_image()->texture_size();
  std::vector<Rect2> heads;
  for (size_t i = 0; i < identity()->regions().size(); ++i) {
    FaceRegion* region = identity()->regions()[i];
    // Works out the head's box from the photo itself, apart from the region under test. The result
    // is relative to the image, so the image's position is added next.
    Rect2 head = photo_region_rect(identity()->people()[i].head, image.size, photo);
    head.position += image.position;
    heads.push_back(head);
    // If the heads were already 64 high, the frame and the touch area would coincide and the
    // checks below could not tell them apart.
    ASSERT_LT(head.size.y, 64.0f) << "the heads are drawn a finger high already";
    const Rect2 frame = region->global_frame();
    EXPECT_NEAR(frame.left(), head.left(), 0.5f) << region->name();
    EXPECT_NEAR(frame.top(), head.top(), 0.5f) << region->name();
    EXPECT_NEAR(frame.size.x, head.size.x, 0.5f) << region->name();
    EXPECT_NEAR(frame.size.y, head.size.y, 0.5f) << region->name();
    // The touch area is checked apart from the frame: at least 64 high, with its centre within a
    // pixel of the head's. If it grew to one side only, a tap could reach the wrong neighbour.
    const Rect2 hit = region->global_rect();
    EXPECT_GE(hit.size.y, 64.0f) << region->name();
    EXPECT_NEAR(hit.position.y + hit.size.y * 0.5f, head.position.y + head.size.y * 0.5f, 1.0f) << region->name();
    EXPECT_NEAR(hit.position.x + hit.size.x * 0.5f, head.position.x + head.size.x * 0.5f, 1.0f) << region->name();
  }
  // In the window: the selected face's cream frame runs down the head box's left side, not
  // down the side of the finger-sized area around it.
  CanvasRenderer renderer;
  const Pixels px = yt::test::draw_tree(*app_, renderer, root_, {1280, 800});
  const Rect2 hit = identity()->regions()[0]->global_rect();
  // A row halfway down the head crosses the left side of the frame away from its corners.
  const int y = static_cast<int>(heads[0].position.y + heads[0].size.y * 0.5f);
  // Allows each colour channel to be off by less than 8, which leaves room for blending at the
  // edges.
  const auto cream = [&](float x) {
    const auto c = yt::test::pixel_at(px, static_cast<int>(x), y);
    return std::abs(c[0] - 0xe1) < 8 && std::abs(c[1] - 0xda) < 8 && std::abs(c[2] - 0xc4) < 8;
  };
  // Keeps the two sampled columns more than 4 pixels apart, so that one frame line cannot answer
  // for both.
  ASSERT_LT(hit.left(), heads[0].left() - 4.0f);
  EXPECT_TRUE(cream(heads[0].left() + 0.5f)) << "no frame on the head's left side";
  EXPECT_FALSE(cream(hit.left() + 0.5f)) << "the frame is drawn on the finger-sized area";
}

// A press that moves 6 pixels still selects the face, while one that travels 30 scrolls the photo
// and leaves the selection alone.
TEST_F(PhotoIdentity, ShortPressSelectsALongDragScrolls) {
  const glm::vec2 c = centre_of(3);
  press(c);
  move(c, c + glm::vec2(6, 0));
  release(c + glm::vec2(6, 0));
  EXPECT_EQ(identity()->selected(), 3);

  reader_->actual_size_button()->activate();  // large enough to scroll
  frames();
  // The middle of the viewport: the photo, or a face on it.
  const Rect2 view = reader_->photo_viewport()->global_rect();
  const glm::vec2 d = view.position + view.size * 0.5f;
  const float before = reader_->photo_viewport()->scroll_horizontal();
  press(d);
  // The move comes in two parts, a short one and then the rest. Scrolling must cover the full 30
  // pixels, so the first 7 may not be lost when the drag begins.
  move(d, d + glm::vec2(-7, 0));
  move(d + glm::vec2(-7, 0), d + glm::vec2(-30, 0));
  release(d + glm::vec2(-30, 0));
  EXPECT_EQ(identity()->selected(), 3);
  // Pulling the photo to the left raises the scroll position, as the content follows the pointer.
  EXPECT_NEAR(reader_->photo_viewport()->scroll_horizontal(), before + 30, 1.0f);
}

TEST_F(PhotoIdentity, PointerLineOnlyWhileTheFaceIsInView) {
  glm::vec2 from, to;
  // The line's points are relative to the panel, where 0 is the top edge and a negative y lies
  // above it, towards the photo.
  EXPECT_TRUE(identity()->pointer_line(&from, &to));
  EXPECT_EQ(from.y, 0.0f);
  EXPECT_LT(to.y, 0.0f);  // up from the panel's top edge
  reader_->actual_size_button()->activate();
  frames();
  identity()->select_person(0);
  // Scrolling fully to the right moves the first person's face out of the view, and the line must
  // then be refused, not drawn to a place outside the photo.
  reader_->photo_viewport()->set_scroll_horizontal(reader_->photo_viewport()->max_scroll().x);
  frames();
  EXPECT_FALSE(identity()->pointer_line(&from, &to));
  // Going back to the top left corner brings the face into view again, so the line must return
  // without a new selection.
  reader_->photo_viewport()->set_scroll_horizontal(0);
  reader_->photo_viewport()->set_scroll_vertical(0);
  frames();
  EXPECT_TRUE(identity()->pointer_line(&from, &to));
}

}  // namespace
}  // namespace yt::game::test
