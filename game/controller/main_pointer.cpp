// The pointer over the interface: the look it takes over a control, and the tooltip of the
// control it rests on.
#include <glm/common.hpp>

#include "engine/platform/app.h"
#include "engine/ui/ui_tree.h"
#include "game/controller/game_controller.h"

namespace yt::game {

namespace {
constexpr double kTooltipDelay = 0.5;                 // seconds the pointer rests before it shows
constexpr glm::vec2 kTooltipOffset{16.0f, 20.0f};     // below and right of the pointer's tip
}  // namespace

void GameController::_update_pointer_look(double dt) {
  const bool cinematic = opening_active || final_sentence || black_ending;
  Control* under = cinematic ? nullptr : ui_tree_->control_at(pointer_);
  app_.set_cursor(under ? under->cursor_shape : CursorShape::arrow);

  const std::string text = under ? under->tooltip_text : std::string();
  if (text != tooltip_source_) {
    tooltip_source_ = text;
    tooltip_wait_ = 0.0;
    hud_.tooltip->hide();
  }
  if (text.empty()) return;
  tooltip_wait_ += dt;
  if (tooltip_wait_ < kTooltipDelay) return;
  if (hud_.tooltip_label->text() != text) hud_.tooltip_label->set_text(text);
  hud_.tooltip->show();
  // Beside the pointer, turned to its other side where the window ends.
  const glm::vec2 window = ui_tree_->size();
  const glm::vec2 size = hud_.tooltip->get_combined_minimum_size();
  glm::vec2 at = pointer_ + kTooltipOffset;
  if (at.x + size.x > window.x) at.x = pointer_.x - kTooltipOffset.x - size.x;
  if (at.y + size.y > window.y) at.y = pointer_.y - kTooltipOffset.y - size.y;
  at = glm::clamp(at, glm::vec2(0.0f), glm::max(window - size, glm::vec2(0.0f)));
  hud_.tooltip->set_anchors(0, 0, 0, 0);
  hud_.tooltip->set_offsets(at.x, at.y, at.x + size.x, at.y + size.y);
}

}  // namespace yt::game
