#pragma once
// RichTextLabel: the small markup the game's texts use: [color=#rrggbb]...[/color] (also a
// few colour names), [b]...[/b] drawn in the bold colour (the pixel font has no bold face),
// and paragraphs separated by line breaks. With fit_content its minimum height is the height
// of its wrapped text. Unknown tags are shown as written, so a typo stays visible.
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace yt {

struct RichSpan {
  size_t begin = 0;  // code points of the plain text
  size_t end = 0;
  bool has_color = false;
  Color color;
  bool bold = false;
};

struct RichText {
  std::u32string plain;
  std::vector<RichSpan> spans;  // covering the whole text, in order
};

// Parses the markup; pure.
RichText parse_rich_text(std::string_view markup);

class RichTextLabel : public Control {
 public:
  explicit RichTextLabel(std::string name = {}, std::string_view markup = {});
  const char* type_name() const override { return "RichTextLabel"; }
  std::span<const char* const> theme_class_types() const override;

  void set_text(std::string_view markup);
  const std::string& text() const { return markup_; }
  // The text without its markup.
  std::string parsed_text() const;
  bool bbcode_enabled = true;  // false: the markup is shown as plain text
  bool fit_content = false;
  Autowrap autowrap_mode = Autowrap::word_smart;
  HAlign horizontal_alignment = HAlign::left;
  long visible_characters = -1;

  glm::vec2 get_minimum_size() const override;
  bool minimum_height_depends_on_width() const override { return fit_content && autowrap_mode != Autowrap::off; }
  void draw(Painter& p) override;

 protected:
  void hash_minimum_size_inputs(FrameHash& h) const override {
    h.add(fit_content);
    h.add(static_cast<int>(autowrap_mode));
  }

 private:
  const TextLayout& layout(float width) const;
  std::string markup_;
  RichText rich_;
  TextBlock block_;
};

}  // namespace yt
