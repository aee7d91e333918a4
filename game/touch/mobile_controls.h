#pragma once
// MobileControls: makes the game playable with fingers alone. The continue button becomes one
// large action button ("继续", "回应" or "确认") that stands for Space, a "返回" button stands
// for Escape, a tap on the world becomes a click and a finger drag turns the view; the
// interface is laid out inside the display's safe area with finger-high buttons, the pause
// menu folds its entries to fit (and scrolls only when even that is not enough), the
// on-screen hints read for touch, and the game saves and pauses when the system sends it to
// the background. Every decision still goes through the controller's own
// key and click handling: the overlay only translates.
//
//   MobileControls touch(host);
//   touch.setup();                 // right after the guidance
//   touch.handle_input(event);     // input the interface did not take; true when used
//   touch.layout();                // every frame, after the controller's own work
#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/signal.h"
#include "engine/input/press_drag.h"
#include "engine/input/display_metrics.h"
#include "engine/math/rect.h"
#include "engine/ui/input_event.h"
#include "game/touch/touch_layout.h"

namespace yt {
class Button;
class Control;
class Label;
class ScrollContainer;
class VBoxContainer;
}  // namespace yt

namespace yt::game {

// The widgets the overlay takes over or moves (owned by the controller's interface).
struct TouchWidgets {
  Control* root = nullptr;
  Button* continue_button = nullptr;
  Button* return_button = nullptr;
  Control* header = nullptr;
  Control* footer_stack = nullptr;
  Label* footer_context = nullptr;
  Label* controls_hint = nullptr;
  Control* reader = nullptr;
  Button* reader_close = nullptr;
  Control* menu = nullptr;
  Control* inner_caption = nullptr;  // the inner-voice strip, which a reader stays above
  Control* bubble = nullptr;         // the comic bubble, which a reader stays above
};

// What the overlay reads from and calls on the controller.
struct TouchHost {
  virtual ~TouchHost() = default;
  virtual TouchView touch_view() = 0;
  virtual TouchWidgets touch_widgets() = 0;
  virtual DisplayMetrics display_metrics() = 0;
  // Screen pixels per interface pixel horizontally.
  virtual float screen_scale() = 0;
  // Whether a visible interface element that takes the mouse and is more than 1 % opaque lies
  // under a window point.
  virtual bool interface_at(glm::vec2 point) = 0;

  virtual void press_space() = 0;           // the controller's Space key
  virtual void press_escape() = 0;          // the controller's Escape key
  virtual void click_at(glm::vec2 point) = 0;  // a left mouse click on the world
  virtual void turn_camera(glm::vec2 delta_degrees) = 0;
  virtual void dismiss_guidance() = 0;
  virtual void save_checkpoint() = 0;       // saves only when the moment allows
  virtual void open_menu() = 0;
  // The window system's close request is no longer taken automatically.
  virtual void keep_close_requests() = 0;
  virtual void request_quit() = 0;
  // Rewrites an operation tip of the guidance.
  virtual void set_guidance_tip(const std::string& key, const std::string& text) = 0;
};

// A system event for the overlay.
enum class TouchSystemEvent { back_request, app_paused, app_resumed, close_request };

class MobileControls {
 public:
  static constexpr const char* kFooterHint = "拖动画面转头 · 点选物品后点确认";

  explicit MobileControls(TouchHost& host);
  ~MobileControls();
  MobileControls(const MobileControls&) = delete;
  MobileControls& operator=(const MobileControls&) = delete;

  void setup();
  bool is_setup() const { return setup_; }

  void confirm();
  void go_back();
  void update_action();
  // Every frame after the controller's work.
  void layout();
  // Touches the interface did not take; true when the overlay used the event.
  bool handle_input(const InputEvent& event);
  void system_event(TouchSystemEvent event);

  const Rect2& safe_rect() const { return safe_rect_; }
  float button_height() const { return button_height_; }
  Button* back_button() const { return back_button_; }
  Button* action_button() const { return action_; }
  ScrollContainer* menu_scroll() const { return menu_scroll_; }
  std::optional<int> tracked_finger() const { return finger_; }
  bool dragging() const { return press_.dragging(); }

 private:
  void raise_button_sizes(float h);
  // Every menu entry stays in view at its finger size: in a short window the entries
  // tighten and share rows rather than slide below the fold. Gives the height the menu
  // needs for them (more than `menu_size` when it has to scroll).
  float fold_menu_entries(Control& menu, glm::vec2 menu_size);

  TouchHost& host_;
  bool setup_ = false;
  Button* action_ = nullptr;
  Button* back_button_ = nullptr;
  ScrollContainer* menu_scroll_ = nullptr;
  Connection back_pressed_;
  Rect2 safe_rect_;
  float button_height_ = touch::kDesktopButtonHeight;
  std::optional<std::uint64_t> stamp_;
  std::optional<int> finger_;
  PressDrag press_;  // the tracked finger, a tap until it moves past kDragThreshold
  bool in_background_ = false;
};

}  // namespace yt::game
