/*
 * Builds the panel once and then keeps its list in step with the entries handed to sync, which
 * appends rows for what is new and starts over when the list has shrunk. A row's place in rows_
 * equals its entry's index, and that index is what a replay button emits. text_size_ is shared: it
 * sizes the rows that exist and those added later. Button presses leave as signals, so playing a
 * voice or closing the panel is up to the listener.
 */
#include "game/hud/history_panel.h"

#include "engine/ui/texture_rect.h"
#include "game/hud/hud_styles.h"

namespace yt::game {
namespace {
const Color kDim{0.0f, 0.0f, 0.0f, 0.62f};
const Color kInnerInk = Color::hex("a9c7b8");  // the player's own thoughts, as the inner caption
}  // namespace

HistoryPanel::HistoryPanel() : Control("HistoryPanel") {
  set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  mouse_filter = MouseFilter::ignore;
  auto* dim = add<ColorRect>("Dim", kDim);
  dim->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  // The dim layer takes the pointer in place of the panel's own full-window control, which ignores
  // it, so clicks beside the list do not reach the game below.
  dim->mouse_filter = MouseFilter::stop;
  panel_ = _panel(*this, {0.14f, 0.07f}, {0.86f, 0.93f});
  panel_->set_name("Panel");
  auto* box = panel_->add<VBoxContainer>("Box");
  box->separation = 10;
  auto* head = box->add<HBoxContainer>("Head");
  head->separation = 12;
  heading_ = _label(*head, "回顾", 36);
  heading_->size_flags_horizontal = size_expand_fill;
  heading_->size_flags_vertical = size_shrink_center;
  close_ = _button(*head, "关闭  Esc", [this] { close_requested.emit(); });
  close_->set_name("Close");
  close_->theme_type_variation = "SubtleButton";
  scroll_ = box->add<ScrollContainer>("Scroll");
  scroll_->horizontal_scroll_mode = ScrollMode::disabled;
  scroll_->size_flags_vertical = size_expand_fill;
  list_ = scroll_->add<VBoxContainer>("Lines");
  list_->separation = 14;
  list_->size_flags_horizontal = size_expand_fill;
  empty_ = _label(*list_, "还没有对白。", 24, hud_colors::kMuted);
}

void HistoryPanel::add_row(const HistoryEntry& entry, int index) {
  // Zeroed so that replay stays null for an entry without a voice; set_text_size tests for that.
  Row r{};
  auto* row = list_->add<VBoxContainer>("Line" + std::to_string(index + 1));
  row->separation = 2;
  r.row = row;
  auto* top = row->add<HBoxContainer>("Who");
  top->separation = 12;
  const bool stage = entry.kind == HistoryKind::stage;
  const Color ink = entry.kind == HistoryKind::inner ? kInnerInk : (stage ? hud_colors::kMuted : hud_colors::kCream);
  r.name = _label(*top, stage ? "（演出）" : entry.name, text_size_, stage ? hud_colors::kMuted : ink);
  r.name->size_flags_horizontal = size_expand_fill;
  r.name->size_flags_vertical = size_shrink_center;
  if (!entry.voice_id.empty()) {
    // The index is captured by value and stays right because rows are only appended or dropped all
    // together.
    r.replay = _button(*top, "重听", [this, index] { replay_requested.emit(index); });
    r.replay->set_name("Replay");
    r.replay->theme_type_variation = "SubtleButton";
  }
  r.text = _label(*row, entry.text, text_size_, ink);
  r.text->autowrap_mode = Autowrap::arbitrary;
  r.text->size_flags_horizontal = size_expand_fill;
  rows_.push_back(r);
}

void HistoryPanel::sync(const std::vector<HistoryEntry>& entries) {
  // Length is the only test: rows already listed are not compared with their entries. With 5 rows
  // and 3 entries all five go and three are built; with 5 and 7 only entries 5 and 6 are added.
  if (entries.size() < rows_.size()) {
    for (const Row& r : rows_) r.row->queue_free();
    for (const Row& r : rows_) list_->remove_child(r.row);
    rows_.clear();
  }
  for (size_t i = rows_.size(); i < entries.size(); ++i) add_row(entries[i], static_cast<int>(i));
  empty_->set_visible(rows_.empty());
}

void HistoryPanel::scroll_to_end() { scroll_->set_scroll_vertical(1e9f); }

void HistoryPanel::set_text_size(int pixels) {
  if (pixels == text_size_) return;
  text_size_ = pixels;
  for (const Row& r : rows_) {
    r.name->add_theme_font_size_override("font_size", pixels);
    r.text->add_theme_font_size_override("font_size", pixels);
    if (r.replay) r.replay->add_theme_font_size_override("font_size", pixels);
  }
  empty_->add_theme_font_size_override("font_size", pixels);
  // The heading stays 12 pixels above the base size, as in the constructor: 24 gives 36.
  heading_->add_theme_font_size_override("font_size", pixels + 12);
  close_->add_theme_font_size_override("font_size", pixels);
}

}  // namespace yt::game
