// The pointer over the interface: the look it takes over a control, and the tooltip of the
// control it rests on.
#include <vector>

#include "engine/platform/app.h"
#include "engine/ui/ui_tree.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/documents/photo_identity.h"
#include "game/hud/placement/auxiliary_layout.h"

namespace yt::game {

namespace {
constexpr double kTooltipDelay = 0.5;  // seconds the pointer rests before it shows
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
  // Beside the pointer, and never over a face of the group photo (the name of one face would
  // hide the chin of the next).
  std::vector<Rect2> faces;
  if (reader_open_ && active_document == "photo" && document_panel_ && document_panel_->identity())
    for (const FaceRegion* region : document_panel_->identity()->regions())
      if (region->is_visible_in_tree()) faces.push_back(region->global_frame());
  const glm::vec2 size = hud_.tooltip->get_combined_minimum_size();
  const glm::vec2 at = tooltip_position(pointer_, size, ui_tree_->size(), under->global_rect(), faces);
  hud_.tooltip->set_anchors(0, 0, 0, 0);
  hud_.tooltip->set_offsets(at.x, at.y, at.x + size.x, at.y + size.y);
}

}  // namespace yt::game
