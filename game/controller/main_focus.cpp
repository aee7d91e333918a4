// Playing without a mouse: the arrow keys, Tab and a gamepad's d-pad move the focus between
// the buttons, switches, sliders and faces of whatever stands over the game (the history,
// the pause menu, the reader or the phone), with a frame round the one reached; Enter, Space
// or the pad's A press it. The frame shows only once the player navigates, and a mouse
// press or move puts it away again.
#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_tree.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/documents/photo_identity.h"
#include "game/hud/focus_frame.h"
#include "game/hud/history_panel.h"

namespace yt::game {

namespace {

// The buttons and sliders shown under `c`, in reading (tree) order.
void collect_focus_targets(Control& c, std::vector<Control*>* out) {
  for_each_child_control(c, [out](Control& k) {
    if (!k.visible()) return;
    if (auto* b = dynamic_cast<Button*>(&k)) {
      if (!b->disabled) out->push_back(b);
    } else if (dynamic_cast<HSlider*>(&k)) {
      out->push_back(&k);
    }
    collect_focus_targets(k, out);
  });
}

// Where a control stands for the player: a face by its head, anything else by its box.
Rect2 focus_rect(const Control& c) {
  if (auto* face = dynamic_cast<const FaceRegion*>(&c)) return face->global_frame();
  return c.global_rect();
}

bool inside(const Control* c, const Control* scope) {
  for (; c; c = c->parent_control())
    if (c == scope) return true;
  return false;
}

}  // namespace

Control* GameController::focus_scope() const {
  if (black_ending || final_sentence || opening_active) return nullptr;
  if (history_open_) return hud_.history;
  if (paused) return hud_.menu;
  if (document_shown()) return document_panel_;
  return nullptr;
}

std::vector<Control*> GameController::focus_targets() const {
  std::vector<Control*> targets;
  if (Control* scope = focus_scope(); scope && scope->is_visible_in_tree()) collect_focus_targets(*scope, &targets);
  return targets;
}

bool GameController::move_focus(FocusMove move) {
  const std::vector<Control*> targets = focus_targets();
  if (targets.empty()) return false;
  Control* owner = ui_tree_->focus_owner();
  const auto at = std::find(targets.begin(), targets.end(), owner);
  const int current = at == targets.end() ? -1 : static_cast<int>(at - targets.begin());
  // The first key shows where the focus already is rather than moving it at once.
  if (!focus_frame_shown_ && current >= 0) {
    focus_frame_shown_ = true;
    return true;
  }
  focus_frame_shown_ = true;
  if (auto* slider = dynamic_cast<HSlider*>(owner); slider && current >= 0 &&
                                                    (move == FocusMove::left || move == FocusMove::right)) {
    const double step = slider->step > 0 ? slider->step : (slider->max_value - slider->min_value) / 20.0;
    slider->set_value(slider->value() + (move == FocusMove::right ? step : -step));
    return true;
  }
  std::vector<Rect2> rects;
  rects.reserve(targets.size());
  for (const Control* c : targets) rects.push_back(focus_rect(*c));
  const int index = step_focus(rects, current, move);
  if (index == current && (move == FocusMove::up || move == FocusMove::down) && scroll_reading(move == FocusMove::down))
    return true;
  Control* next = targets[static_cast<size_t>(index)];
  next->grab_focus();
  // A target below a scroll view's fold (the menu in a short window, a row of the history, a
  // face of the enlarged photo) comes into view.
  for (Control* a = next->parent_control(); a && a != focus_scope(); a = a->parent_control())
    if (auto* scroll = dynamic_cast<ScrollContainer*>(a)) scroll->ensure_control_visible(*next);
  return true;
}

bool GameController::scroll_reading(bool down) {
  if (focus_scope() != document_panel_) return false;
  // Nothing to reach above or below: the arrows read on through the page or the record.
  for (ScrollContainer* view : {document_panel_->page_view(), document_panel_->body_view(),
                                document_panel_->phone()->scroll_area()}) {
    if (!view || !view->is_visible_in_tree() || view->max_scroll().y <= 0.0f) continue;
    view->set_scroll_vertical(view->scroll_vertical() + (down ? view->scroll_step : -view->scroll_step));
    return true;
  }
  return false;
}

bool GameController::press_focused() {
  if (!focus_scope() || line_runs_over_document()) return false;
  Control* owner = ui_tree_->focus_owner();
  auto* button = dynamic_cast<Button*>(owner);
  if (!button || button->disabled || !button->is_visible_in_tree() || !inside(button, focus_scope())) return false;
  button->activate();
  return true;
}

void GameController::place_focus_frame() {
  FocusFrame* frame = hud_.focus_frame;
  Control* owner = ui_tree_->focus_owner();
  const Control* scope = focus_scope();
  if (!focus_frame_shown_ || !scope || !owner || !owner->is_visible_in_tree() || !inside(owner, scope)) {
    frame->hide();
    return;
  }
  Rect2 r = focus_rect(*owner);
  for (const Control* a = owner->parent_control(); a; a = a->parent_control())
    if (a->clip_contents) r = r.intersection(a->global_rect());
  if (!r.has_area()) {
    frame->hide();
    return;
  }
  frame->frame(r, Rect2(glm::vec2(0.0f), ui_tree_->size()));
}

}  // namespace yt::game
