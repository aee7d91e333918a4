/*
 * Shows saved phone records inside a drawn phone: a home page with two cards, a chat page and a
 * call page. The constructor builds the lasting shell, and each show_ function empties the screen
 * box and refills it with a header, a scrolling body and a source note. Pressing a card only emits
 * page_requested with the record's id; changing the page is left to whoever listens. Page members
 * such as body_, hint_ and messages_ point at nodes of the current page, so clear_screen resets
 * them together. After each layout the scroll hint is shown or hidden to match the overflow.
 */
#include "game/documents/phone_evidence.h"

#include <algorithm>

#include "engine/ui/painter.h"
#include "engine/ui/texture_rect.h"
#include "game/documents/document_text.h"
#include "game/documents/page_widgets.h"

namespace yt::game {
namespace {

constexpr std::string_view kPhoneInk = "293d37";
constexpr std::string_view kPhoneMuted = "68796b";
constexpr std::string_view kPhonePaper = "f0ebdf";
constexpr std::string_view kSourceNote = "聊天截图和通话原截图保存在同一组资料里。";

Color phone_ink() { return Color::hex(kPhoneInk); }
Color muted() { return Color::hex(kPhoneMuted); }

// The phone's flat look: the fill, a 2-pixel border of the fill darkened by 16 %.
std::shared_ptr<StyleBoxFlat> phone_style(Color fill, float margin = 12, float radius = 0) {
  // The border colour is derived from the fill, so callers choose one colour; the phone's shell
  // replaces it afterwards with its own.
  return flat_style(fill, fill.darkened(0.16f), 2, margin, radius);
}

Label* phone_label(Control& parent, std::string_view text, Color color = phone_ink(), int size = 24) {
  return add_text_label(parent, text, color, size);
}

// The phone's own chrome (its header and scroll hint) keeps its size at every text size, so
// that the record below, which scrolls, keeps the room the larger text needs.
Label* phone_chrome_label(Control& parent, std::string_view text, Color color, int size = 24) {
  Label* label = phone_label(parent, text, color, size);
  label->remove_meta(kBaseFontSizeMeta);
  return label;
}

}  // namespace

MessageBubble::MessageBubble(std::string name, bool outgoing, Color fill)
    : PanelContainer(std::move(name)), outgoing_(outgoing), fill_(fill) {
  add_theme_stylebox_override("panel", phone_style(fill, 10));
}

// The triangle starts on the bubble's side edge and points outwards by kTailLength, to the right
// for outgoing messages and to the left for the others, so it lies outside the control's own
// rectangle.
std::array<glm::vec2, 3> MessageBubble::tail() const {
  const float x = outgoing_ ? size().x : 0.0f;
  const float d = outgoing_ ? kTailLength : -kTailLength;
  return {glm::vec2(x, 12), glm::vec2(x + d, 12), glm::vec2(x, 20)};
}

void MessageBubble::draw(Painter& p) {
  PanelContainer::draw(p);
  const auto corners = tail();
  p.polygon(corners, fill_);
}

// Nests frame, column and surface, and keeps pointers to just the top bar, the screen and the
// bottom bar. Pages change only what is inside the screen, so controls placed in the two bars
// survive a page change.
PhoneEvidence::PhoneEvidence(std::string name) : VBoxContainer(std::move(name)) {
  separation = 10;
  size_flags_horizontal = size_expand_fill;
  size_flags_vertical = size_expand_fill;
  auto* frame = add<PanelContainer>("Frame");
  frame->size_flags_vertical = size_expand_fill;
  auto shell = phone_style(Color::hex("29332e"), 10, 0);
  shell->set_content_margin(side_left, 16);
  shell->set_content_margin(side_right, 16);
  shell->border_color = Color::hex("697165");
  shell->shadow_color = Color(0, 0, 0, 0.4f);
  shell->shadow_size = 4;
  frame->add_theme_stylebox_override("panel", shell);
  auto* column = frame->add<VBoxContainer>("Column");
  column->separation = 10;
  auto* earpiece = column->add<ColorRect>("Earpiece", Color::hex("111d19"));
  earpiece->custom_minimum_size = {64, 6};
  earpiece->size_flags_horizontal = size_shrink_center;
  top_bar_ = column->add<HBoxContainer>("TopBar");
  top_bar_->alignment = BoxAlignment::center;
  top_bar_->custom_minimum_size.y = 48;
  auto* surface = column->add<PanelContainer>("Surface");
  surface->size_flags_vertical = size_expand_fill;
  surface->add_theme_stylebox_override("panel", phone_style(Color::hex(kPhonePaper), 14));
  screen_ = surface->add<VBoxContainer>("Screen");
  screen_->separation = 10;
  bottom_bar_ = column->add<HBoxContainer>("BottomBar");
  bottom_bar_->alignment = BoxAlignment::center;
  bottom_bar_->custom_minimum_size.y = 48;
}

void PhoneEvidence::set_compact(bool on) {
  // More than a shortcut: a second pass with `on` set would record the controls that came from the
  // bottom bar as the top bar's own, and they would not move back.
  if (on == compact_) return;
  compact_ = on;
  auto* column = dynamic_cast<VBoxContainer*>(top_bar_->parent());
  if (column) column->separation = on ? 4 : 10;
  screen_->separation = on ? 6 : 10;
  if (on) {
    // The top bar's own controls stay first; whatever joins it later belongs below again.
    top_bar_own_.clear();
    for (const auto& child : top_bar_->children()) top_bar_own_.push_back(child.get());
    while (bottom_bar_->child_count() > 0) top_bar_->add_child(bottom_bar_->remove_child(bottom_bar_->child(0)));
  } else {
    // The nodes to move are gathered first, because moving them changes the child list this loop
    // walks over.
    std::vector<Node*> joined;
    for (const auto& child : top_bar_->children())
      if (std::find(top_bar_own_.begin(), top_bar_own_.end(), child.get()) == top_bar_own_.end()) joined.push_back(child.get());
    // Moving them in list order keeps the bottom bar's order. A control added to the top bar while
    // compact was on moves down too, since it is not among the recorded ones.
    for (Node* n : joined) bottom_bar_->add_child(top_bar_->remove_child(n));
    top_bar_own_.clear();
  }
  bottom_bar_->set_visible(!on);
}

void PhoneEvidence::style_control(Button& button) {
  button.add_theme_font_size_override("font_size", 24);
  const Color paper = Color::hex(kPhonePaper);
  for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color"})
    button.add_theme_color_override(name, paper);
  button.add_theme_stylebox_override("normal", phone_style(Color::hex("38483e"), 8));
  button.add_theme_stylebox_override("hover", phone_style(Color::hex("4b6050"), 8));
  button.add_theme_stylebox_override("pressed", phone_style(Color::hex("62745b"), 8));
}

// Removes the three style boxes and four font colours that style_control sets. The names must
// match those there, so a state added in one place needs adding in the other.
void PhoneEvidence::unstyle_control(Button& button) {
  for (const char* name : {"normal", "hover", "pressed"}) button.remove_theme_stylebox_override(name);
  for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color"})
    button.remove_theme_color_override(name);
}

void PhoneEvidence::clear_screen() {
  // The card connections are dropped before the buttons they belong to are removed.
  card_connections_.clear();
  screen_->remove_all_children();
  cards_.clear();
  messages_.clear();
  fields_.clear();
  // Null pointers mark the screen as having no page; update_scroll_hint tests hint_ and scroll_
  // and returns early until add_body has run.
  body_ = nullptr;
  scroll_ = nullptr;
  hint_ = nullptr;
  source_ = nullptr;
}

void PhoneEvidence::add_header(const std::string& title, const std::string& subtitle, Label** title_label) {
  auto* t = phone_chrome_label(*screen_, title, phone_ink(), 36);
  t->set_name("Title");
  t->horizontal_alignment = HAlign::center;
  // `title_label` may be null; build_call passes it to register the title as a field.
  if (title_label) *title_label = t;
  auto* s = phone_chrome_label(*screen_, subtitle, muted());
  s->set_name("Subtitle");
  s->horizontal_alignment = HAlign::center;
  screen_->add<HorizontalRule>("Rule", Color::hex("b6c0b0"));
}

// Call it after add_header, since children stack in the order they are added, and before anything
// that adds to body_. The hint goes into the screen box and not the body, so it stays in view
// while the record scrolls.
VBoxContainer* PhoneEvidence::add_body() {
  scroll_ = screen_->add<ScrollContainer>("Scroll");
  scroll_->size_flags_vertical = size_expand_fill;
  // The record is what the player came to read: even on a reader shortened for a line over
  // it, a few messages stay in view (the reader grows rather than hide them all).
  scroll_->custom_minimum_size.y = 150;
  scroll_->horizontal_scroll_mode = ScrollMode::disabled;
  body_ = scroll_->add<VBoxContainer>("Body");
  body_->separation = 12;
  body_->size_flags_horizontal = size_expand_fill;
  hint_ = phone_chrome_label(*screen_, "滚动查看完整记录", muted());
  hint_->set_name("ScrollHint");
  hint_->horizontal_alignment = HAlign::center;
  // Starts hidden; update_scroll_hint shows it once the layout reveals that the record is taller
  // than its view.
  hint_->hide();
  return body_;
}

void PhoneEvidence::show_home() {
  clear_screen();
  page_ = "home";
  add_header("保存的资料", "选择一份查看");
  add_body();
  hint_->set_text("");
  for (const auto& [id, name] : {std::pair<std::string, std::string>{"chat", "聊天截图"}, {"call", "通话原截图"}}) {
    auto* card = body_->add<Button>("Card_" + id, name + "  >");
    card->custom_minimum_size.y = 78;
    card->alignment = HAlign::left;
    card->add_theme_font_size_override("font_size", 24);
    for (const char* c : {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color"})
      card->add_theme_color_override(c, phone_ink());
    card->add_theme_stylebox_override("normal", phone_style(Color::hex("dbe2d0"), 14));
    card->add_theme_stylebox_override("hover", phone_style(Color::hex("c7d5ba"), 14));
    card->add_theme_stylebox_override("pressed", phone_style(Color::hex("c7d5ba"), 14));
    // `id = id` copies the loop's string into the handler, which runs long after the loop variable
    // is gone.
    card_connections_.push_back(card->pressed.connect([this, id = id] { page_requested.emit(id); }));
    cards_[id] = card;
  }
  source_ = phone_label(*body_, kSourceNote, muted());
  source_->set_name("Source");
}

void PhoneEvidence::show_document(const std::string& record_id, const std::string& body) {
  clear_screen();
  // Any id other than "chat" opens the call page, so page_ holds "chat" or "call" after this.
  page_ = record_id == "chat" ? "chat" : "call";
  // The first paragraph names the source but is shown last. Taking front() relies on
  // split_paragraphs returning at least one element, even for an empty body.
  const std::string source = split_paragraphs(body).front();
  if (page_ == "chat") {
    build_chat(body);
  } else {
    build_call(body);
  }
  source_ = phone_label(*body_, source, muted());
  source_->set_name("Source");
}

// Adds one row with a bubble and a stretching gap, which goes on the left for outgoing messages
// and on the right for incoming ones. The sender is stored as metadata on each bubble, even when
// its label is left out.
void PhoneEvidence::add_message(int number, const std::string& sender, const std::string& text, bool outgoing,
                                bool show_sender) {
  auto* row = body_->add<HBoxContainer>("MessageRow");
  row->separation = 4;
  auto add_gap = [row] {
    auto* gap = row->add<Control>("Gap");
    gap->mouse_filter = MouseFilter::ignore;
    gap->size_flags_horizontal = size_expand_fill;
    // Set against the bubble's 4.5, this asks for a tenth of the bubble's stretch share, so the
    // gap stays narrow at any row width.
    gap->size_flags_stretch_ratio = 0.45f;
  };
  if (outgoing) add_gap();
  const Color fill = Color::hex(outgoing ? "c0d2b0" : "f4f0e4");
  auto* bubble = row->add<MessageBubble>("Message" + std::to_string(number), outgoing, fill);
  bubble->size_flags_horizontal = size_expand_fill;
  bubble->size_flags_stretch_ratio = 4.5f;
  bubble->set_meta("sender", sender);
  auto* box = bubble->add<VBoxContainer>("Box");
  box->separation = 3;
  if (show_sender) phone_label(*box, sender, muted())->set_name("Sender");
  phone_label(*box, text)->set_name("MessageText");
  if (outgoing) {
    // The tail stands out at the row's right end, where the scroll bar runs: room for it.
    auto* tail_room = row->add<Control>("TailRoom");
    tail_room->mouse_filter = MouseFilter::ignore;
    tail_room->custom_minimum_size.x = MessageBubble::kTailLength;
  } else {
    add_gap();
  }
  messages_.push_back(bubble);
}

void PhoneEvidence::build_chat(const std::string& body) {
  add_header("苏晴", "聊天记录 · 郑绮视角");
  add_body();
  const auto quotes = quoted_passages(body);
  // The sender comes from the position and not from the text: quotes 0 and 1 are incoming, 2 and 3
  // outgoing, and later ones are ignored. The name appears at 0 and 2, the first of each pair, and
  // the "稍后" divider goes in before 2 only if a third quote exists.
  for (size_t i = 0; i < quotes.size() && i < 4; ++i) {
    const bool outgoing = i >= 2;
    if (i == 2) phone_label(*body_, "稍后", muted())->horizontal_alignment = HAlign::center;
    add_message(static_cast<int>(i) + 1, outgoing ? "郑绮" : "苏晴", quotes[i], outgoing, i == 0 || i == 2);
  }
  const auto paragraphs = split_paragraphs(body);
  // The note is the fourth paragraph of the body, so a blank line added earlier in the text would
  // shift which paragraph is shown.
  if (paragraphs.size() > 3) phone_label(*body_, paragraphs[3], muted())->set_name("Note");
}

void PhoneEvidence::build_call(const std::string& body) {
  const auto values = yt::game::call_fields(body);
  // Returns a pointer into `values`, or null for a missing key, so an absent field can be told
  // from an empty one. The pointers stay good because the map is not changed while the page is
  // built.
  auto value_of = [&values](const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  };
  Label* title = nullptr;
  const std::string* contact = value_of("对方联系人");
  add_header(contact ? *contact : "", "对方联系人", &title);
  // Without a contact the header still appears with an empty title, but no field is registered for
  // it.
  if (contact) fields_["对方联系人"] = title;
  add_body();
  if (auto* status = value_of("状态")) {
    auto* l = phone_label(*body_, *status, Color::hex("4e7157"));
    l->horizontal_alignment = HAlign::center;
    fields_["状态"] = l;
  }
  if (auto* duration = value_of("通话时长")) {
    auto* l = phone_label(*body_, *duration, phone_ink(), 48);
    l->horizontal_alignment = HAlign::center;
    fields_["通话时长"] = l;
  }
  // This list sets the order on screen, which the sorted map would not keep; keys missing from the
  // record leave no empty group behind.
  for (const char* key : {"拨出方", "日期", "顺序"}) {
    const std::string* value = value_of(key);
    if (!value) continue;
    auto* group = body_->add<VBoxContainer>("Field");
    group->separation = 2;
    phone_label(*group, key, muted())->set_name("Key");
    auto* l = phone_label(*group, *value);
    l->set_name("Value");
    fields_[key] = l;
  }
}

void PhoneEvidence::update_scroll_hint() {
  if (!hint_ || !scroll_) return;
  // An overflow of one pixel or less does not count, so a rounding difference cannot bring up the
  // hint. The home page never shows it.
  const bool overflow = page_ != "home" && scroll_->max_scroll().y > 1.0f;
  // Visibility is touched only when it differs, because this runs at the end of every arrange
  // pass.
  if (hint_->visible() != overflow) hint_->set_visible(overflow);
}

void PhoneEvidence::arrange_children() {
  // The base class lays out the children first, so the hint is decided after that and not before.
  VBoxContainer::arrange_children();
  update_scroll_hint();
}

}  // namespace yt::game
