#pragma once
// HSlider: a value between a minimum and a maximum in steps, dragged with the pointer,
// clicked to a place, or moved with the arrow keys while focused.
#include "engine/ui/control.h"

namespace yt {

class HSlider : public Control {
 public:
  explicit HSlider(std::string name = {});
  const char* type_name() const override { return "HSlider"; }
  std::span<const char* const> theme_class_types() const override;

  double min_value = 0.0;
  double max_value = 1.0;
  double step = 0.01;  // 0: continuous
  bool editable = true;
  double value() const { return value_; }
  // Clamps and snaps to the step; emits value_changed when the value changes.
  void set_value(double v);
  void set_value_no_signal(double v);
  // 0..1 of the range.
  double ratio() const;

  Signal<double> value_changed;
  Signal<> drag_started;
  Signal<bool> drag_ended;  // whether the value changed during the drag

  glm::vec2 get_minimum_size() const override;
  void draw(Painter& p) override;
  bool handle_gui_input(const InputEvent& ev) override;

 private:
  double snapped(double v) const;
  void set_from_x(float x);
  float grabber_width() const;
  double value_ = 0.0;
  bool dragging_ = false;
  double drag_start_value_ = 0.0;
};

}  // namespace yt
