#pragma once
// Small pieces the reader's pages are made of: wrapped text labels, flat and paper cards, a
// horizontal rule, a drawn tick mark and the newspaper's two columns that stack when narrow.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"

namespace yt::game {

// A label of a page or of the phone's screen carries its size at the standard text size under
// this key; the reader grows it by the player's text size from there.
inline constexpr const char* kBaseFontSizeMeta = "base_font_size";


inline constexpr std::string_view kPageInk = "26382e";
inline constexpr std::string_view kPageAccent = "476550";
inline constexpr std::string_view kPageFailed = "834b3d";

// A wrapped label filling the width, ignoring the mouse.
Label* add_text_label(Control& parent, std::string_view text, Color color, int font_size = 24);

// A flat style: fill, a border of `border` pixels in `border_color`, equal margins, radius.
std::shared_ptr<StyleBoxFlat> flat_style(Color fill, Color border_color, float border, float margin, float radius = 0);

// A horizontal line one pixel thick across the width, two pixels tall with its spacing.
class HorizontalRule : public Control {
 public:
  explicit HorizontalRule(std::string name = "Rule", Color color = Color::hex("a3ab91"));
  const char* type_name() const override { return "HorizontalRule"; }
  Color color;
  glm::vec2 get_minimum_size() const override { return {0.0f, 4.0f}; }
  void draw(Painter& p) override;
};

// A 24 by 24 tick drawn as one hard polyline.
class TickMark : public Control {
 public:
  explicit TickMark(std::string name = "Tick");
  const char* type_name() const override { return "TickMark"; }
  glm::vec2 get_minimum_size() const override { return {24.0f, 24.0f}; }
  void draw(Painter& p) override;
};

// Columns side by side from `stack_below` pixels of width up, stacked below that.
class ResponsiveColumns : public Container {
 public:
  explicit ResponsiveColumns(std::string name = "Columns") : Container(std::move(name)) {}
  const char* type_name() const override { return "ResponsiveColumns"; }
  float stack_below = 620.0f;
  float separation = 24.0f;
  bool stacked() const { return size().x < stack_below; }
  glm::vec2 get_minimum_size() const override;
  bool minimum_height_depends_on_width() const override { return true; }
  void arrange_children() override;

 protected:
  void hash_minimum_size_inputs(FrameHash& h) const override {
    h.add(stack_below);
    h.add(separation);
  }
};

// A card: a panel in `fill` with a thin border and a vertical box (spacing 14) inside;
// returns the box.
VBoxContainer* add_card(Control& parent, Color fill = Color::hex("e2ddc9"), std::string name = "Card");
// A paper card: no fill of its own but a drawn record sheet behind the box; returns the box.
VBoxContainer* add_paper_card(Control& parent, std::string name = "PaperCard");

}  // namespace yt::game
