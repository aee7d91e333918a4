#pragma once
// ComicBubble: a rounded speech balloon with ten shallow scallops and an optional tail whose
// tip points at the speaker. The balloon fills the whole rectangle; the speech text sits
// inside content margins of 18 left and right and 8 top and bottom. Used for every spoken
// line and by the guidance bubble.
#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/ui/container.h"

namespace yt::game {

// Where a tail towards `tip` leaves a rectangle: a side edge when the tip lies further out
// sideways than up or down (relative to the rectangle's size), 6 pixels inside that edge, at
// the tip's height kept 30 pixels from the corners (side) or at its x kept 34 pixels from
// them (top or bottom). On a rectangle too small for both margins the lower bound is tested
// first. `from_side` tells which kind of edge it left.
glm::vec2 bubble_tail_start(const Rect2& rect, glm::vec2 tip, bool* from_side = nullptr);

// The tail triangle: the start moved 10 up, the tip, the start moved 10 down (side edge), or
// 12 left, the tip, 12 right (top or bottom edge).
std::array<glm::vec2, 3> bubble_tail_triangle(const Rect2& rect, glm::vec2 tip);

// The balloon's outline in its own coordinates: 97 points (the last repeats the first) of a
// rounded box with exponent 0.38, scalloped ten times unless it is narration.
std::vector<glm::vec2> bubble_outline(glm::vec2 size, bool narration);

class ComicBubble : public PanelContainer {
 public:
  // The balloon's fill, the fill of a narration box and the outline.
  static inline const Color PAPER = Color::hex("a9b09d");
  static inline const Color NARRATION = Color::hex("9fa995");
  static inline const Color EDGE = Color::hex("748273");

  explicit ComicBubble(std::string name = "ComicBubble");
  const char* type_name() const override { return "ComicBubble"; }

  glm::vec2 pointer{0.0f};  // tail tip in the bubble's own coordinates
  bool pointer_visible = false;
  bool narration = false;  // darker fill, no scallops

  // `target` in window coordinates; call after the bubble's position is final for the frame.
  void point_to(glm::vec2 target, bool enabled, bool narration_style = false);
  void draw(Painter& p) override;
  void on_resized() override { queue_redraw(); }
};

}  // namespace yt::game
