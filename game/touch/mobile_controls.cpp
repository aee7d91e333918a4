/*
 * Turns touches and system events into the key presses, clicks and camera turns the host already
 * understands, and arranges the interface for fingers. `setup()` rearranges the widget tree once,
 * and until it has succeeded layout, input and system events do nothing. `layout()` then asks the
 * host for its current view and widgets each time and places everything inside the display's area.
 * `handle_input()` follows one finger from press to lift, ending in a world click or a camera
 * turn. Story decisions stay with the host.
 */
#include "game/touch/mobile_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/style_box.h"
#include "game/documents/document_reader.h"
#include "game/hud/menu_entries.h"

namespace yt::game {

using namespace touch;

namespace {

// Offsets that put `c` at the window rectangle `r` against its current anchors.
void place_against_anchors(Control& c, const Rect2& r, glm::vec2 parent) {
  // An edge lies at anchor times parent size plus offset, so the offset is what remains. With a
  // left anchor of 0.5 in a parent 1000 wide, a left edge at 300 needs an offset of -200.
  c.set_offsets(r.left() - c.anchor(side_left) * parent.x, r.top() - c.anchor(side_top) * parent.y,
                r.right() - c.anchor(side_right) * parent.x, r.bottom() - c.anchor(side_bottom) * parent.y);
}

// Overwrites the anchors, unlike the function above, so the offsets are plain positions from the
// parent's top left corner.
void place_at(Control& c, const Rect2& r) {
  c.set_anchors(0, 0, 0, 0);
  c.set_offsets(r.left(), r.top(), r.right(), r.bottom());
}

// Moves a control to a new parent, keeping it alive.
void reparent(Control& c, Node& parent) {
  // The result of `remove_child` goes straight into `add_child`, so the control has an owner
  // throughout. A control without a parent is left where it is.
  if (Node* old = c.parent()) parent.add_child(old->remove_child(&c));
}

}  // namespace

MobileControls::MobileControls(TouchHost& host) : host_(host) {}

MobileControls::~MobileControls() = default;

void MobileControls::setup() {
  if (setup_) return;
  const TouchWidgets w = host_.touch_widgets();
  // Leaves `setup_` false, so the call can be repeated once a root exists.
  if (!w.root) return;
  host_.keep_close_requests();

  // The continue button leaves the footer for the root (its press is the controller's
  // continue, which goes through `confirm` while the overlay exists).
  if (w.continue_button) {
    reparent(*w.continue_button, *w.root);
    w.continue_button->z_index = 22;
    w.continue_button->size_flags_horizontal = size_fill;
    // Stays null when the host has no continue button, which is why `update_action()` and
    // `layout()` test it.
    action_ = w.continue_button;
  }

  back_button_ = w.root->add<Button>("BackButton", "返回");
  back_button_->custom_minimum_size.y = 42;
  back_button_->focus_mode = FocusMode::none;
  back_button_->z_index = 22;
  back_button_->hide();
  back_pressed_ = back_button_->pressed.connect([this] { go_back(); });

  // The pause menu scrolls, and its sliders are a finger high.
  if (w.menu && w.menu->child_count() > 0) {
    // Fetched before the scroll container is moved to index 0 below; after that, `child(0)` would
    // be the container itself.
    auto* content = dynamic_cast<Control*>(w.menu->child(0));
    menu_scroll_ = w.menu->add<ScrollContainer>("MenuScroll");
    menu_scroll_->horizontal_scroll_mode = ScrollMode::disabled;
    menu_scroll_->size_flags_horizontal = size_expand_fill;
    menu_scroll_->size_flags_vertical = size_expand_fill;
    if (content) {
      reparent(*content, *menu_scroll_);
      content->size_flags_horizontal = size_expand_fill;
    }
    // Puts the container in the slot its new content came from, ahead of the menu's other
    // children.
    w.menu->move_child(menu_scroll_, 0);
    w.menu->visit([](Node& n) {
      if (auto* slider = dynamic_cast<HSlider*>(&n)) slider->custom_minimum_size.y = std::max(slider->custom_minimum_size.y, 64.0f);
    });
  }

  if (w.controls_hint) w.controls_hint->set_text(kFooterHint);
  host_.set_guidance_tip("inspect", "拖动画面转头；点选物品后，点确认。");
  host_.set_guidance_tip("continue", "点继续。");
  host_.set_guidance_tip("read_photo", "点头像辨认人物；可拖动照片或用缩放按钮。");
  host_.set_guidance_tip("read_document", "上下滑动阅读；点返回放回。");
  // Has to precede `layout()`, which returns at once while this is false.
  setup_ = true;
  layout();
}

void MobileControls::confirm() {
  host_.dismiss_guidance();
  host_.press_space();
}

void MobileControls::go_back() {
  host_.dismiss_guidance();
  host_.press_escape();
}

void MobileControls::update_action() {
  if (!action_) return;
  const ActionState s = action_state(host_.touch_view());
  action_->set_visible(s.visible);
  action_->disabled = !s.enabled;
  action_->set_text(s.text);
}

// Only raises sizes. With `h` at 48, a 30 by 60 minimum becomes 48 by 60, and a later smaller `h`
// does not shrink it again.
void MobileControls::raise_button_sizes(float h) {
  const TouchWidgets w = host_.touch_widgets();
  w.root->visit([h](Node& n) {
    if (auto* b = dynamic_cast<Button*>(&n)) {
      b->custom_minimum_size.x = std::max(b->custom_minimum_size.x, h);
      b->custom_minimum_size.y = std::max(b->custom_minimum_size.y, h);
    }
  });
}

void MobileControls::layout() {
  if (!setup_) return;
  const TouchWidgets w = host_.touch_widgets();
  const TouchView v = host_.touch_view();
  const glm::vec2 parent = w.root->size();
  const Rect2 root(glm::vec2(0.0f), parent);
  const DisplayMetrics display = host_.display_metrics();
  const float scale = host_.screen_scale();
  const Rect2 area = layout_area(root, display);
  safe_rect_ = area;
  const float h = touch::button_height(display, scale);
  button_height_ = h;

  const std::uint64_t stamp = layout_stamp(area, v.reader_open, v.active_document, v.menu_open);
  // Walking the whole tree on each frame would be wasteful, so it happens only when the stamp
  // changes, for example when a reader or menu opens. The empty optional makes the first layout do
  // it too.
  if (stamp_ != stamp) {
    stamp_ = stamp;
    raise_button_sizes(h);
  }

  update_action();
  if (action_) place_at(*action_, action_rect(area, h));

  back_button_->set_visible(back_visible(v));
  place_at(*back_button_, back_rect(area, h));
  if (w.return_button) w.return_button->hide();

  if (w.header) {
    // Cleared before the height is measured, so the margins do not count towards the minimum size.
    if (auto* margins = dynamic_cast<MarginContainer*>(w.header)) margins->set_margins(0, 0, 0, 0);
    const float height = std::max(w.header->get_combined_minimum_size().y, h);
    place_at(*w.header, header_rect(area, height));
  }
  if (w.footer_stack) {
    const float natural = w.footer_stack->get_combined_minimum_size().y;
    place_at(*w.footer_stack, footer_rect(area, h, natural));
  }
  if (w.footer_context) {
    const std::string reworded = touch_wording(w.footer_context->text());
    // Text that already reads for touch is left alone, so the label is not set again on each
    // frame.
    if (reworded != w.footer_context->text()) w.footer_context->set_text(reworded);
  }

  if (v.reader_open && w.reader) {
    // While a line runs over the reader it ends above the caption strip's place, shown or
    // between two of its pieces, and above a bubble put below it, so that neither covers the
    // other and the reader holds still from line to line.
    float line = kNoLine;
    // A caption counts only if it is visible and has height; otherwise `line_top` gets null in
    // place of its rectangle.
    if (v.bubble_shown) {
      const bool caption_up = w.inner_caption && w.inner_caption->is_visible_in_tree() && w.inner_caption->size().y > 0;
      const Rect2 caption = caption_up ? w.inner_caption->global_rect() : Rect2();
      line = line_top(area, parent.y, caption_up ? &caption : nullptr);
    }
    // A first placement, needed to tell whether the bubble gets in the way. If the reader spans x
    // 100 to 900 from y 60 and a bubble spans x 300 to 600 from y 500, the second call limits the
    // reader to 496 or the caption line, whichever is higher. A bubble off to the side, or
    // starting above the reader's top, changes nothing.
    Rect2 r = reader_rect(area, h, v.phone_shown, line);
    if (v.bubble_shown && w.bubble && w.bubble->is_visible_in_tree() && w.bubble->modulate.a > 0.0f) {
      const Rect2 b = w.bubble->global_rect();
      const bool below = b.left() < r.right() && b.right() > r.left() && b.top() > r.top();
      if (below) r = reader_rect(area, h, v.phone_shown, std::min(line, b.top() - 4.0f));
    }
    place_against_anchors(*w.reader, r, parent);
    if (auto* reader = dynamic_cast<DocumentReaderUI*>(w.reader)) reader->set_short(short_reader(r));
    if (w.reader_close) w.reader_close->set_text(reader_close_text(v));
  }
  if (v.menu_open && w.menu) {
    // The largest space the menu may take. `std::min` lets folding shorten it but not extend it,
    // so entries that need more scroll inside.
    Rect2 r = menu_rect(area, h);
    // A menu whose entries all fit ends below its last entry rather than in empty panel.
    r.size.y = std::min(r.size.y, fold_menu_entries(*w.menu, r.size));
    place_at(*w.menu, r);
  }
}

float MobileControls::fold_menu_entries(Control& menu, glm::vec2 menu_size) {
  auto* entries = menu_scroll_ && menu_scroll_->child_count() > 0 ? dynamic_cast<MenuEntries*>(menu_scroll_->child(0))
                                                                  : nullptr;
  if (!entries) return menu_size.y;
  glm::vec2 chrome(0.0f);
  // Space taken by the panel's own style, removed before fitting the entries and added back to the
  // result. With a 400 by 300 menu and 20 by 30 of chrome, the entries get 380 by 270; if they
  // need 240.2, the answer is 270.2 rounded up to 271, so the last entry is not cut by a fraction.
  if (auto style = menu.get_theme_stylebox("panel")) chrome = style->minimum_size();
  const MenuForm form = entries->fitting_form(menu_size - chrome);
  entries->set_form(form);
  return std::ceil(entries->minimum_size_in(form).y + chrome.y);
}

bool MobileControls::handle_input(const InputEvent& ev) {
  if (!setup_) return false;
  if (ev.kind == InputKind::touch && ev.pressed) {
    // A second finger is refused while one is tracked, and false leaves the event free for others.
    // A press on the interface or during a cinematic starts no tracking.
    if (finger_ || host_.interface_at(ev.position) || host_.touch_view().cinematic()) return false;
    finger_ = ev.finger;
    press_.press(ev.position);
    return true;
  }
  if (!finger_ || ev.finger != *finger_) return false;
  if (ev.kind == InputKind::touch_drag) {
    const glm::vec2 delta = press_.move(ev.position);
    // Movement turns the view only once the press counts as a drag, so a slightly unsteady tap
    // does not. The event is used up even when looking around is not possible.
    if (press_.dragging() && host_.touch_view().can_look) host_.turn_camera(delta * kDragDegreesPerPixel);
    return true;
  }
  if (ev.kind == InputKind::touch && !ev.pressed) {
    // Forgotten before the click is sent, so whatever the click sets off finds no finger being
    // tracked.
    finger_.reset();
    // `release()` stands first because `&&` stops at the first false value, and the press must end
    // even for a canceled touch. The interface is tested again, as something may have appeared
    // under the finger since it went down.
    const bool tap = press_.release() && !ev.canceled && !host_.interface_at(ev.position);
    if (tap) host_.click_at(ev.position);
    return true;
  }
  return false;
}

void MobileControls::system_event(TouchSystemEvent event) {
  if (!setup_) return;
  switch (event) {
    case TouchSystemEvent::back_request:
      go_back();
      break;
    case TouchSystemEvent::app_paused: {
      // A repeated pause event is ignored until the app resumes, so the save and the menu happen
      // once per trip to the background.
      if (in_background_) break;
      in_background_ = true;
      // The lift may not arrive while the app is away, and a finger still tracked would block
      // later presses.
      finger_.reset();
      press_.cancel();
      // Saved before the menu opens, so the host judges the moment as the player left it.
      host_.save_checkpoint();
      const TouchView v = host_.touch_view();
      if (!v.paused && !v.cinematic()) host_.open_menu();
      break;
    }
    case TouchSystemEvent::app_resumed:
      // The menu stays open, leaving the player to decide when to go on.
      in_background_ = false;
      break;
    case TouchSystemEvent::close_request:
      // The window's close button still ends the game on a desktop, after the checkpoint
      // had its chance to be written.
      host_.save_checkpoint();
      host_.request_quit();
      break;
  }
}

}  // namespace yt::game
