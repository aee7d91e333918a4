#include "game/hud/focus_frame.h"

#include <algorithm>

#include "engine/ui/painter.h"

namespace yt::game {

const Color FocusFrame::kColor = Color::hex("f2b33d");

FocusFrame::FocusFrame() : Control("FocusFrame") {
  mouse_filter = MouseFilter::ignore;
  z_index = 45;
  hide();
}

void FocusFrame::frame(const Rect2& target, const Rect2& bounds) {
  target_ = target;
  const float out = kGap + kWidth;
  const float l = std::max(bounds.left(), target.left() - out), t = std::max(bounds.top(), target.top() - out);
  const float r = std::min(bounds.right(), target.right() + out), b = std::min(bounds.bottom(), target.bottom() + out);
  set_anchors(0, 0, 0, 0);
  set_size({std::max(0.0f, r - l), std::max(0.0f, b - t)});
  set_global_position({l, t});  // at once, after this frame's layout
  show();
}

void FocusFrame::draw(Painter& p) {
  const glm::vec2 s = size();
  if (s.x < 2 * kWidth || s.y < 2 * kWidth) return;
  const Color ink(0.06f, 0.05f, 0.04f, 0.9f);
  // Four amber bars, a thin dark line inside them so the frame reads on light paper too.
  p.rect(Rect2(0, 0, s.x, kWidth), kColor);
  p.rect(Rect2(0, s.y - kWidth, s.x, kWidth), kColor);
  p.rect(Rect2(0, kWidth, kWidth, s.y - 2 * kWidth), kColor);
  p.rect(Rect2(s.x - kWidth, kWidth, kWidth, s.y - 2 * kWidth), kColor);
  p.rect(Rect2(kWidth, kWidth, s.x - 2 * kWidth, s.y - 2 * kWidth), ink, false, 1.0f);
}

}  // namespace yt::game
