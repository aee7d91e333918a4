/*
 * Drives a control tree in three stages that share the computed positions and one cached stacking
 * order. Layout refreshes themes and minimum sizes, then places controls from the root down,
 * repeating while wrapped text is unsettled. Drawing flattens the tree into a sorted list and
 * records it; hit tests walk that same list backwards. Pointer events go to the capturing control
 * if there is one, otherwise to the control under the point and up its ancestors, while keys start
 * at the focused control. Layout has to run before drawing or input, since both rely on the global
 * positions it stores.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/ui/canvas_layer.h"
#include "engine/ui/painter.h"

namespace yt {

namespace {
Color times(const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }
}  // namespace

UiTree::UiTree(Node* root) : root_(root) {}

// --- layout ---------------------------------------------------------------------------------------

void UiTree::layout() {
  // Cleared before anything moves, so the next hit test rebuilds the list with the new clip
  // rectangles.
  hit_cache_valid_ = false;
  last_passes_ = 0;
  if (!root_) return;
  // A width change shows up only after the parent has used a height measured for the old width. If
  // a text goes from 300 to 200 wide in pass one, pass two places it with the new height; if the
  // width then holds, the loop ends with last_passes_ at 2. The limit of three stops layouts that
  // never settle.
  for (int pass = 0; pass < 3; ++pass) {
    bool unstable = false;
    ++last_passes_;
    if (auto* c = as_control(root_)) {
      // begin_pass handles only the children of the node it is given, so a root that is itself a
      // control is refreshed here.
      c->begin_theme_frame();
      c->check_minimum_size();
      if (c->visible()) begin_pass(*c);
    } else {
      begin_pass(*root_);
    }
    if (auto* c = as_control(root_)) {
      const float old = c->size().x;
      c->place_by_anchors(size_);
      if (c->minimum_height_depends_on_width() && c->size().x != old) unstable = true;
      layout_control(*c, {0, 0}, &unstable);
    } else {
      layout_root(*root_, &unstable);
    }
    if (!unstable) break;
  }
}

// Before any control is placed: theme items are looked up afresh where a theme changed, and
// remembered minimum sizes measured from what has changed since are forgotten, so that the
// containers placing their children already see the changes. The controls inside hidden
// ones count for nothing until shown (which tells the parent).
void UiTree::begin_pass(Node& node) {
  // A hidden control is still refreshed itself; only the descent into its children is skipped.
  for (const auto& child : node.children()) {
    if (auto* c = as_control(child.get())) {
      c->begin_theme_frame();
      c->check_minimum_size();
      if (c->visible()) begin_pass(*c);
    } else {
      begin_pass(*child);  // plain nodes and canvas layers
    }
  }
}

// Used wherever no control encloses the children: they are anchored to the window size and start
// at its origin. Plain nodes have no rectangle, so the walk passes straight through them.
void UiTree::layout_root(Node& node, bool* unstable) {
  for (const auto& child : node.children()) {
    if (auto* c = as_control(child.get())) {
      const float old = c->size().x;
      c->place_by_anchors(size_);
      if (c->minimum_height_depends_on_width() && c->size().x != old) *unstable = true;
      layout_control(*c, {0, 0}, unstable);
    } else {
      layout_root(*child, unstable);  // canvas layers and plain nodes: the window again
    }
  }
}

// Expects c to have its size and local position already; it fixes the global position, places the
// children and descends. A hidden control gets its state and position, but nothing below it is
// laid out, canvas layers included.
void UiTree::layout_control(Control& c, glm::vec2 parent_global, bool* unstable) {
  c.attach_ui_state(state_);
  c.set_global_position_internal(parent_global + c.position());
  if (!c.visible()) return;
  std::vector<Control*> kids;
  for_each_child_control(c, [&](Control& k) { kids.push_back(&k); });
  std::vector<float> old(kids.size());
  // Widths are noted before arranging, because both arrange_children and place_by_anchors may
  // change them and the comparison below needs the earlier value.
  for (size_t i = 0; i < kids.size(); ++i) old[i] = kids[i]->size().x;
  if (c.arranges_children()) c.arrange_children();
  for (Control* k : kids) {
    // A container arranges only its direct children. Controls that reach this list through a plain
    // node in between have another parent, so they are anchored to c's rectangle instead.
    if (!c.arranges_children() || k->parent() != &c) k->place_by_anchors(c.size());
  }
  for (size_t i = 0; i < kids.size(); ++i) {
    if (kids[i]->minimum_height_depends_on_width() && kids[i]->size().x != old[i]) *unstable = true;
    layout_control(*kids[i], c.global_position(), unstable);
  }
  // Canvas layers below a control start over at the window.
  for (const auto& child : c.children()) {
    if (as_canvas_layer(child.get())) layout_root(*child, unstable);
  }
}

// --- drawing ----------------------------------------------------------------------------------------

void UiTree::collect(const Node& node, int layer, int parent_z, std::optional<Rect2> clip, Color mod,
                     size_t* order, std::vector<Item>* out) const {
  for (const auto& child : node.children()) {
    if (auto* l = as_canvas_layer(child.get())) {
      // A canvas layer starts afresh: its own layer number, z 0, no clip and no tint from the
      // controls above it.
      if (l->visible) collect(*l, l->layer, 0, std::nullopt, Color(1, 1, 1, 1), order, out);
    } else if (auto* c = as_control(child.get())) {
      if (!c->visible()) continue;
      // Under a parent at z 2, a z_index of 3 gives 5 when relative and 3 when not.
      const int z = c->z_as_relative ? parent_z + c->z_index : c->z_index;
      const Color m = times(mod, c->modulate);
      // Pushed with the inherited clip, before the control's own rectangle is added: clip_contents
      // cuts the descendants, not the control itself. Nested clips intersect, so a child can never
      // show outside an outer one.
      out->push_back({c, layer, z, (*order)++, clip, m});
      std::optional<Rect2> child_clip = clip;
      if (c->clip_contents) child_clip = clip ? clip->intersection(c->global_rect()) : c->global_rect();
      collect(*c, layer, z, child_clip, m, order, out);
    } else {
      collect(*child, layer, parent_z, clip, mod, order, out);
    }
  }
}

std::vector<UiTree::Item> UiTree::draw_order() const {
  std::vector<Item> items;
  if (!root_) return items;
  size_t order = 0;
  if (auto* c = as_control(root_)) {
    if (c->visible()) {
      items.push_back({c, 0, c->z_index, order++, std::nullopt, c->modulate});
      std::optional<Rect2> clip;
      if (c->clip_contents) clip = c->global_rect();
      collect(*c, 0, c->z_index, clip, c->modulate, &order, &items);
    }
  } else {
    collect(*root_, 0, 0, std::nullopt, Color(1, 1, 1, 1), &order, &items);
  }
  // Items arrive in tree order and the sort is stable, so at equal layer and z a child stays above
  // its parent and a later sibling above an earlier one.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.z < b.z;
  });
  return items;
}

const std::vector<UiTree::HitItem>& UiTree::hit_order() const {
  if (!hit_cache_valid_) {
    hit_cache_.clear();
    for (const Item& item : draw_order()) hit_cache_.push_back({ControlRef(item.control), item.clip});
    hit_cache_valid_ = true;
  }
  return hit_cache_;
}

void UiTree::record(CanvasList& list) const {
  const auto order = draw_order();
  // The hit list is refilled from the very order being drawn, so clicks agree with the picture. It
  // is filled before the alpha test below, so a control faded to zero is not drawn but stays in
  // the list.
  hit_cache_.clear();
  for (const Item& item : order) hit_cache_.push_back({ControlRef(item.control), item.clip});
  hit_cache_valid_ = true;
  for (const Item& item : order) {
    Control& c = *item.control;
    // self_modulate tints only this control; it is left out of the item's modulate, which the
    // children inherit.
    const Color tint = times(item.modulate, c.self_modulate);
    if (item.modulate.a <= 0.0f) continue;
    list.set_clip(item.clip);
    list.set_material(c.material.get());
    Painter painter(list, c.global_position(), tint, c.resolved_filter());
    c.draw(painter);
  }
  // Material and clip are reset so that whatever is appended to the list later does not inherit
  // those of the last control.
  list.set_material(nullptr);
  list.set_clip(std::nullopt);
}

// --- input ------------------------------------------------------------------------------------------

Control* UiTree::control_at(glm::vec2 point) const {
  const auto& items = hit_order();
  // Drawn last means on top, hence the reverse walk. The clip is tested in window coordinates, the
  // control's own shape in local ones.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Control* c = it->control.get();
    if (!c || c->mouse_filter == MouseFilter::ignore) continue;
    if (it->clip && !it->clip->has_point(point)) continue;
    if (!c->has_point(point - c->global_position())) continue;
    if (!c->is_visible_in_tree()) continue;  // hidden since it was drawn
    return c;
  }
  return nullptr;
}

// Offers the event to the target, then to each ancestor until one accepts or stops it. Returns
// whether it was taken and by whom; that control may be null if its handler freed it.
std::pair<bool, Control*> UiTree::deliver(Control* target, const InputEvent& ev) {
  Control* stopped = nullptr;
  // Hold life tokens: a handler may free controls of the chain.
  for (Control* c = target; c;) {
    ControlRef guard(c);
    Control* next = c->parent_control();
    ControlRef next_guard(next);
    if (c->mouse_filter != MouseFilter::ignore) {
      InputEvent local = ev;
      // Each control sees the point relative to itself: window point (310, 120) on a control at
      // (300, 100) becomes (10, 20).
      local.position = ev.global_position - c->global_position();
      const bool accepted = c->handle_gui_input(local);
      if (guard.get()) c->gui_input.emit(local);
      if (accepted) return {true, guard.get()};
      if (c->mouse_filter == MouseFilter::stop) {
        if (ev.kind != InputKind::mouse_wheel) return {true, guard.get()};
        if (!stopped) stopped = guard.get();  // a wheel may still scroll an ancestor
      }
    }
    c = next_guard.get();
  }
  return {stopped != nullptr, stopped};
}

void UiTree::update_hover(glm::vec2 point) {
  Control* now = control_at(point);
  Control* before = state_->hovered.get();
  if (now == before) return;
  // Stored before the signals go out, so a handler that asks for the hovered control gets the new
  // one. The exit is announced before the enter.
  state_->hovered = ControlRef(now);
  if (before) {
    before->on_mouse_exit();
    before->mouse_exited.emit();
  }
  if (now) now->mouse_entered.emit();
}

bool UiTree::handle_event(const InputEvent& event) {
  if (event.kind == InputKind::key) return route_key(event);
  InputEvent ev = event;
  // One finger acts as the pointer; the others are the game's.
  if (ev.kind == InputKind::touch) {
    if (ev.pressed) {
      // With finger 0 acting as the pointer, a press by finger 1 is returned to the game, and so
      // are its drags and its release. Lifting finger 0 frees the role for the next press.
      if (pointer_finger_ >= 0) return false;
      pointer_finger_ = ev.finger;
    } else {
      if (ev.finger != pointer_finger_) return false;
      pointer_finger_ = -1;
    }
    ev.kind = InputKind::mouse_button;
    ev.button = mouse_left;
    ev.from_touch = true;
  } else if (ev.kind == InputKind::touch_drag) {
    if (ev.finger != pointer_finger_) return false;
    ev.kind = InputKind::mouse_motion;
    ev.button_mask = 1u;
    ev.from_touch = true;
  }
  ev.global_position = ev.position;
  return route_pointer(ev);
}

bool UiTree::route_pointer(const InputEvent& event) {
  InputEvent ev = event;
  Control* captured = state_->captured.get();
  if (ev.kind == InputKind::mouse_button) {
    // Button n owns bit n - 1, so button 3 is mask 4; a button number of 0 sets no bit.
    const std::uint32_t bit = ev.button > 0 ? 1u << (ev.button - 1) : 0u;
    if (ev.pressed) {
      // Only the first button of a chord sets the press position; further presses while one is
      // held keep the original point.
      if (buttons_held_ == 0) press_position_ = ev.global_position;
      buttons_held_ |= bit;
    } else {
      buttons_held_ &= ~bit;
    }
  }
  ev.press_position = press_position_;
  // While captured, motion and buttons go to the holder even when the pointer is outside it. The
  // wheel is exempt and goes to whatever lies under the pointer.
  if (captured && ev.kind != InputKind::mouse_wheel) {
    if (ev.kind == InputKind::mouse_motion) {
      // An ancestor may take a drag over (scrolling): the holder sees a cancelled release.
      for (Control* a = captured->parent_control(); a; a = a->parent_control()) {
        InputEvent local = ev;
        local.position = ev.global_position - a->global_position();
        if (a->takes_over_drag(local)) {
          InputEvent cancel = ev;
          cancel.kind = InputKind::mouse_button;
          cancel.button = mouse_left;
          cancel.pressed = false;
          cancel.canceled = true;
          cancel.position = ev.global_position - captured->global_position();
          captured->handle_gui_input(cancel);
          state_->captured = ControlRef(a);
          captured = a;
          break;
        }
      }
    }
    InputEvent local = ev;
    local.position = ev.global_position - captured->global_position();
    ControlRef guard(captured);
    captured->handle_gui_input(local);
    if (guard.get()) captured->gui_input.emit(local);
    // Capture lasts until the last held button is up. Hover was not updated meanwhile, so it is
    // brought up to date here.
    if (ev.kind == InputKind::mouse_button && !ev.pressed && buttons_held_ == 0) {
      state_->captured = ControlRef();
      update_hover(ev.global_position);
    }
    return true;
  }
  if (ev.kind == InputKind::mouse_motion) update_hover(ev.global_position);
  // A finger arrives without any motion before it, so the press itself has to set the hover.
  if (ev.kind == InputKind::mouse_button && ev.pressed && ev.from_touch) update_hover(ev.global_position);
  Control* target = control_at(ev.global_position);
  if (!target) return false;
  if (ev.kind == InputKind::mouse_button && ev.pressed && target->focus_mode != FocusMode::none) target->grab_focus();
  auto [handled, who] = deliver(target, ev);
  // The control that took the press captures, which may be an ancestor of the one under the
  // pointer.
  if (handled && who && ev.kind == InputKind::mouse_button && ev.pressed) state_->captured = ControlRef(who);
  if (ev.kind == InputKind::mouse_button && !ev.pressed && ev.from_touch && buttons_held_ == 0) {
    // A lifted finger hovers nothing.
    if (Control* h = state_->hovered.get()) {
      state_->hovered = ControlRef();
      h->on_mouse_exit();
      h->mouse_exited.emit();
    }
  }
  return handled;
}

bool UiTree::route_key(const InputEvent& ev) {
  Control* focus = state_->focus.get();
  // Keys go to the game when nothing has focus or the focused control is hidden, itself or through
  // an ancestor.
  if (!focus || !focus->is_visible_in_tree()) return false;
  for (Control* c = focus; c;) {
    ControlRef guard(c);
    Control* next = c->parent_control();
    ControlRef next_guard(next);
    InputEvent local = ev;
    // Unlike pointer delivery, this ignores mouse_filter, and gui_input is emitted only for keys
    // the control did not handle.
    if (c->handle_gui_input(local)) return true;
    if (guard.get()) c->gui_input.emit(local);
    c = next_guard.get();
  }
  return false;
}

}  // namespace yt
