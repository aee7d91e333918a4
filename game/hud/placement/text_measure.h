#pragma once
// Text sizes as the layout needs them, behind an interface so that the placement rules can
// be exercised with a fixed-pitch stand-in.
#include <memory>
#include <string>
#include <string_view>

namespace yt {
class Font;
}

namespace yt::game {

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Width of the text on one line at a font size.
  virtual float line_width(std::string_view text, int size) const = 0;
  // Height of the text wrapped to `width` (mandatory, word-boundary and adaptive breaks).
  virtual float wrapped_height(std::string_view text, float width, int size) const = 0;
  // What the sizes come from: two measures with the same source give the same sizes.
  virtual const void* source() const { return this; }
};

// Measures with a loaded font, as labels lay their text out.
class FontTextMeasure final : public TextMeasure {
 public:
  explicit FontTextMeasure(std::shared_ptr<const Font> font) : font_(std::move(font)) {}
  float line_width(std::string_view text, int size) const override;
  float wrapped_height(std::string_view text, float width, int size) const override;
  const void* source() const override { return font_.get(); }

 private:
  std::shared_ptr<const Font> font_;
};

}  // namespace yt::game
