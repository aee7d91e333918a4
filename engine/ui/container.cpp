/*
 * Measures and places child controls by rule, and draws the panel style boxes. Needs flow up: a
 * container's get_minimum_size combines the minimum sizes of its visible children, each asked
 * through get_combined_minimum_size. Room flows down: arrange_children divides the container's own
 * size(), so that size must be settled before the call. Boxes, margins and panels pass each
 * child's share through fit_child_in_rect, which applies the size flags; the centring container
 * sets the rectangle itself. Theme constants and style boxes are read again in both directions, so
 * the two must use the same items to agree.
 */
#include "engine/ui/container.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/ui/painter.h"

namespace yt {

namespace {
constexpr const char* kContainer[] = {"Container", "Control"};
constexpr const char* kVBox[] = {"VBoxContainer", "BoxContainer", "Container", "Control"};
constexpr const char* kHBox[] = {"HBoxContainer", "BoxContainer", "Container", "Control"};
constexpr const char* kMargin[] = {"MarginContainer", "Container", "Control"};
constexpr const char* kCenter[] = {"CenterContainer", "Container", "Control"};
constexpr const char* kPanelContainer[] = {"PanelContainer", "Container", "Control"};
constexpr const char* kPanel[] = {"Panel", "Control"};

// Takes the maximum on each axis separately, because these children share one area instead of
// standing side by side: 30x80 and 50x20 give 50x80. No visible children give zero.
glm::vec2 max_child_minimum(const Container& c) {
  glm::vec2 m(0.0f);
  for (Control* child : c.layout_children()) m = glm::max(m, child->get_combined_minimum_size());
  return m;
}
}  // namespace

// Control starts with a filter of stop; a bare container only arranges, so it uses pass.
Container::Container(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::pass; }

std::span<const char* const> Container::theme_class_types() const { return kContainer; }

// Only direct children count: a control under a plain node is left out, though
// for_each_child_control would reach it. The pointers are borrowed from the node's child list, so
// use them before that list changes.
std::vector<Control*> Container::layout_children() const {
  std::vector<Control*> out;
  for (const auto& child : children()) {
    auto* c = as_control(child.get());
    if (c && c->visible()) out.push_back(c);
  }
  return out;
}

// The child never gets less than its combined minimum, so it can stick out of a rectangle that is
// too small. The expand bit has no effect here; BoxContainer uses it earlier to size the
// rectangle.
void Container::fit_child_in_rect(Control& child, const Rect2& rect) {
  const glm::vec2 min = child.get_combined_minimum_size();
  auto axis = [](int flags, float start, float length, float need, float* pos, float* len) {
    if (flags & size_fill) {
      *pos = start;
      *len = std::max(length, need);
    } else {
      *len = need;
      // Centre is tested before end, so it wins if both bits are set. The floor keeps the offset
      // whole: 100 of room and a need of 31 give 34.
      if (flags & size_shrink_center) {
        *pos = start + std::floor((length - need) * 0.5f);
      } else if (flags & size_shrink_end) {
        *pos = start + length - need;
      } else {
        *pos = start;
      }
    }
  };
  float x, y, w, h;
  axis(child.size_flags_horizontal, rect.position.x, rect.size.x, min.x, &x, &w);
  axis(child.size_flags_vertical, rect.position.y, rect.size.y, min.y, &y, &h);
  child.set_layout_rect(Rect2(x, y, w, h));
}

// --- boxes ------------------------------------------------------------------------------------

BoxContainer::BoxContainer(std::string name, bool vertical) : Container(std::move(name)), vertical_(vertical) {}

std::span<const char* const> BoxContainer::theme_class_types() const {
  if (vertical_) return kVBox;
  return kHBox;
}

// Zero is a real setting that puts children edge to edge; only a negative value asks the theme.
int BoxContainer::resolved_separation() const {
  return separation >= 0 ? separation : get_theme_constant("separation");
}

// Sums along the box and takes the maximum across it: a vertical box with children 20 and 30 high
// and a separation of 4 needs 54. The empty check matters because size() - 1 is unsigned and would
// wrap round.
glm::vec2 BoxContainer::get_minimum_size() const {
  const auto kids = layout_children();
  float along = 0, across = 0;
  for (Control* c : kids) {
    const glm::vec2 m = c->get_combined_minimum_size();
    along += vertical_ ? m.y : m.x;
    across = std::max(across, vertical_ ? m.x : m.y);
  }
  if (!kids.empty()) along += static_cast<float>(resolved_separation()) * static_cast<float>(kids.size() - 1);
  return vertical_ ? glm::vec2(across, along) : glm::vec2(along, across);
}

void BoxContainer::arrange_children() {
  const auto kids = layout_children();
  if (kids.empty()) return;
  const float sep = static_cast<float>(resolved_separation());
  const float length = vertical_ ? size().y : size().x;
  const float across = vertical_ ? size().x : size().y;
  std::vector<float> mins(kids.size()), lens(kids.size());
  std::vector<bool> expand(kids.size());
  // fixed gathers what expanding children cannot use, the gaps and the other children's minimums;
  // min_total also includes the expanding children's minimums.
  float fixed = sep * static_cast<float>(kids.size() - 1);
  float min_total = fixed;
  for (size_t i = 0; i < kids.size(); ++i) {
    const glm::vec2 m = kids[i]->get_combined_minimum_size();
    mins[i] = vertical_ ? m.y : m.x;
    const int flags = vertical_ ? kids[i]->size_flags_vertical : kids[i]->size_flags_horizontal;
    // A ratio of zero or less makes the child an ordinary one, which keeps ratio sums positive
    // when they are divided by.
    expand[i] = (flags & size_expand) != 0 && kids[i]->size_flags_stretch_ratio > 0;
    lens[i] = mins[i];
    min_total += mins[i];
    if (!expand[i]) fixed += mins[i];
  }
  bool any_expand = std::any_of(expand.begin(), expand.end(), [](bool e) { return e; });
  float lead = 0;
  if (any_expand && length > min_total) {
    // Share the room among the expanding children by ratio; one whose minimum is larger
    // than its share keeps its minimum and leaves the rest to the others.
    float avail = length - fixed;
    std::vector<bool> open = expand;
    bool changed = true;
    // Lengths are handed out only in a pass that closes no child. With 300 to share at equal
    // ratios and minimums of 200 and 20, the first share is 150, so the first child closes at 200
    // and the second gets the remaining 100.
    while (changed) {
      changed = false;
      float ratio = 0;
      for (size_t i = 0; i < kids.size(); ++i)
        if (open[i]) ratio += kids[i]->size_flags_stretch_ratio;
      if (ratio <= 0) break;
      for (size_t i = 0; i < kids.size(); ++i) {
        if (!open[i]) continue;
        const float share = avail * kids[i]->size_flags_stretch_ratio / ratio;
        if (mins[i] > share) {
          open[i] = false;
          avail -= mins[i];
          lens[i] = mins[i];
          changed = true;
        }
      }
      if (!changed) {
        for (size_t i = 0; i < kids.size(); ++i)
          if (open[i]) lens[i] = avail * kids[i]->size_flags_stretch_ratio / ratio;
      }
    }
  } else if (length > min_total) {
    // Alignment matters only when no child expands, since expanding children would take this room.
    // A free 41 centred gives a lead of 20.
    const float free = length - min_total;
    if (alignment == BoxAlignment::center) lead = std::floor(free * 0.5f);
    if (alignment == BoxAlignment::end) lead = free;
  }
  // Whole-pixel edges: positions are rounded from the running sum so sizes never drift.
  float cursor = lead;
  // Three lengths of 33.33 without gaps get edges at 33, 67 and 100, so sizes 33, 34 and 33. Each
  // child is offered the full cross size, and its flags for that axis decide how much it takes.
  for (size_t i = 0; i < kids.size(); ++i) {
    const float start = std::round(cursor);
    const float end = std::round(cursor + lens[i]);
    cursor += lens[i] + sep;
    const Rect2 r = vertical_ ? Rect2(0, start, across, end - start) : Rect2(start, 0, end - start, across);
    fit_child_in_rect(*kids[i], r);
  }
}

// --- margins, centre, panel ---------------------------------------------------------------------

std::span<const char* const> MarginContainer::theme_class_types() const { return kMargin; }

// Margins are stored as theme overrides, so inner() and get_minimum_size() see them through the
// same get_theme_constant lookup as themed values.
void MarginContainer::set_margins(int left, int top, int right, int bottom) {
  add_theme_constant_override("margin_left", left);
  add_theme_constant_override("margin_top", top);
  add_theme_constant_override("margin_right", right);
  add_theme_constant_override("margin_bottom", bottom);
}

// A 200x100 container with margins of 10 at the sides and 5 above and below leaves 180x90 at (10,
// 5). Margins larger than the container give a negative size, which fit_child_in_rect raises to
// the child's minimum.
Rect2 MarginContainer::inner() const {
  const float l = static_cast<float>(get_theme_constant("margin_left"));
  const float t = static_cast<float>(get_theme_constant("margin_top"));
  const float r = static_cast<float>(get_theme_constant("margin_right"));
  const float b = static_cast<float>(get_theme_constant("margin_bottom"));
  return Rect2(l, t, size().x - l - r, size().y - t - b);
}

glm::vec2 MarginContainer::get_minimum_size() const {
  const float l = static_cast<float>(get_theme_constant("margin_left"));
  const float t = static_cast<float>(get_theme_constant("margin_top"));
  const float r = static_cast<float>(get_theme_constant("margin_right"));
  const float b = static_cast<float>(get_theme_constant("margin_bottom"));
  return max_child_minimum(*this) + glm::vec2(l + r, t + b);
}

void MarginContainer::arrange_children() {
  const Rect2 r = inner();
  for (Control* c : layout_children()) fit_child_in_rect(*c, r);
}

std::span<const char* const> CenterContainer::theme_class_types() const { return kCenter; }

glm::vec2 CenterContainer::get_minimum_size() const { return max_child_minimum(*this); }

// Sets the rectangle directly, so size flags are ignored and each child stays at its minimum. With
// use_top_left the child is centred on the container's origin: a 50x30 child goes to (-25, -15).
void CenterContainer::arrange_children() {
  for (Control* c : layout_children()) {
    const glm::vec2 m = c->get_combined_minimum_size();
    const glm::vec2 p = use_top_left ? glm::vec2(std::floor(-m.x * 0.5f), std::floor(-m.y * 0.5f))
                                     : glm::floor((size() - m) * 0.5f);
    c->set_layout_rect(Rect2(p, m));
  }
}

// Sets the filter back to stop after the Container constructor chose pass.
PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) { mouse_filter = MouseFilter::stop; }

std::span<const char* const> PanelContainer::theme_class_types() const { return kPanelContainer; }

// The style is remembered even when null, which drops an earlier box from the inputs. Without this
// step, a change to the box's own margins would not cause a new measurement.
glm::vec2 PanelContainer::get_minimum_size() const {
  glm::vec2 m = max_child_minimum(*this);
  auto s = get_theme_stylebox("panel");
  remember_minimum_style(s);
  if (s) m += s->minimum_size();
  return m;
}

void PanelContainer::arrange_children() {
  Rect2 r(0, 0, size().x, size().y);
  // Without a style box the children get the whole rectangle, matching the minimum size, which
  // then adds nothing.
  if (auto s = get_theme_stylebox("panel")) r = s->content_rect(r);
  for (Control* c : layout_children()) fit_child_in_rect(*c, r);
}

void PanelContainer::draw(Painter& p) {
  if (auto s = get_theme_stylebox("panel")) p.style_box(*s, Rect2(0, 0, size().x, size().y));
}

std::span<const char* const> Panel::theme_class_types() const { return kPanel; }

// Unlike PanelContainer, the style box here adds nothing to the minimum size and does not move
// children.
void Panel::draw(Painter& p) {
  if (auto s = get_theme_stylebox("panel")) p.style_box(*s, Rect2(0, 0, size().x, size().y));
}

}  // namespace yt
