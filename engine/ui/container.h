#pragma once
// Containers place their child controls by rule each layout, overriding the children's own
// anchors: boxes in a row or column, margins, centring, a styled panel around one child.
#include "engine/ui/control.h"

namespace yt {

class Container : public Control {
 public:
  explicit Container(std::string name = {});
  const char* type_name() const override { return "Container"; }
  std::span<const char* const> theme_class_types() const override;
  bool arranges_children() const override { return true; }
  // Puts a child in a rectangle (relative to this container), honouring its size flags.
  static void fit_child_in_rect(Control& child, const Rect2& rect);
  // The children that take part in layout: visible direct child controls.
  std::vector<Control*> layout_children() const;
};

enum class BoxAlignment { begin, center, end };

class BoxContainer : public Container {
 public:
  BoxContainer(std::string name, bool vertical);
  const char* type_name() const override { return vertical_ ? "VBoxContainer" : "HBoxContainer"; }
  std::span<const char* const> theme_class_types() const override;
  bool vertical() const { return vertical_; }
  BoxAlignment alignment = BoxAlignment::begin;
  // Theme constant "separation" unless set here (>= 0).
  int separation = -1;
  int resolved_separation() const;
  glm::vec2 get_minimum_size() const override;
  void arrange_children() override;

 protected:
  void hash_minimum_size_inputs(FrameHash& h) const override { h.add(separation); }

 private:
  bool vertical_;
};

class VBoxContainer : public BoxContainer {
 public:
  explicit VBoxContainer(std::string name = {}) : BoxContainer(std::move(name), true) {}
};

class HBoxContainer : public BoxContainer {
 public:
  explicit HBoxContainer(std::string name = {}) : BoxContainer(std::move(name), false) {}
};

// Insets its children by the theme constants margin_left, margin_top, margin_right and
// margin_bottom.
class MarginContainer : public Container {
 public:
  explicit MarginContainer(std::string name = {}) : Container(std::move(name)) {}
  const char* type_name() const override { return "MarginContainer"; }
  std::span<const char* const> theme_class_types() const override;
  void set_margins(int left, int top, int right, int bottom);
  glm::vec2 get_minimum_size() const override;
  void arrange_children() override;

 private:
  Rect2 inner() const;
};

// Centres each child at its minimum size (or puts it at the top-left corner).
class CenterContainer : public Container {
 public:
  explicit CenterContainer(std::string name = {}) : Container(std::move(name)) {}
  const char* type_name() const override { return "CenterContainer"; }
  std::span<const char* const> theme_class_types() const override;
  bool use_top_left = false;
  glm::vec2 get_minimum_size() const override;
  void arrange_children() override;
};

// Draws its "panel" style box and fits its children into the box's content area.
class PanelContainer : public Container {
 public:
  explicit PanelContainer(std::string name = {});
  const char* type_name() const override { return "PanelContainer"; }
  std::span<const char* const> theme_class_types() const override;
  glm::vec2 get_minimum_size() const override;
  void arrange_children() override;
  void draw(Painter& p) override;
};

// A plain panel: its "panel" style box over its rectangle; children keep their anchors.
class Panel : public Control {
 public:
  explicit Panel(std::string name = {}) : Control(std::move(name)) {}
  const char* type_name() const override { return "Panel"; }
  std::span<const char* const> theme_class_types() const override;
  void draw(Painter& p) override;
};

}  // namespace yt
