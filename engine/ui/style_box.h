#pragma once
// Style boxes: how a panel or button background is drawn and how far its content sits from
// its edges.
#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace yt {

class CanvasList;

enum Side { side_left = 0, side_top = 1, side_right = 2, side_bottom = 3 };
enum Corner { corner_top_left = 0, corner_top_right = 1, corner_bottom_right = 2, corner_bottom_left = 3 };

class StyleBox {
 public:
  virtual ~StyleBox() = default;
  // Content margin of a side; a negative set value falls back to the box's own default.
  float content_margin(Side side) const;
  void set_content_margin(Side side, float value) { content_margins_[side] = value; }
  void set_content_margin_all(float value) { content_margins_.fill(value); }
  glm::vec2 minimum_size() const;  // the margins on both axes
  glm::vec2 offset() const { return {content_margin(side_left), content_margin(side_top)}; }
  Rect2 content_rect(const Rect2& r) const;

  virtual void draw(CanvasList& canvas, const Rect2& rect, const Color& modulate) const = 0;
  virtual std::shared_ptr<StyleBox> clone() const = 0;

 protected:
  virtual float default_margin(Side) const { return 0.0f; }

 private:
  std::array<float, 4> content_margins_{-1, -1, -1, -1};
};

// Draws nothing; only its margins count.
class StyleBoxEmpty : public StyleBox {
 public:
  void draw(CanvasList&, const Rect2&, const Color&) const override {}
  std::shared_ptr<StyleBox> clone() const override { return std::make_shared<StyleBoxEmpty>(*this); }
};

// A flat box: fill, borders per side, rounded corners per corner, an offset shadow. Without
// anti-aliasing its edges stay hard pixels, as the pixel look wants.
class StyleBoxFlat : public StyleBox {
 public:
  Color bg_color{0.6f, 0.6f, 0.6f, 1.0f};
  bool draw_center = true;
  std::array<float, 4> border_width{0, 0, 0, 0};  // by Side
  Color border_color{0.8f, 0.8f, 0.8f, 1.0f};
  std::array<float, 4> corner_radius{0, 0, 0, 0};  // by Corner
  int corner_detail = 8;                           // segments per rounded corner
  Color shadow_color{0, 0, 0, 0.6f};
  float shadow_size = 0;
  glm::vec2 shadow_offset{0.0f};
  bool anti_aliased = false;  // kept for the look's sake: edges are never feathered
  std::array<float, 4> expand_margin{0, 0, 0, 0};  // the drawn box reaches past the rectangle

  void set_border_width_all(float w) { border_width.fill(w); }
  void set_corner_radius_all(float r) { corner_radius.fill(r); }

  void draw(CanvasList& canvas, const Rect2& rect, const Color& modulate) const override;
  std::shared_ptr<StyleBox> clone() const override { return std::make_shared<StyleBoxFlat>(*this); }

 protected:
  // Without set content margins, content sits inside the borders.
  float default_margin(Side side) const override { return border_width[side]; }
};

// The outline of a rectangle with rounded corners, clockwise from the top-left corner's start.
// Radii are shrunk so that opposite corners never overlap.
std::vector<glm::vec2> rounded_rect_outline(const Rect2& rect, const std::array<float, 4>& radii, int detail);

}  // namespace yt
