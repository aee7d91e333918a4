// The touch overlay's view of the controller: the state it reads, the widgets it moves, and
// the Space, Escape and click it hands back to the controller's own handling.
#include <SDL.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/ui/ui_tree.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/widgets.h"
#include "game/touch/mobile_controls.h"
#include "game/touch/touch_layout.h"

namespace yt::game {

// Lets MobileControls read and drive the game without knowing GameController. It holds only a
// reference, so the controller has to outlive it, and what it hands back goes through the
// controller's own handlers.
class ControllerTouchHost : public TouchHost {
 public:
  explicit ControllerTouchHost(GameController& g) : g_(g) {}

  // Gathers the state afresh at each call. The result is a snapshot and does not follow later
  // changes.
  TouchView touch_view() override {
    TouchView v;
    v.opening = g_.opening_active;
    v.final_sentence = g_.final_sentence;
    v.black_ending = g_.black_ending;
    v.paused = g_.paused;
    v.menu_open = g_.hud_.menu->visible();
    v.memory_entry = g_.memory_entry_active;
    v.memory_intro = g_.memory_intro_sequence;
    v.transition_image = g_.hud_.transition_image->visible();
    v.busy = g_.busy;
    v.stage_pending = g_._stage_pending;
    v.lines_running = !g_.lines.empty();
    v.bubble_shown = g_.line_on_show();
    v.reader_open = g_.reader_open_;
    // reader_open_ is tested first, so the panel is asked for its layout only while the reader is
    // open.
    v.phone_shown = g_.reader_open_ && g_.document_panel_->phone_layout();
    v.response_shown = g_.hud_.response_button->visible();
    v.object_selected = !g_.pending_object.empty();
    v.in_memory = g_.story_->current_scene() != "S00";
    v.photo_intro_lines = g_.active_document == "photo" && g_.story_->current_step_id() == "P02";
    v.can_look = g_._can_look();
    v.active_document = g_.active_document;
    return v;
  }

  // Hands out the interface's own widgets as plain pointers, with no transfer of ownership.
  TouchWidgets touch_widgets() override {
    const Hud& h = g_.hud_;
    TouchWidgets w;
    w.root = h.root;
    w.continue_button = h.continue_button;
    w.return_button = h.return_button;
    w.header = h.header;
    w.footer_stack = h.footer_stack;
    w.footer_context = h.footer_context;
    w.controls_hint = h.controls_hint;
    w.reader = g_.document_panel_;
    w.reader_close = g_.document_panel_ ? g_.document_panel_->close_button() : nullptr;
    w.menu = h.menu;
    w.inner_caption = h.inner_caption;
    w.bubble = h.dialogue_panel;
    return w;
  }

  DisplayMetrics display_metrics() override {
    if (g_.display_override_) return *g_.display_override_;
    if (g_.stand_in_display_)
      return touch::stand_in_metrics(*g_.stand_in_display_, {static_cast<float>(g_.app_.width()),
                                                              static_cast<float>(g_.app_.height())});
    return Display::query(g_.app_.window());
  }
  // Drawable pixels per window unit: 2400 over 1200 gives 2. The lower bound of 1 avoids a
  // division by zero for a window without width.
  float screen_scale() override {
    const float ui = static_cast<float>(std::max(1, g_.app_.width()));
    return static_cast<float>(g_.app_.drawable_width()) / ui;
  }

  // A control that is all but transparent counts as absent. Alphas of 0.1 and 0.05 multiply to
  // 0.005, below the limit, so the touch is taken as being on the world.
  bool interface_at(glm::vec2 point) override {
    Control* c = g_.ui_tree_->control_at(point);
    return c && c->modulate.a * c->self_modulate.a > 0.01f;
  }

  void press_space() override { g_.confirm(); }
  void press_escape() override { g_.escape(); }

  // Plays a tap as a full left click, press and release at one point. As both halves run within
  // this call, whatever the press changes is already in force for the release. Guidance sees each
  // half before the general input handling does.
  void click_at(glm::vec2 point) override {
    InputEvent click;
    click.kind = InputKind::mouse_button;
    click.button = mouse_left;
    click.pressed = true;
    click.position = click.global_position = point;
    g_._guidance_input(click);
    if (!g_.black_ending && !g_.final_sentence && !g_.opening_active) g_.hud_.click_feedback->pulse(point);
    // Moved before the press is handled, so that code reading pointer_ finds the tapped point and
    // not the last one.
    g_.pointer_ = point;
    g_.handle_input(click);
    click.pressed = false;
    g_._guidance_input(click);
    g_.handle_input(click);
  }

  void turn_camera(glm::vec2 delta) override { g_._turn_camera(delta); }
  void dismiss_guidance() override {
    if (g_.guidance_) g_.guidance_->dismiss();
  }
  void save_checkpoint() override { g_._save_checkpoint(); }
  void open_menu() override {
    // The toggle would close a menu that is already open.
    if (!g_.paused) g_._toggle_menu();
  }
  // Stops the app from quitting by itself on a close request; _touch_system_event passes the
  // request to the touch controls, and request_quit is there to end the game.
  void keep_close_requests() override { g_.app_.set_quit_on_close_request(false); }
  void request_quit() override { g_.quit_requested_ = true; }
  void set_guidance_tip(const std::string& key, const std::string& text) override {
    if (g_.guidance_) g_.guidance_->set_operation(key, text);
  }

 private:
  GameController& g_;
};

namespace {

// A stand-in display for trying the touch layout on a desktop: YETAN_TOUCH_DISPLAY="DPI" or
// "DPI,LEFT,TOP,RIGHT,BOTTOM" (safe-area insets in window pixels) makes the game lay out as
// on such a phone.
std::optional<touch::StandInDisplay> stand_in_from_environment() {
  const char* text = std::getenv("YETAN_TOUCH_DISPLAY");
  if (!text || !*text) return std::nullopt;
  auto display = touch::parse_stand_in_display(text);
  if (!display)
    log::warn(std::string("YETAN_TOUCH_DISPLAY=\"") + text + "\": expected DPI or DPI,LEFT,TOP,RIGHT,BOTTOM");
  return display;
}

}  // namespace

void GameController::set_display_override(std::optional<DisplayMetrics> metrics) { display_override_ = metrics; }

void GameController::_setup_touch() {
  stand_in_display_ = stand_in_from_environment();
  touch_host_ = std::make_unique<ControllerTouchHost>(*this);
  touch_ = std::make_unique<MobileControls>(*touch_host_);
  ui_tree_->set_size({static_cast<float>(app_.width()), static_cast<float>(app_.height())});
  ui_tree_->layout();
  touch_->setup();
}

// Until _setup_touch has run there is no touch_, and the press goes straight to the next line.
void GameController::_continue_pressed() {
  if (touch_)
    touch_->confirm();
  else
    _next_line();
}

// Returns true when the event was used up here. SDL announces a move to the background in two
// events and both are passed on, so app_paused can arrive twice for one switch.
bool GameController::_touch_system_event(const SDL_Event& event) {
  if (!touch_) return false;
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      touch_->system_event(TouchSystemEvent::app_paused);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      touch_->system_event(TouchSystemEvent::app_resumed);
      return true;
    case SDL_QUIT:
      touch_->system_event(TouchSystemEvent::close_request);
      return true;
    case SDL_KEYDOWN:
      if (event.key.keysym.scancode != SDL_SCANCODE_AC_BACK) return false;
      // A held back key counts once. Its repeats are still used up, so they do not reach the other
      // key handling.
      if (!event.key.repeat) touch_->system_event(TouchSystemEvent::back_request);
      return true;
    default:
      return false;
  }
}

bool GameController::_touch_input(const InputEvent& event) { return touch_ && touch_->handle_input(event); }

void GameController::_touch_frame() {
  if (touch_) touch_->layout();
}

}  // namespace yt::game
