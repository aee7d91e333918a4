#pragma once
// PhoneEvidence: a phone drawn inside the reader with the two saved records on its screen:
// the home page listing them, the chat page with message bubbles and the call page with the
// call's details, all built from the records' plain bodies. It asks for another page through
// `page_requested` and never opens documents itself.
#include <map>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"

namespace yt::game {

// A chat message's panel with a small tail out of the sender's side.
class MessageBubble : public PanelContainer {
 public:
  MessageBubble(std::string name, bool outgoing, Color fill);
  const char* type_name() const override { return "MessageBubble"; }
  bool outgoing() const { return outgoing_; }
  // How far the tail stands out of the bubble's side.
  static constexpr float kTailLength = 8.0f;
  // The tail's three corners in the bubble's own coordinates.
  std::array<glm::vec2, 3> tail() const;
  void draw(Painter& p) override;

 private:
  bool outgoing_;
  Color fill_;
};

class PhoneEvidence : public VBoxContainer {
 public:
  explicit PhoneEvidence(std::string name = "PhoneEvidence");
  const char* type_name() const override { return "PhoneEvidence"; }

  Signal<const std::string&> page_requested;

  void show_home();
  // The chat page for "chat", the call page for any other id, built from `body`.
  void show_document(const std::string& record_id, const std::string& body);
  // Gives a button the phone's look (the reader's tabs and close button).
  static void style_control(Button& button);
  // Takes the phone look off again.
  static void unstyle_control(Button& button);

  // Compact: for a short reader. The bars' finger-high controls (the tabs, then the close
  // button) share the top bar and the gaps tighten, so the screen keeps room for the record.
  void set_compact(bool on);
  bool compact() const { return compact_; }
  // Where the reader's close button goes: the bottom bar, or the top bar while compact.
  HBoxContainer* close_bar() const { return compact_ ? top_bar_ : bottom_bar_; }

  HBoxContainer* top_bar() const { return top_bar_; }
  HBoxContainer* bottom_bar() const { return bottom_bar_; }
  VBoxContainer* screen() const { return screen_; }

  const std::string& page() const { return page_; }
  const std::map<std::string, Button*>& home_cards() const { return cards_; }
  const std::vector<class MessageBubble*>& messages() const { return messages_; }
  const std::map<std::string, Label*>& call_fields() const { return fields_; }
  Label* scroll_hint() const { return hint_; }
  ScrollContainer* scroll_area() const { return scroll_; }
  Label* source_label() const { return source_; }
  // Shows the scroll hint only while the record is taller than its view.
  void update_scroll_hint();
  void arrange_children() override;

 private:
  void clear_screen();
  void add_header(const std::string& title, const std::string& subtitle, Label** title_label = nullptr);
  VBoxContainer* add_body();
  void build_chat(const std::string& body);
  void build_call(const std::string& body);
  void add_message(int number, const std::string& sender, const std::string& text, bool outgoing, bool show_sender);

  HBoxContainer* top_bar_ = nullptr;
  HBoxContainer* bottom_bar_ = nullptr;
  VBoxContainer* screen_ = nullptr;
  VBoxContainer* body_ = nullptr;
  ScrollContainer* scroll_ = nullptr;
  Label* hint_ = nullptr;
  Label* source_ = nullptr;
  std::string page_ = "home";
  bool compact_ = false;
  std::vector<Node*> top_bar_own_;  // what the top bar held before it turned compact
  std::map<std::string, Button*> cards_;
  std::vector<MessageBubble*> messages_;
  std::map<std::string, Label*> fields_;
  std::vector<Connection> card_connections_;
};

}  // namespace yt::game
