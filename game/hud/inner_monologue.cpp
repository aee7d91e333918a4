/*
 * Shows one text at a time in a strip, either typed out by elapsed time or with a character count
 * supplied by the caller. `type_text` and `mirror` set the text and its owner, `process` advances
 * the typing, and `clear` gives the strip up. The stored kind and key decide whether a new text is
 * refused, restarted or left to continue. A visible count of -1 stands for the whole text
 * throughout.
 */
#include "game/hud/inner_monologue.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/style_box.h"

namespace yt::game {

// A safe width of 800 gives a strip 752 wide with text wrapped at 720. The 32 and 20 are the
// panel's side margins (16 twice) and its top and bottom margins (10 twice), so they must change
// together with the constructor.
glm::vec2 inner_caption_size(const std::string& text, const Font& font, glm::vec2 screen, const Rect2& safe,
                             int text_size) {
  const float width = (safe.has_area() ? safe.size.x : screen.x) - 48.0f;
  TextLayoutOptions o;
  o.size = text_size;
  o.autowrap = Autowrap::word_smart;
  o.wrap_width = std::max(1.0f, width - 32.0f);
  const float text_height = std::ceil(measure_text(text, font, o).y);
  return {width, text_height + 20.0f};
}

InnerMonologue::InnerMonologue(std::string name) : PanelContainer(std::move(name)) {
  mouse_filter = MouseFilter::ignore;
  z_index = 5;
  auto style = std::make_shared<StyleBoxFlat>();
  style->bg_color = Color(0, 0, 0, 0.86f);
  style->set_content_margin(side_left, 16);
  style->set_content_margin(side_right, 16);
  style->set_content_margin(side_top, 10);
  style->set_content_margin(side_bottom, 10);
  add_theme_stylebox_override("panel", style);
  label_ = add<Label>("Text");
  label_->mouse_filter = MouseFilter::ignore;
  label_->autowrap_mode = Autowrap::word_smart;
  label_->add_theme_font_size_override("font_size", 24);
  label_->add_theme_color_override("font_color", Color::hex("ede4ce"));
  // Until someone lays it out, the strip sits across the bottom and grows upward to its text.
  set_anchors(0, 1, 1, 1);
  set_offsets(24, -12, -24, -12);
  grow_vertical = GrowDirection::begin;
  hide();
}

// The label draws with the override while `layout` measures with `text_size_`; the two must stay
// equal or the strip won't fit its text.
void InnerMonologue::set_text_size(int pixels) {
  if (pixels == text_size_) return;
  text_size_ = pixels;
  label_->add_theme_font_size_override("font_size", pixels);
}

bool InnerMonologue::typing() const {
  return typing_ && label_->visible_characters >= 0 && label_->visible_characters < label_->total_character_count();
}

void InnerMonologue::clear(const std::string& kind) {
  if (!kind.empty() && kind != owner_kind_) return;
  hide();
  owner_kind_.clear();
  source_key_.clear();
  typing_ = false;
  elapsed_ = 0.0;
  label_->set_text("");
  label_->visible_characters = -1;
}

bool InnerMonologue::type_text(const std::string& text, const std::string& kind, const std::string& key) {
  // Refused before anything is touched, so the formal line and its progress stay as they were.
  if (kind == "guide" && owner_kind_ == "formal") return false;
  // Only key and kind are compared, so the same line can be passed every frame without restarting;
  // a different text needs a new key.
  if (key != source_key_ || kind != owner_kind_) {
    owner_kind_ = kind;
    source_key_ = key;
    elapsed_ = 0.0;
    typing_ = true;
    label_->set_text(text);
    label_->visible_characters = 0;
  }
  set_visible(!label_->text().empty());
  return visible();
}

void InnerMonologue::mirror(const std::string& text, long visible) {
  owner_kind_ = "formal";
  source_key_ = "voice";
  // Stops the timed typing, or `process` would overwrite the count given here.
  typing_ = false;
  label_->set_text(text);
  label_->visible_characters = visible;
  set_visible(!text.empty());
}

bool InnerMonologue::reveal() {
  if (!typing()) return false;
  typing_ = false;
  label_->visible_characters = -1;
  return true;
}

void InnerMonologue::layout(glm::vec2 screen, float bottom, const Rect2& safe) {
  if (!visible()) return;
  auto font = label_->get_theme_font("font");
  if (!font) return;
  const glm::vec2 s = inner_caption_size(label_->text(), *font, screen, safe, text_size_);
  const float left = (safe.has_area() ? safe.left() : 0.0f) + 24.0f;
  // Set only after the early returns, so a call that placed nothing still leaves `process` to try
  // its own layout.
  laid_out_ = true;
  custom_minimum_size = s;
  grow_vertical = GrowDirection::end;
  set_anchors(0, 0, 0, 0);
  set_offsets(left, bottom - s.y, left + s.x, bottom);
}

void InnerMonologue::process(double dt) {
  if (!laid_out_ && visible()) {
    if (const Control* parent = parent_control()) {
      const glm::vec2 screen = parent->size();
      float bottom = screen.y - 12.0f;
      const Control* footer = footer_.get();
      // In a parent 720 high the bottom is 708; a footer whose top is at 660 lifts it to 652.
      if (footer && footer->is_visible_in_tree()) bottom = std::min(bottom, footer->global_rect().top() - 8.0f);
      layout(screen, bottom);
    }
  }
  // Cleared each frame, after the fallback above may have set it too, so an outside layout counts
  // for one frame only.
  laid_out_ = false;
  if (!visible() || !typing_) return;
  elapsed_ += dt;
  const long total = label_->total_character_count();
  // The product is cut to whole characters: half a second shows 9.
  const long shown = std::min(total, static_cast<long>(elapsed_ * SPEED));
  label_->visible_characters = shown >= total ? -1 : shown;
  if (shown >= total) typing_ = false;
}

}  // namespace yt::game
