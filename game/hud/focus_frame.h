#pragma once
// FocusFrame: the frame round the control the keyboard or a gamepad has reached, drawn over
// everything else. It shows only once the player navigates without a mouse, so a mouse
// player never sees it.
#include "engine/ui/control.h"

namespace yt::game {

class FocusFrame : public Control {
 public:
  // The frame's colour: a warm amber that reads on the dark menu and on the cream paper.
  static const Color kColor;
  // How far the frame stands out of the control and how thick it is.
  static constexpr float kGap = 2.0f;
  static constexpr float kWidth = 3.0f;

  FocusFrame();
  const char* type_name() const override { return "FocusFrame"; }
  // Frames `target` (window pixels), kept inside `bounds` (the window).
  void frame(const Rect2& target, const Rect2& bounds);
  const Rect2& target() const { return target_; }
  void draw(Painter& p) override;

 private:
  Rect2 target_;
};

}  // namespace yt::game
