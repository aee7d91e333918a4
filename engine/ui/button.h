#pragma once
// Buttons: a text on a style box per state (normal, hover, pressed, hover-pressed, disabled,
// with the focus box drawn over), pressed on release inside (or on press), as a toggle when
// asked, and from the keyboard (Enter, Space) while focused. CheckButton adds a switch.
#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace yt {

enum class ButtonAction { release, press };

class Button : public Control {
 public:
  explicit Button(std::string name = {}, std::string_view text = {});
  const char* type_name() const override { return "Button"; }
  std::span<const char* const> theme_class_types() const override;

  void set_text(std::string_view text) {
    if (block_.set_text(text)) update_minimum_size();
  }
  const std::string& text() const { return block_.text(); }
  HAlign alignment = HAlign::center;
  Autowrap autowrap_mode = Autowrap::off;
  bool toggle_mode = false;
  bool disabled = false;
  bool flat = false;  // no background except when hovered or pressed
  ButtonAction action_mode = ButtonAction::release;

  bool is_pressed() const { return toggle_mode ? toggled_on_ : held_; }
  // Sets the toggle state; emits toggled when it changes (never pressed).
  void set_pressed(bool on);
  void set_pressed_no_signal(bool on) { toggled_on_ = on; }

  Signal<> pressed;
  Signal<bool> toggled;
  Signal<> button_down;
  Signal<> button_up;

  // The state whose style draws now: "normal", "hover", "pressed", "hover_pressed", "disabled".
  std::string_view draw_state() const;
  // Presses the button as a click would (emits the signals); nothing while disabled.
  void activate();

  glm::vec2 get_minimum_size() const override;
  bool minimum_height_depends_on_width() const override { return autowrap_mode != Autowrap::off; }
  void draw(Painter& p) override;
  bool handle_gui_input(const InputEvent& ev) override;
  void on_mouse_exit() override {}

 protected:
  // Room the subclass keeps at the right of the text (the switch of a CheckButton).
  virtual glm::vec2 extra_size() const { return {0.0f, 0.0f}; }
  void hash_minimum_size_inputs(FrameHash& h) const override { h.add(static_cast<int>(autowrap_mode)); }
  virtual void draw_extra(Painter&, const Rect2&) {}
  std::shared_ptr<StyleBox> state_style(std::string_view state) const;
  Color state_font_color(std::string_view state) const;
  TextLayoutOptions options(float width) const;
  TextBlock block_;
  bool held_ = false;
  bool toggled_on_ = false;
};

class CheckButton : public Button {
 public:
  explicit CheckButton(std::string name = {}, std::string_view text = {});
  const char* type_name() const override { return "CheckButton"; }
  std::span<const char* const> theme_class_types() const override;

 protected:
  glm::vec2 extra_size() const override;
  void draw_extra(Painter& p, const Rect2& content) override;
};

}  // namespace yt
