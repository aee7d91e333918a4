/*
 * Draws a brief square at a clicked point and shows a hint label in the rectangle its layout
 * provider returns. The pulse and hint methods each start a countdown, process runs both down by
 * frame time, and draw takes the square's size and opacity from what is left of its own. The lock
 * overrides both: setting it clears what is showing, and new marks and hints are dropped until it
 * is lifted.
 */
#include "game/hud/click_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/painter.h"

namespace yt::game {
namespace {
const Color kMark(0.9f, 0.84f, 0.65f, 1.0f);
}

ClickFeedback::ClickFeedback(std::string name) : Control(std::move(name)) {
  mouse_filter = MouseFilter::ignore;
  z_index = 30;
  tip_ = add<Label>("Tip");
  tip_->mouse_filter = MouseFilter::ignore;
  tip_->autowrap_mode = Autowrap::word_smart;
  tip_->add_theme_font_size_override("font_size", 24);
  tip_->add_theme_color_override("font_color", Color::hex("ede4ce"));
  tip_->add_theme_color_override("font_shadow_color", Color(0, 0, 0, 1));
  tip_->add_theme_constant_override("shadow_offset_x", 1);
  tip_->add_theme_constant_override("shadow_offset_y", 1);
  tip_->hide();
}

// Life counts down, so the square grows as it runs out: 0.2 s left gives 4, 0.1 s gives 8 and 0
// gives 12.
int ClickFeedback::mark_half_side(double life) {
  const double k = std::clamp(life / kPulseLife, 0.0, 1.0);
  return static_cast<int>(std::floor(4.0 + (1.0 - k) * 8.0));
}

void ClickFeedback::pulse(glm::vec2 at) {
  if (locked_) return;
  point_ = at;
  life_ = kPulseLife;
  ++pulse_count_;
  queue_redraw();
}

void ClickFeedback::hint(const std::string& text, glm::vec2) {
  if (locked_) return;
  if (text == tip_->text() && clock_ - last_tip_time_ < kTipRepeatWindow) return;
  // Noted before room is sought, so a hint refused for lack of room also holds back its own repeat
  // for 0.55 s.
  last_tip_time_ = clock_;
  tip_->set_text(text);
  tip_->custom_minimum_size = {0.0f, 0.0f};
  const Rect2 room = layout_provider ? layout_provider(text) : Rect2();
  if (room.size.x <= 0.0f || room.size.y <= 0.0f) {
    // No free place: a hint is never drawn over what it would cover.
    tip_life_ = 0.0;
    tip_->hide();
    return;
  }
  tip_->custom_minimum_size.x = room.size.x;
  tip_->set_anchors(0, 0, 0, 0);
  const glm::vec2 origin = global_position();
  // The provider answers in window pixels, while offsets with all anchors at 0 count from the
  // parent's corner, which for the label is this control's.
  tip_->set_offsets(room.left() - origin.x, room.top() - origin.y, room.right() - origin.x, room.bottom() - origin.y);
  tip_->show();
  tip_life_ = kTipLife;
  ++tip_count_;
}

void ClickFeedback::clear() {
  life_ = 0.0;
  tip_life_ = 0.0;
  tip_->hide();
  queue_redraw();
}

void ClickFeedback::clear_mark() {
  life_ = 0.0;
  queue_redraw();
}

void ClickFeedback::set_locked(bool on) {
  locked_ = on;
  if (on) clear();
}

void ClickFeedback::process(double dt) {
  clock_ += dt;
  if (locked_) {
    clear();
    return;
  }
  if (life_ > 0.0) {
    life_ = std::max(0.0, life_ - dt);
    queue_redraw();
  }
  tip_life_ = std::max(0.0, tip_life_ - dt);
  tip_->set_visible(tip_life_ > 0.0);
}

void ClickFeedback::draw(Painter& p) {
  if (locked_ || life_ <= 0.0) return;
  Color c = kMark;
  c.a = static_cast<float>(life_ / kPulseLife);
  const glm::vec2 at = point_ - global_position();
  const float h = static_cast<float>(mark_half_side(life_));
  p.rect(Rect2(at.x - h, at.y - h, 2.0f * h, 2.0f * h), c, false, 2.0f);
  p.rect(Rect2(at.x - 1.0f, at.y - 1.0f, 2.0f, 2.0f), c);
}

}  // namespace yt::game
