#pragma once
// Control: the base of every interface widget. A rectangle placed from anchors (fractions of
// the parent's size, per side) and offsets (pixels from those anchors), or by its container;
// with a minimum size, size flags, visibility, modulation, a z value, a mouse filter, focus,
// optional clipping of its children, a theme and its own theme overrides, and a draw() that
// custom controls override to paint polygons, lines, rectangles, textures and text.
#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/input/cursor_shape.h"
#include "engine/ui/canvas_layer.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/canvas.h"
#include "engine/render/frame_hash.h"
#include "engine/ui/input_event.h"
#include "engine/ui/style_box.h"
#include "engine/ui/theme.h"

namespace yt {

class Font;
class Painter;
struct UiState;

enum class MouseFilter { stop, pass, ignore };
enum class FocusMode { none, click, all };
enum class GrowDirection { begin, end, both };
enum class TextureFilterMode { inherit, nearest, linear };

// Size flags, as a bit set: how a control uses the room its container gives it.
enum SizeFlags : int {
  size_shrink_begin = 0,
  size_fill = 1,
  size_expand = 2,
  size_expand_fill = 3,
  size_shrink_center = 4,
  size_shrink_end = 8,
};

enum class LayoutPreset {
  top_left, top_right, bottom_left, bottom_right,
  center_left, center_top, center_right, center_bottom, center,
  left_wide, top_wide, right_wide, bottom_wide, vcenter_wide, hcenter_wide,
  full_rect
};

class Control : public Node {
 public:
  explicit Control(std::string name = {});
  ~Control() override;
  const char* type_name() const override { return "Control"; }
  // Theme types of the class, most specific first ("CheckButton", "Button", "Control").
  virtual std::span<const char* const> theme_class_types() const;

  // --- placement --------------------------------------------------------------------------
  float anchor(Side side) const { return anchors_[side]; }
  float offset(Side side) const { return offsets_[side]; }
  void set_anchor(Side side, float value) { anchors_[side] = value; }
  void set_offset(Side side, float value) { offsets_[side] = value; }
  void set_anchors(float left, float top, float right, float bottom) { anchors_ = {left, top, right, bottom}; }
  void set_offsets(float left, float top, float right, float bottom) { offsets_ = {left, top, right, bottom}; }
  void set_anchors_preset(LayoutPreset preset);
  // Anchors of the preset and offsets that place the control at its current size (or at
  // its minimum size) against those anchors, `margin` pixels inside.
  void set_offsets_preset(LayoutPreset preset, float margin = 0.0f);
  void set_anchors_and_offsets_preset(LayoutPreset preset, float margin = 0.0f) {
    set_anchors_preset(preset);
    set_offsets_preset(preset, margin);
  }
  GrowDirection grow_horizontal = GrowDirection::end;
  GrowDirection grow_vertical = GrowDirection::end;

  // The rectangle of the last layout, relative to the parent control and in the window.
  glm::vec2 position() const { return position_; }
  glm::vec2 size() const { return size_; }
  glm::vec2 global_position() const { return global_position_; }
  Rect2 rect() const { return Rect2(position_, size_); }
  Rect2 global_rect() const { return Rect2(global_position_, size_); }
  // Move or resize by rewriting the offsets against the current anchors (the parent size of
  // the last layout); takes effect at once and holds through later layouts.
  void set_position(glm::vec2 p);
  void set_size(glm::vec2 s);
  void set_global_position(glm::vec2 p);
  void set_rect(const Rect2& r) {
    set_position(r.position);
    set_size(r.size);
  }

  glm::vec2 custom_minimum_size{0.0f};
  virtual glm::vec2 get_minimum_size() const { return {0.0f, 0.0f}; }  // from the content
  // The larger of the content's minimum and custom_minimum_size, remembered from one call and
  // frame to the next. Every call checks the control's own inputs (minimum_size_inputs); a
  // container hears of its children's changes through update_minimum_size, which setters
  // call and which a child's changed minimum calls for it.
  glm::vec2 get_combined_minimum_size() const;
  // Forgets the remembered minimum size of this control and of the containers around it.
  void update_minimum_size() const;
  // Forgets the remembered minimum size (and the containers' around it) when the control's
  // inputs differ from those it was measured with. The layout checks every shown control so
  // before placing any: a plain field written between frames (custom_minimum_size,
  // autowrap_mode, a box's separation) counts for the control itself at once and for the
  // containers around it from the next layout, or as soon as the control is measured.
  void check_minimum_size() const;

  int size_flags_horizontal = size_fill;
  int size_flags_vertical = size_fill;
  float size_flags_stretch_ratio = 1.0f;

  // --- visibility and look -------------------------------------------------------------------
  bool visible() const { return visible_; }
  void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  bool is_visible_in_tree() const;

  Color modulate{1, 1, 1, 1};       // this control and its children
  Color self_modulate{1, 1, 1, 1};  // this control only
  int z_index = 0;
  bool z_as_relative = true;  // z adds to the parent's
  bool clip_contents = false;
  TextureFilterMode texture_filter = TextureFilterMode::inherit;
  std::shared_ptr<CanvasMaterial> material;  // a screen shader for this control's drawing

  // --- input and focus -----------------------------------------------------------------------
  MouseFilter mouse_filter = MouseFilter::stop;
  FocusMode focus_mode = FocusMode::none;
  // Shown in a small box while the pointer rests on the control; empty for none.
  std::string tooltip_text;
  // The pointer's look while it is over the control.
  CursorShape cursor_shape = CursorShape::arrow;
  void grab_focus();
  void release_focus();
  bool has_focus() const;
  bool is_hovered() const;
  // Whether an interface point (relative to the control) is on it; rectangles by default.
  virtual bool has_point(glm::vec2 local) const;

  Signal<const InputEvent&> gui_input;
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> resized;
  Signal<> visibility_changed;

  // --- theme -----------------------------------------------------------------------------------
  std::shared_ptr<Theme> theme;
  std::string theme_type_variation;

  // Overrides take effect at once. Items resolved from themes are remembered from one layout
  // to the next (a theme edited in the middle of a frame shows from the next layout on).
  // Setting an override to the value it has already changes nothing (so nothing is
  // looked up or measured again).
  void add_theme_color_override(const std::string& name, Color c) { set_override(color_overrides_, name, c); }
  void add_theme_constant_override(const std::string& name, int v) { set_override(constant_overrides_, name, v); }
  void add_theme_font_size_override(const std::string& name, int v) { set_override(font_size_overrides_, name, v); }
  void add_theme_font_override(const std::string& name, std::shared_ptr<Font> f) {
    set_override(font_overrides_, name, std::move(f));
  }
  void add_theme_stylebox_override(const std::string& name, std::shared_ptr<StyleBox> s) {
    set_override(style_overrides_, name, std::move(s));
  }
  void remove_theme_color_override(const std::string& name) { remove_override(color_overrides_, name); }
  void remove_theme_constant_override(const std::string& name) { remove_override(constant_overrides_, name); }
  void remove_theme_font_size_override(const std::string& name) { remove_override(font_size_overrides_, name); }
  void remove_theme_font_override(const std::string& name) { remove_override(font_overrides_, name); }
  void remove_theme_stylebox_override(const std::string& name) { remove_override(style_overrides_, name); }
  // Called by the layout each frame: resolved items are looked up afresh from here on, unless
  // nothing they depend on changed since the last frame (the themes above this control, their
  // revisions and defaults, the type variation; overrides forget at once).
  void begin_theme_frame();
  void forget_theme() const;
  // Whether memo_ was resolved under the themes and variation in effect now.
  bool theme_stamps_current() const;
  bool has_theme_color_override(const std::string& name) const { return color_overrides_.count(name) != 0; }
  bool has_theme_stylebox_override(const std::string& name) const { return style_overrides_.count(name) != 0; }
  bool has_theme_font_size_override(const std::string& name) const { return font_size_overrides_.count(name) != 0; }
  bool has_theme_font_override(const std::string& name) const { return font_overrides_.count(name) != 0; }

  Color get_theme_color(std::string_view name, std::string_view type = {}) const;
  int get_theme_constant(std::string_view name, std::string_view type = {}) const;
  int get_theme_font_size(std::string_view name, std::string_view type = {}) const;
  std::shared_ptr<Font> get_theme_font(std::string_view name, std::string_view type = {}) const;
  std::shared_ptr<StyleBox> get_theme_stylebox(std::string_view name, std::string_view type = {}) const;
  bool has_theme_color(std::string_view name, std::string_view type = {}) const;
  // The nearest theme of this control or its ancestors (null when none has one).
  const Theme* find_theme() const;

  // --- drawing ------------------------------------------------------------------------------
  // Paints the control in its own coordinates. Called every frame while it is visible.
  virtual void draw(Painter&) {}
  // Kept for controls that say their look changed; the canvas repaints every frame, so this
  // only counts the requests (handy for tests and for caches built on top).
  void queue_redraw() { ++redraw_requests_; }
  std::uint64_t redraw_requests() const { return redraw_requests_; }

  // Nearest ancestor that is a control (through plain nodes); null at the top.
  Control* parent_control() const;

 protected:
  void on_parent_changed() override;

 public:

  // --- for containers and the tree -----------------------------------------------------------
  // Places the control at a rectangle relative to its parent control (containers do this).
  void set_layout_rect(const Rect2& r);
  // Containers decide where their children go; plain controls follow anchors.
  virtual bool arranges_children() const { return false; }
  virtual void arrange_children() {}
  // Called when the layout gave the control a new size.
  virtual void on_resized() {}
  // Input that reached this control; return true to accept (it goes no further).
  virtual bool handle_gui_input(const InputEvent&) { return false; }
  // While a descendant holds the pointer, a drag may be taken over (a scroll area scrolling
  // under a finger that started on a button). Return true to take the pointer from here on.
  virtual bool takes_over_drag(const InputEvent&) { return false; }
  virtual void on_mouse_exit() {}
  virtual void on_focus_changed(bool) {}
  // True when the minimum size depends on the width (wrapped text): a new width needs
  // another layout pass.
  virtual bool minimum_height_depends_on_width() const { return false; }

 protected:
  // Feeds whatever get_minimum_size() reads besides what every control's inputs hold (the
  // resolved theme, custom_minimum_size, the width when the height depends on it, the
  // children, the style box passed to remember_minimum_style): plain fields of the class.
  // A class that reads other state of its own feeds it here or calls update_minimum_size()
  // when it changes.
  virtual void hash_minimum_size_inputs(FrameHash&) const {}
  // The style box the minimum size was measured with; its margins count as an input.
  void remember_minimum_style(const std::shared_ptr<StyleBox>& style) const { minimum_style_ = style; }

 public:

  void attach_ui_state(const std::shared_ptr<UiState>& state);
  const std::weak_ptr<UiState>& ui_state() const { return ui_state_; }
  bool wants_focus_pending() const { return pending_focus_; }
  void clear_pending_focus() { pending_focus_ = false; }
  // Anchored placement against a parent of the given size (used by the layout).
  void place_by_anchors(glm::vec2 parent_size);
  void set_global_position_internal(glm::vec2 p) { global_position_ = p; }
  glm::vec2 parent_size_at_layout() const { return parent_size_; }
  // The identity token weak references use to notice that this control is gone.
  std::weak_ptr<void> life_token() const { return life_; }
  // The resolved filter for this control's textures.
  CanvasFilter resolved_filter() const;

 private:
  template <class T, class Table, class Overrides>
  const T* lookup(const Overrides& overrides, std::string_view name, std::string_view type,
                  const Table Theme::*table) const;
  void apply_size(glm::vec2 s);
  using ThemeValue = std::variant<Color, int, std::shared_ptr<Font>, std::shared_ptr<StyleBox>, bool>;
  struct Memo {
    char kind;
    std::string name;
    std::string type;
    ThemeValue value;
  };
  template <class T, class Compute>
  T memoized(char kind, std::string_view name, std::string_view type, Compute&& compute) const;
  template <class Map, class V>
  void set_override(Map& overrides, const std::string& name, V&& value) {
    auto it = overrides.find(name);
    if (it != overrides.end() && it->second == value) return;
    overrides.insert_or_assign(name, std::forward<V>(value));
    forget_theme();
  }
  template <class Map>
  void remove_override(Map& overrides, const std::string& name) {
    if (overrides.erase(name) != 0) forget_theme();
  }
  std::uint64_t minimum_size_inputs() const;
  // The remembered minimum size, what it was measured from, and whether it still holds.
  mutable glm::vec2 minimum_value_{0.0f};
  mutable std::uint64_t minimum_inputs_ = 0;
  mutable bool minimum_valid_ = false;
  mutable bool minimum_measured_ = false;
  mutable std::shared_ptr<StyleBox> minimum_style_;
  // Raised whenever the remembered theme items are dropped: what they gave may differ now.
  mutable std::uint64_t theme_generation_ = 0;
  mutable std::vector<Memo> memo_;
  mutable bool memo_on_ = false;
  // What the remembered items were resolved under: each theme up the tree (held weakly, so
  // that a new theme at the same address is never taken for the old one), with its revision
  // and defaults, and the variation.
  struct ThemeStamp {
    const Theme* address = nullptr;  // compared first: cheaper than locking the weak pointer
    std::weak_ptr<const Theme> theme;
    std::uint64_t revision = 0;
    const Font* default_font = nullptr;
    int default_font_size = 0;
  };
  std::vector<ThemeStamp> memo_stamps_;
  std::string memo_variation_;
  bool memo_stamped_ = false;
  mutable bool parent_cache_valid_ = false;
  mutable Control* parent_cache_ = nullptr;

  std::array<float, 4> anchors_{0, 0, 0, 0};
  std::array<float, 4> offsets_{0, 0, 0, 0};
  glm::vec2 position_{0.0f};
  glm::vec2 size_{0.0f};
  glm::vec2 global_position_{0.0f};
  glm::vec2 parent_size_{0.0f};
  bool visible_ = true;
  bool pending_focus_ = false;
  std::uint64_t redraw_requests_ = 0;
  std::weak_ptr<UiState> ui_state_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);

  std::map<std::string, Color, std::less<>> color_overrides_;
  std::map<std::string, int, std::less<>> constant_overrides_;
  std::map<std::string, int, std::less<>> font_size_overrides_;
  std::map<std::string, std::shared_ptr<Font>, std::less<>> font_overrides_;
  std::map<std::string, std::shared_ptr<StyleBox>, std::less<>> style_overrides_;
};

// A weak pointer to a control that turns null when the control is destroyed.
class ControlRef {
 public:
  ControlRef() = default;
  explicit ControlRef(Control* c) : ptr_(c), token_(c ? c->life_token() : std::weak_ptr<void>()) {}
  Control* get() const { return token_.expired() ? nullptr : ptr_; }
  bool operator==(const Control* c) const { return get() == c; }

 private:
  Control* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

// What the interface tree shares with its controls: focus, hover, pointer capture.
struct UiState {
  ControlRef focus;
  ControlRef hovered;
  ControlRef captured;
};

// The node as a control (null when it is none), without a dynamic_cast.
inline Control* as_control(Node* n);
inline const Control* as_control(const Node* n);

// Calls fn for each child control, looking through plain nodes (not into canvas layers).
void for_each_child_control(const Node& node, const std::function<void(Control&)>& fn);

inline Control* as_control(Node* n) {
  return n && n->family() == kControlFamily ? static_cast<Control*>(n) : nullptr;
}
inline const Control* as_control(const Node* n) {
  return n && n->family() == kControlFamily ? static_cast<const Control*>(n) : nullptr;
}

}  // namespace yt
