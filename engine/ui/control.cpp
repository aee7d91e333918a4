/*
 * Works out where a control sits, how small it may get, whether it is shown or focused, and which
 * theme items it uses. Anchored placement turns anchors and offsets into a rectangle and raises it
 * to the combined minimum size; containers bypass the anchors through set_layout_rect. Two
 * memories save work from frame to frame: the minimum size, checked against a hash of its inputs,
 * and the resolved theme items, checked against stamps of the themes above. Both start with the
 * first begin_theme_frame, and dropping theme items also drops the measured size. Focus lives in a
 * UiState shared by the controls and held weakly.
 */
#include "engine/ui/control.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas_layer.h"
#include "engine/ui/font.h"

namespace yt {

namespace {
constexpr const char* kControlTypes[] = {"Control"};
}

Control::Control(std::string name) : Node(std::move(name)) { set_family(kControlFamily); }

Control::~Control() = default;

std::span<const char* const> Control::theme_class_types() const { return kControlTypes; }

// Climbs through plain nodes but ends with null at a canvas layer, so layout, theme and filter
// searches do not cross layers. The kept answer stays good until on_parent_changed clears it; a
// null answer is kept as well.
Control* Control::parent_control() const {
  if (parent_cache_valid_) return parent_cache_;
  Control* found = nullptr;
  bool direct = true;  // only a direct answer can be kept: plain nodes between may move
  for (Node* p = parent(); p; p = p->parent()) {
    if (auto* c = as_control(p)) {
      found = c;
      break;
    }
    if (as_canvas_layer(p)) break;
    direct = false;
  }
  if (direct) {
    parent_cache_ = found;
    parent_cache_valid_ = true;
  }
  return found;
}

// The downward counterpart of parent_control: it stops at the first control on each branch, so
// controls nested inside that one are not reported.
void for_each_child_control(const Node& node, const std::function<void(Control&)>& fn) {
  for (const auto& child : node.children()) {
    if (auto* c = as_control(child.get())) {
      fn(*c);
    } else if (!as_canvas_layer(child.get())) {
      for_each_child_control(*child, fn);
    }
  }
}

// --- placement -------------------------------------------------------------------------------

std::uint64_t Control::minimum_size_inputs() const {
  // The children's own sizes are not hashed; a child whose minimum changes clears minimum_valid_
  // up the tree instead. The hash catches children added, removed or reordered, and fields that
  // were written without a setter.
  FrameHash h;
  h.add(theme_generation_);
  h.add(custom_minimum_size);
  // Width is fed only where it matters, otherwise every resize would force a new measurement.
  if (minimum_height_depends_on_width()) h.add(size_.x);
  if (minimum_style_) h.add(minimum_style_->minimum_size());
  // Which children there are, in order (shown or hidden, each tells its parent itself).
  h.add(static_cast<std::uint64_t>(children().size()));
  for (const auto& child : children()) h.add(static_cast<const void*>(child.get()));
  hash_minimum_size_inputs(h);
  return h.value();
}

glm::vec2 Control::get_combined_minimum_size() const {
  auto combined = [this] {
    const glm::vec2 own = get_minimum_size();
    return glm::vec2(std::max(own.x, custom_minimum_size.x), std::max(own.y, custom_minimum_size.y));
  };
  // Before its first layout a control looks its theme items up afresh each time: nothing to
  // hold a remembered size against.
  if (!memo_on_) return combined();
  // Both tests are needed: the flag carries news from children, the hash finds changes in the
  // control itself.
  if (minimum_valid_ && minimum_size_inputs() == minimum_inputs_) return minimum_value_;
  const glm::vec2 value = combined();
  const bool changed = !minimum_measured_ || value != minimum_value_;
  minimum_value_ = value;
  minimum_inputs_ = minimum_size_inputs();  // after measuring: it may have remembered a new style
  minimum_measured_ = true;
  minimum_valid_ = true;
  // Ancestors are only marked, and measure again when next asked. A parent that is measuring right
  // now sets its own flag to true after this, so the mark does not stick to it, while those
  // further up stay marked. An unchanged value stops here and spares them the work.
  if (changed) {
    for (const Control* c = parent_control(); c; c = c->parent_control()) c->minimum_valid_ = false;
  }
  return value;
}

void Control::update_minimum_size() const {
  for (const Control* c = this; c; c = c->parent_control()) c->minimum_valid_ = false;
}

// Before the first begin_theme_frame nothing is remembered, so this marks the control and its
// ancestors each time.
void Control::check_minimum_size() const {
  if (minimum_valid_ && memo_on_ && minimum_size_inputs() == minimum_inputs_) return;
  update_minimum_size();
}

void Control::on_parent_changed() {
  // The cached parent must go first, since update_minimum_size climbs through parent_control and
  // would otherwise mark the old ancestors. Clearing minimum_measured_ makes the next remembered
  // measurement count as changed even at an equal value, so the new ancestors hear of it.
  parent_cache_valid_ = false;
  memo_.clear();
  ++theme_generation_;
  minimum_valid_ = false;
  minimum_measured_ = false;
  update_minimum_size();
}

void Control::forget_theme() const {
  memo_.clear();
  // The generation is part of the minimum size hash, so a size measured with the old items cannot
  // match again.
  ++theme_generation_;
  update_minimum_size();
}

// The new size is stored before the callbacks, so on_resized and listeners read the current one.
// An equal size notifies nobody.
void Control::apply_size(glm::vec2 s) {
  if (s != size_) {
    size_ = s;
    on_resized();
    resized.emit();
  }
}

// In a parent 800 wide, anchors of 0.5 with offsets -50 and 50 give 350 to 450. If the minimum is
// 120, growing to the end gives 350 to 470, to the beginning 330 to 450, and both ways 340 to 460.
// The parent size is kept because set_position and set_size solve offsets against it later.
void Control::place_by_anchors(glm::vec2 parent_size) {
  parent_size_ = parent_size;
  float l = anchors_[side_left] * parent_size.x + offsets_[side_left];
  float r = anchors_[side_right] * parent_size.x + offsets_[side_right];
  float t = anchors_[side_top] * parent_size.y + offsets_[side_top];
  float b = anchors_[side_bottom] * parent_size.y + offsets_[side_bottom];
  const glm::vec2 min = get_combined_minimum_size();
  auto grow = [](float& lo, float& hi, float need, GrowDirection dir) {
    if (hi - lo >= need) return;
    switch (dir) {
      case GrowDirection::end: hi = lo + need; break;
      case GrowDirection::begin: lo = hi - need; break;
      case GrowDirection::both: {
        const float c = (lo + hi) * 0.5f;
        lo = c - need * 0.5f;
        hi = lo + need;
        break;
      }
    }
  };
  grow(l, r, min.x, grow_horizontal);
  grow(t, b, min.y, grow_vertical);
  position_ = {l, t};
  apply_size({r - l, b - t});
}

// Neither enforces the minimum size nor touches anchors and offsets; the caller must pass a
// rectangle that is large enough.
void Control::set_layout_rect(const Rect2& r) {
  position_ = r.position;
  apply_size(r.size);
}

// Solves the placement formula for the offsets, so the next layout with the same parent size gives
// the same place. With a parent 400 wide, a right anchor of 1, p.x at 300 and a width of 80, the
// right offset becomes -20. The global position moves by the same step, which must be taken before
// position_ is overwritten.
void Control::set_position(glm::vec2 p) {
  const glm::vec2 ps = parent_size_;
  offsets_[side_left] = p.x - anchors_[side_left] * ps.x;
  offsets_[side_top] = p.y - anchors_[side_top] * ps.y;
  offsets_[side_right] = p.x + size_.x - anchors_[side_right] * ps.x;
  offsets_[side_bottom] = p.y + size_.y - anchors_[side_bottom] * ps.y;
  global_position_ += p - position_;
  position_ = p;
}

// Clamps to the minimum first, so the stored offsets agree with the size applied. Left and top
// offsets stay, so the control grows or shrinks from its top-left corner.
void Control::set_size(glm::vec2 s) {
  const glm::vec2 min = get_combined_minimum_size();
  s = {std::max(s.x, min.x), std::max(s.y, min.y)};
  const glm::vec2 ps = parent_size_;
  offsets_[side_right] = position_.x + s.x - anchors_[side_right] * ps.x;
  offsets_[side_bottom] = position_.y + s.y - anchors_[side_bottom] * ps.y;
  apply_size(s);
}

// Works from the difference between global positions, so the parent's place need not be known.
void Control::set_global_position(glm::vec2 p) { set_position(position_ + (p - global_position_)); }

// Arguments run left, top, right, bottom. Equal anchors on an axis keep the size fixed by the
// offsets; 0 and 1 make it follow the parent. Offsets are left as they were, so they now count
// from the new anchors.
void Control::set_anchors_preset(LayoutPreset preset) {
  switch (preset) {
    case LayoutPreset::top_left: set_anchors(0, 0, 0, 0); break;
    case LayoutPreset::top_right: set_anchors(1, 0, 1, 0); break;
    case LayoutPreset::bottom_left: set_anchors(0, 1, 0, 1); break;
    case LayoutPreset::bottom_right: set_anchors(1, 1, 1, 1); break;
    case LayoutPreset::center_left: set_anchors(0, 0.5f, 0, 0.5f); break;
    case LayoutPreset::center_top: set_anchors(0.5f, 0, 0.5f, 0); break;
    case LayoutPreset::center_right: set_anchors(1, 0.5f, 1, 0.5f); break;
    case LayoutPreset::center_bottom: set_anchors(0.5f, 1, 0.5f, 1); break;
    case LayoutPreset::center: set_anchors(0.5f, 0.5f, 0.5f, 0.5f); break;
    case LayoutPreset::left_wide: set_anchors(0, 0, 0, 1); break;
    case LayoutPreset::top_wide: set_anchors(0, 0, 1, 0); break;
    case LayoutPreset::right_wide: set_anchors(1, 0, 1, 1); break;
    case LayoutPreset::bottom_wide: set_anchors(0, 1, 1, 1); break;
    case LayoutPreset::vcenter_wide: set_anchors(0.5f, 0, 0.5f, 1); break;
    case LayoutPreset::hcenter_wide: set_anchors(0, 0.5f, 1, 0.5f); break;
    case LayoutPreset::full_rect: set_anchors(0, 0, 1, 1); break;
  }
}

void Control::set_offsets_preset(LayoutPreset preset, float margin) {
  const glm::vec2 min = get_combined_minimum_size();
  const glm::vec2 s = {std::max(size_.x, min.x), std::max(size_.y, min.y)};
  // The preset is applied to a temporary control, so this one's own anchors stay as they are.
  Control probe_anchors;  // reuse the preset table
  probe_anchors.set_anchors_preset(preset);
  // With a margin of 8 and a length of 100, anchors at the start give 8 to 108, at the far end
  // -108 to -8, and stretched 8 and -8. Anchors in the middle give -50 to 50 and ignore the
  // margin.
  auto axis = [&](float a0, float a1, float length, float* lo, float* hi) {
    if (a0 != a1) {  // stretched: inset by the margin
      *lo = margin;
      *hi = -margin;
    } else if (a0 <= 0.0f) {
      *lo = margin;
      *hi = margin + length;
    } else if (a0 >= 1.0f) {
      *lo = -margin - length;
      *hi = -margin;
    } else {
      *lo = -std::floor(length * 0.5f);
      *hi = *lo + length;
    }
  };
  float l, t, r, b;
  axis(probe_anchors.anchor(side_left), probe_anchors.anchor(side_right), s.x, &l, &r);
  axis(probe_anchors.anchor(side_top), probe_anchors.anchor(side_bottom), s.y, &t, &b);
  set_offsets(l, t, r, b);
}

// --- visibility, focus ----------------------------------------------------------------------

void Control::set_visible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  // The parent's input hash holds its children's identities but not their visibility, so it has to
  // be told here.
  if (const Control* p = parent_control()) p->update_minimum_size();
  if (!v && has_focus()) release_focus();
  visibility_changed.emit();
}

// Walks the raw node chain because parent_control stops at a canvas layer, and a hidden layer or a
// control above it hides this one too.
bool Control::is_visible_in_tree() const {
  if (!visible_) return false;
  for (Node* p = parent(); p; p = p->parent()) {
    if (auto* c = as_control(p)) {
      if (!c->visible()) return false;
    } else if (auto* layer = as_canvas_layer(p)) {
      if (!layer->visible) return false;
    }
  }
  return true;
}

void Control::attach_ui_state(const std::shared_ptr<UiState>& state) {
  ui_state_ = state;
  // Carries out a grab_focus made before the control had a state. Attaching a null state leaves
  // the request waiting.
  if (pending_focus_ && state) {
    pending_focus_ = false;
    grab_focus();
  }
}

void Control::grab_focus() {
  auto state = ui_state_.lock();
  if (!state) {
    pending_focus_ = true;
    return;
  }
  Control* old = state->focus.get();
  if (old == this) return;
  // The shared focus changes before any callback runs, so has_focus is already false for the old
  // holder and true for this control when they are notified. The old holder hears first.
  state->focus = ControlRef(this);
  if (old) {
    old->on_focus_changed(false);
    old->focus_exited.emit();
  }
  on_focus_changed(true);
  focus_entered.emit();
}

void Control::release_focus() {
  // A waiting request is cancelled even when the control holds no focus. The test below keeps a
  // control from clearing focus that belongs to another.
  pending_focus_ = false;
  auto state = ui_state_.lock();
  if (!state || state->focus.get() != this) return;
  state->focus = ControlRef();
  on_focus_changed(false);
  focus_exited.emit();
}

bool Control::has_focus() const {
  auto state = ui_state_.lock();
  return state && state->focus.get() == this;
}

bool Control::is_hovered() const {
  auto state = ui_state_.lock();
  return state && state->hovered.get() == this;
}

bool Control::has_point(glm::vec2 local) const { return Rect2({0, 0}, size_).has_point(local); }

// The nearest setting other than inherit wins, starting with the control itself; linear applies if
// none is found.
CanvasFilter Control::resolved_filter() const {
  for (const Control* c = this; c; c = c->parent_control()) {
    if (c->texture_filter == TextureFilterMode::nearest) return CanvasFilter::nearest;
    if (c->texture_filter == TextureFilterMode::linear) return CanvasFilter::linear;
  }
  return CanvasFilter::linear;
}

// --- theme ---------------------------------------------------------------------------------------

const Theme* Control::find_theme() const {
  for (const Control* c = this; c; c = c->parent_control()) {
    if (c->theme) return c->theme.get();
  }
  return nullptr;
}

namespace {

// The type names a control looks under, most specific first.
struct TypeList {
  std::array<std::string_view, 12> items;
  size_t count = 0;
  void push(std::string_view t) {
    // Duplicates and names beyond the twelfth are dropped silently; the first occurrence keeps its
    // place in the order.
    if (t.empty() || count == items.size()) return;
    for (size_t i = 0; i < count; ++i)
      if (items[i] == t) return;
    items[count++] = t;
  }
};

}  // namespace

template <class T, class Table, class Overrides>
const T* Control::lookup(const Overrides& overrides, std::string_view name, std::string_view type,
                         const Table Theme::*table) const {
  // An explicit type asks about that type alone, so this control's own overrides and its variation
  // are passed over.
  if (type.empty()) {
    auto it = overrides.find(name);
    if (it != overrides.end()) return &it->second;
  }
  TypeList types;
  if (!type.empty()) {
    types.push(type);
  } else {
    // A variation, then what it is based on (any theme of the chain may declare it), then
    // the class's own types.
    std::string_view v = theme_type_variation;
    while (!v.empty() && types.count < 8) {
      types.push(v);
      std::string_view base;
      for (const Control* c = this; c && base.empty(); c = c->parent_control()) {
        if (c->theme) base = c->theme->variation_base(v);
      }
      if (base.empty()) base = Theme::fallback().variation_base(v);
      v = base;
    }
    for (const char* t : theme_class_types()) types.push(t);
  }
  // Themes form the outer loop, so nearness beats specificity: a near theme's entry for "Control"
  // wins over a farther theme's entry for "Button". The fallback theme comes last. The result
  // points into the table, and the getters copy it straight away.
  for (const Control* c = this; c; c = c->parent_control()) {
    if (!c->theme) continue;
    const Table& tab = (*c->theme).*table;
    for (size_t i = 0; i < types.count; ++i) {
      if (const T* v = tab.find(types.items[i], name)) return v;
    }
  }
  const Table& tab = Theme::fallback().*table;
  for (size_t i = 0; i < types.count; ++i) {
    if (const T* v = tab.find(types.items[i], name)) return v;
  }
  return nullptr;
}

bool Control::theme_stamps_current() const {
  if (!memo_stamped_ || memo_variation_ != theme_type_variation) return false;
  size_t k = 0;
  for (const Control* c = this; c; c = c->parent_control()) {
    if (!c->theme) continue;
    // More themes than stamps means one was added above.
    if (k >= memo_stamps_.size()) return false;
    const ThemeStamp& s = memo_stamps_[k++];
    // The same address and a stamped theme still alive: the same theme (two live themes never
    // share an address).
    if (s.address != c->theme.get() || s.theme.expired() || s.revision != c->theme->revision() ||
        s.default_font != c->theme->default_font.get() || s.default_font_size != c->theme->default_font_size)
      return false;
  }
  // Fewer themes than stamps means one was removed, even though those visited all matched.
  return k == memo_stamps_.size();
}

void Control::begin_theme_frame() {
  memo_on_ = true;
  // Returning here keeps the remembered items and the generation, so measured sizes survive the
  // frame too.
  if (theme_stamps_current()) return;
  forget_theme();
  memo_stamps_.clear();
  // Stamps are stored from the control upwards, skipping controls without a theme, in the order
  // theme_stamps_current compares them.
  for (const Control* c = this; c; c = c->parent_control()) {
    if (!c->theme) continue;
    memo_stamps_.push_back(
        {c->theme.get(), c->theme, c->theme->revision(), c->theme->default_font.get(), c->theme->default_font_size});
  }
  memo_variation_ = theme_type_variation;
  memo_stamped_ = true;
}

template <class T, class Compute>
T Control::memoized(char kind, std::string_view name, std::string_view type, Compute&& compute) const {
  if (!memo_on_) return compute();
  // kind keeps equal names of different items apart, so std::get always meets the stored
  // alternative; font sizes and constants are both int but differ in kind. Defaults for missing
  // items are remembered as well.
  for (const Memo& m : memo_) {
    if (m.kind == kind && m.name == name && m.type == type) return std::get<T>(m.value);
  }
  T v = compute();
  memo_.push_back({kind, std::string(name), std::string(type), v});
  return v;
}

Color Control::get_theme_color(std::string_view name, std::string_view type) const {
  return memoized<Color>('c', name, type, [&] {
    const Color* c = lookup<Color>(color_overrides_, name, type, &Theme::colors);
    return c ? *c : Color(1, 1, 1, 1);
  });
}

// Needed because get_theme_color answers white for a missing item, which looks the same as a theme
// that sets white.
bool Control::has_theme_color(std::string_view name, std::string_view type) const {
  return memoized<bool>('h', name, type,
                        [&] { return lookup<Color>(color_overrides_, name, type, &Theme::colors) != nullptr; });
}

int Control::get_theme_constant(std::string_view name, std::string_view type) const {
  return memoized<int>('k', name, type, [&] {
    const int* v = lookup<int>(constant_overrides_, name, type, &Theme::constants);
    return v ? *v : 0;
  });
}

int Control::get_theme_font_size(std::string_view name, std::string_view type) const {
  return memoized<int>('s', name, type, [&] {
    // Named sizes come first, including those of the fallback theme; only then does the nearest
    // default size apply. Zero or less counts as no default.
    if (const int* v = lookup<int>(font_size_overrides_, name, type, &Theme::font_sizes)) return *v;
    for (const Control* c = this; c; c = c->parent_control()) {
      if (c->theme && c->theme->default_font_size > 0) return c->theme->default_font_size;
    }
    return Theme::fallback().default_font_size;
  });
}

std::shared_ptr<Font> Control::get_theme_font(std::string_view name, std::string_view type) const {
  return memoized<std::shared_ptr<Font>>('f', name, type, [&]() -> std::shared_ptr<Font> {
    if (const auto* f = lookup<std::shared_ptr<Font>>(font_overrides_, name, type, &Theme::fonts)) {
      // A font entry holding null counts as missing and falls through to the default fonts.
      if (*f) return *f;
    }
    for (const Control* c = this; c; c = c->parent_control()) {
      if (c->theme && c->theme->default_font) return c->theme->default_font;
    }
    return Theme::fallback().default_font;
  });
}

std::shared_ptr<StyleBox> Control::get_theme_stylebox(std::string_view name, std::string_view type) const {
  return memoized<std::shared_ptr<StyleBox>>('b', name, type, [&]() -> std::shared_ptr<StyleBox> {
    // Here a null entry is an answer, unlike with fonts: an override set to null hides the theme's
    // box. Callers must be ready for null.
    const auto* s = lookup<std::shared_ptr<StyleBox>>(style_overrides_, name, type, &Theme::styles);
    return s ? *s : nullptr;
  });
}

}  // namespace yt
