#pragma once
// ScrollContainer: shows part of one child that may be larger than itself, scrolled with the
// wheel, by dragging its bar, or by dragging the content with a finger. Its bars take a strip
// at the right and bottom edges while they show, drawn with the "scroll" and "grabber" boxes
// of the VScrollBar and HScrollBar theme types.
#include "engine/ui/container.h"

namespace yt {

enum class ScrollMode { disabled, automatic, always_show, never_show };

class ScrollContainer : public Container {
 public:
  explicit ScrollContainer(std::string name = {});
  const char* type_name() const override { return "ScrollContainer"; }
  std::span<const char* const> theme_class_types() const override;

  ScrollMode horizontal_scroll_mode = ScrollMode::automatic;
  ScrollMode vertical_scroll_mode = ScrollMode::automatic;
  float scroll_step = 48.0f;    // pixels per wheel step
  float drag_threshold = 12.0f;  // a finger moving further scrolls instead of tapping

  float scroll_horizontal() const { return scroll_.x; }
  float scroll_vertical() const { return scroll_.y; }
  void set_scroll_horizontal(float v) { scroll_.x = v; clamp_scroll(); }
  void set_scroll_vertical(float v) { scroll_.y = v; clamp_scroll(); }
  glm::vec2 max_scroll() const;
  glm::vec2 view_size() const;  // the part of the control left for the content
  bool vertical_bar_visible() const;
  bool horizontal_bar_visible() const;
  Rect2 vertical_grabber_rect() const;
  // Scrolls so that a descendant is in view.
  void ensure_control_visible(const Control& c);

  glm::vec2 get_minimum_size() const override;

 protected:
  void hash_minimum_size_inputs(FrameHash& h) const override {
    h.add(static_cast<int>(horizontal_scroll_mode));
    h.add(static_cast<int>(vertical_scroll_mode));
  }

 public:
  void arrange_children() override;
  void draw(Painter& p) override;
  bool handle_gui_input(const InputEvent& ev) override;
  bool takes_over_drag(const InputEvent& ev) override;

 private:
  Control* content() const;
  glm::vec2 content_minimum() const;
  float bar_width() const;
  void clamp_scroll();
  // The same measures for a content minimum size `m` already measured.
  bool vertical_bar_for(glm::vec2 m) const;
  bool horizontal_bar_for(glm::vec2 m) const;
  glm::vec2 view_size_for(glm::vec2 m) const;
  glm::vec2 max_scroll_for(glm::vec2 m) const;
  Rect2 vertical_grabber_for(glm::vec2 m) const;
  void clamp_scroll_for(glm::vec2 m);
  glm::vec2 scroll_{0.0f};
  enum class Drag { none, content, vertical_bar, horizontal_bar } drag_ = Drag::none;
  glm::vec2 drag_origin_{0.0f};
  glm::vec2 drag_scroll_start_{0.0f};
};

}  // namespace yt
