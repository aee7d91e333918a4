#pragma once
// HistoryPanel: the history of lines over a dimmed game. A scrolling list, oldest first, of
// every line with its speaker's name (the inner voice in its own colour, stage directions
// without a name in the muted one); a voiced line has a button that plays it again.
//
//   auto* history = root.add<HistoryPanel>();
//   history->sync(entries);      // before showing: adds the lines not listed yet
//   history->scroll_to_end();
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "game/hud/line_history.h"

namespace yt::game {

class HistoryPanel : public Control {
 public:
  HistoryPanel();
  const char* type_name() const override { return "HistoryPanel"; }

  // Lists `entries`: the rows for entries not yet listed are added; a shorter list (a new
  // history after a resume) is listed anew.
  void sync(const std::vector<HistoryEntry>& entries);
  void scroll_to_end();
  // The base text size in pixels (24 at the standard size): names and texts take it.
  void set_text_size(int pixels);

  // Rows of the list, in order, and their replay buttons (null for a silent line).
  size_t row_count() const { return rows_.size(); }
  Control* row(size_t i) const { return rows_[i].row; }
  Button* replay_button(size_t i) const { return rows_[i].replay; }
  Label* row_name(size_t i) const { return rows_[i].name; }
  Label* row_text(size_t i) const { return rows_[i].text; }
  ScrollContainer* scroll() const { return scroll_; }
  Button* close_button() const { return close_; }
  PanelContainer* panel() const { return panel_; }

  Signal<int> replay_requested;  // the index of the entry
  Signal<> close_requested;

 private:
  struct Row {
    Control* row;
    Label* name;
    Label* text;
    Button* replay;
  };
  void add_row(const HistoryEntry& entry, int index);

  PanelContainer* panel_ = nullptr;
  Label* heading_ = nullptr;
  Label* empty_ = nullptr;
  Button* close_ = nullptr;
  ScrollContainer* scroll_ = nullptr;
  VBoxContainer* list_ = nullptr;
  std::vector<Row> rows_;
  int text_size_ = 24;
};

}  // namespace yt::game
