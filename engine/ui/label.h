#pragma once
// Label: a text in the theme's font at its size and colour, aligned in its rectangle, wrapped
// by word or character, limited to a number of lines, revealed up to a number of characters
// (typing effects), with an optional shadow and outline.
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/painter.h"
#include "engine/ui/text_layout.h"

namespace yt {

// Lays a text out once per change of text, font, size or width, and draws it.
class TextBlock {
 public:
  // True when the text changed.
  bool set_text(std::string_view utf8);
  const std::string& text() const { return utf8_; }
  const std::u32string& codepoints() const { return text_; }
  const TextLayout& layout(const Font& font, const TextLayoutOptions& options) const;

 private:
  std::string utf8_;
  std::u32string text_;
  mutable TextLayout cached_;
  mutable const Font* cached_font_ = nullptr;
  mutable TextLayoutOptions cached_options_;
  mutable bool valid_ = false;
};

class Label : public Control {
 public:
  explicit Label(std::string name = {}, std::string_view text = {});
  const char* type_name() const override { return "Label"; }
  std::span<const char* const> theme_class_types() const override;

  void set_text(std::string_view text) {
    if (block_.set_text(text)) update_minimum_size();
  }
  const std::string& text() const { return block_.text(); }
  HAlign horizontal_alignment = HAlign::left;
  VAlign vertical_alignment = VAlign::top;
  Autowrap autowrap_mode = Autowrap::off;
  int max_lines_visible = -1;
  // Code points shown from the start (-1: all). Every code point counts, breaks included.
  long visible_characters = -1;
  bool clip_text = false;  // no minimum width; the text is cut at the edge
  // The "normal" style box is drawn round the laid-out text only, where its lines stand (by
  // their alignment), not across the whole rectangle: a plate behind a centred line of a
  // full-width label. Its content margins are the room round the text.
  bool style_hugs_text = false;
  // Number of code points of the text, the count visible_characters runs against.
  long total_character_count() const { return static_cast<long>(block_.codepoints().size()); }
  int line_count() const;

  glm::vec2 get_minimum_size() const override;
  bool minimum_height_depends_on_width() const override { return autowrap_mode != Autowrap::off; }
  void draw(Painter& p) override;

 protected:
  void hash_minimum_size_inputs(FrameHash& h) const override;

 public:
  // The layout the label would draw at its current size (empty without a font).
  TextLayout current_layout() const;
  TextStyle text_style() const;

 private:
  TextLayoutOptions options(float width) const;
  TextBlock block_;
};

}  // namespace yt
