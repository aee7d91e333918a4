/*
 * Small overlay widgets that keep a little state and show it by drawing or through a child label.
 * Setters store the state, process advances the timers, and draw only turns the current values
 * into shapes. Every constructor sets the mouse filter to ignore, so that the overlays do not take
 * input meant for what lies beneath them.
 */
#include "game/hud/widgets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/painter.h"
#include "engine/ui/style_box.h"

namespace yt::game {
namespace {
const Color kPaper = Color::hex("a9b09d");
const Color kNarration = Color::hex("9fa995");
const Color kEdge = Color::hex("748273");

float sign_of(float v) { return v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f); }
}  // namespace

// The empty style box supplies only the padding around the content; the visible body comes from
// draw.
ComicBubble::ComicBubble(std::string name) : PanelContainer(std::move(name)) {
  mouse_filter = MouseFilter::ignore;
  auto style = std::make_shared<StyleBoxEmpty>();
  style->set_content_margin(side_left, 18);
  style->set_content_margin(side_right, 18);
  style->set_content_margin(side_top, 8);
  style->set_content_margin(side_bottom, 8);
  add_theme_stylebox_override("panel", style);
}

// The target is stored relative to the bubble's position at this moment, so a bubble that moves
// afterwards needs another call to keep its tail on target.
void ComicBubble::point_to(glm::vec2 target, bool enabled, bool narration_style) {
  pointer = target - global_position();
  pointer_visible = enabled;
  narration = narration_style;
  queue_redraw();
}

void ComicBubble::draw(Painter& p) {
  const glm::vec2 sz = size();
  if (sz.x <= 0 || sz.y <= 0) return;
  const Color fill = narration ? kNarration : kPaper;
  const glm::vec2 centre = sz * 0.5f;
  if (pointer_visible) {
    const glm::vec2 d = pointer - centre;
    // Offsets are compared relative to the bubble's size, so the tail leaves through the edge it
    // is proportionally nearer to. In a 200 by 100 bubble, a target 80 right and 60 below the
    // centre gives 0.4 against 0.6, so the tail uses the bottom edge.
    const bool side = std::fabs(d.x) / std::max(1.0f, sz.x) > std::fabs(d.y) / std::max(1.0f, sz.y);
    // Stays defined when a small bubble makes lo greater than hi, which std::clamp does not allow.
    // At height 40 the range is 30 to 10, and a pointer at 20 gives 30.
    auto clamp_low_first = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    glm::vec2 base, a, b;
    if (side) {
      base.x = d.x < 0 ? 6.0f : sz.x - 6.0f;
      base.y = clamp_low_first(pointer.y, 30.0f, sz.y - 30.0f);
      a = base + glm::vec2(0, -10);
      b = base + glm::vec2(0, 10);
    } else {
      base.y = d.y < 0 ? 6.0f : sz.y - 6.0f;
      base.x = clamp_low_first(pointer.x, 34.0f, sz.x - 34.0f);
      a = base + glm::vec2(-12, 0);
      b = base + glm::vec2(12, 0);
    }
    const glm::vec2 tri[3] = {a, pointer, b};
    // The tail is painted before the body, so the body covers its root where the two overlap.
    p.polygon(tri, fill);
    const glm::vec2 edge[3] = {a, pointer, b};
    p.polyline(edge, kEdge, 1.5f, true);
  }
  std::vector<glm::vec2> outline;
  outline.reserve(97);
  for (int i = 0; i <= 96; ++i) {
    // The modulo makes point 96 identical to point 0, so the outline closes without a rounding
    // gap.
    const float a = 2.0f * 3.14159265f * static_cast<float>(i % 96) / 96.0f;
    const float c = std::cos(a), s = std::sin(a);
    // Speech gets ten shallow waves, with the radius swinging between 0.946 and 1; narration stays
    // smooth.
    const float scallop = narration ? 1.0f : 1.0f - 0.027f * (1.0f + std::cos(10.0f * a));
    // An exponent below 1 pushes the ellipse towards a rounded rectangle: at 45 degrees the factor
    // is about 0.88 instead of 0.71. The power is taken of the absolute value, since a negative
    // base would give NaN, and the sign is put back afterwards.
    outline.push_back(centre + 0.5f * glm::vec2(sign_of(c) * std::pow(std::fabs(c), 0.38f) * sz.x,
                                                sign_of(s) * std::pow(std::fabs(s), 0.38f) * sz.y) *
                                   scallop);
  }
  // The fill leaves out the repeated closing point.
  std::vector<glm::vec2> fan(outline.begin(), outline.end() - 1);
  p.polygon(fan, fill);
  p.polyline(outline, kEdge, 1.5f, true);
}

Eyelids::Eyelids(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::ignore; }

void Eyelids::set_closure(float c) {
  closure_ = std::clamp(c, 0.0f, 1.0f);
  queue_redraw();
}

void Eyelids::draw(Painter& p) {
  const float c = closure();
  // Without this exit, the extra pixel added below would show as thin lines on fully open eyes.
  if (c <= 0.001f) return;
  const glm::vec2 sz = size();
  // The extra pixel makes the lids overlap when closed: at height 200 each is 101 high, leaving no
  // seam.
  const float h = sz.y * 0.5f * c + 1.0f;
  p.rect(Rect2(0, 0, sz.x, h), Color(0, 0, 0, 1));
  p.rect(Rect2(0, sz.y - h, sz.x, h), Color(0, 0, 0, 1));
}

EyeView::EyeView(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::ignore; }

bool EyeView::contains_world_point(glm::vec2 point, glm::vec2 size) const {
  if (size.x <= 0 || size.y <= 0) return false;
  if (!tint) return point.x >= 0 && point.y >= 0 && point.x <= size.x && point.y <= size.y;
  // In memories the view is an ellipse that fills the screen's width and height.
  const glm::vec2 q = (point - size * 0.5f) / (size * 0.5f);
  // The limit of 1.08 lets points pass up to about 4 percent beyond the ellipse's edge. A screen
  // corner gives 1 + 1 = 2 and is outside.
  return q.x * q.x + q.y * q.y <= 1.08f;
}

void EyeView::draw(Painter& p) {
  if (!tint) return;
  const glm::vec2 sz = size();
  // A warm, faded wash over the past.
  p.rect(Rect2(0, 0, sz.x, sz.y), Color(0.45f, 0.32f, 0.18f, 0.10f));
}

ClickFeedback::ClickFeedback(std::string name) : Control(std::move(name)) {
  mouse_filter = MouseFilter::ignore;
  tip_ = add<Label>("Tip");
  tip_->mouse_filter = MouseFilter::ignore;
  tip_->add_theme_font_size_override("font_size", 24);
  tip_->add_theme_color_override("font_color", Color::hex("ede4ce"));
  tip_->add_theme_color_override("font_shadow_color", Color(0, 0, 0, 0.8f));
  tip_->hide();
}

void ClickFeedback::pulse(glm::vec2 at) {
  if (locked_) return;
  pulse_at_ = at;
  pulse_time_ = 0.0;
}

void ClickFeedback::hint(const std::string& text, glm::vec2 at) {
  if (locked_) return;
  // A suppressed repeat neither restarts this interval nor prolongs the tip; a different text
  // replaces the tip at once.
  if (text == last_text_ && since_last_ < 0.55) return;  // no repeat of the same hint at once
  last_text_ = text;
  since_last_ = 0.0;
  tip_->set_text(text);
  tip_->set_position(at + glm::vec2(18.0f, -14.0f));
  tip_->show();
  tip_time_ = 1.6;
}

void ClickFeedback::lock() {
  locked_ = true;
  clear();
}
void ClickFeedback::unlock() { locked_ = false; }

// The large pulse time puts the ring past its 0.35 second life. The last hint's text and age are
// kept, so an immediate repeat is still suppressed.
void ClickFeedback::clear() {
  tip_->hide();
  tip_time_ = 0.0;
  pulse_time_ = 1e9;
}

void ClickFeedback::process(double dt) {
  since_last_ += dt;
  pulse_time_ += dt;
  if (tip_time_ > 0.0) {
    tip_time_ -= dt;
    if (tip_time_ <= 0.0) tip_->hide();
  }
  queue_redraw();
}

void ClickFeedback::draw(Painter& p) {
  if (pulse_time_ > 0.35) return;
  // k runs from 0 to 1 over the pulse: the radius grows from 8 to 26 while the opacity falls from
  // 0.8 to 0. Halfway they are 17 and 0.4.
  const float k = static_cast<float>(pulse_time_ / 0.35);
  const float r = 8.0f + 18.0f * k;
  std::vector<glm::vec2> ring;
  for (int i = 0; i <= 24; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 24.0f;
    ring.push_back(pulse_at_ - global_position() + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  p.polyline(ring, Color(0.93f, 0.89f, 0.81f, 0.8f * (1.0f - k)), 2.0f);
}

InnerMonologue::InnerMonologue(std::string name) : Control(std::move(name)) {
  mouse_filter = MouseFilter::ignore;
  label_ = add<Label>("Caption");
  label_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  label_->mouse_filter = MouseFilter::ignore;
  label_->horizontal_alignment = HAlign::center;
  label_->vertical_alignment = VAlign::center;
  label_->autowrap_mode = Autowrap::word_smart;
  label_->add_theme_font_size_override("font_size", 24);
  label_->add_theme_color_override("font_color", Color::hex("ede4ce"));
  label_->add_theme_color_override("font_shadow_color", Color(0, 0, 0, 0.85f));
  hide();
}

void InnerMonologue::show_line(const std::string& text, bool typed, bool formal) {
  label_->set_text(text);
  typed_ = typed;
  formal_ = formal;
  typed_chars_ = 0.0;
  label_->visible_characters = typed ? 0 : -1;
  set_visible(!text.empty());
}

// For a caller that drives the reveal itself: clearing typed_ keeps process from overwriting the
// given count. A count of 0 hides the caption, and -1 shows the whole text.
void InnerMonologue::set_visible_text(const std::string& text, long visible_characters) {
  if (label_->text() != text) label_->set_text(text);
  typed_ = false;
  formal_ = true;
  label_->visible_characters = visible_characters;
  set_visible(!text.empty() && visible_characters != 0);
}

void InnerMonologue::clear() {
  label_->set_text("");
  typed_ = false;
  formal_ = false;
  hide();
}

bool InnerMonologue::typing() const {
  return typed_ && label_->visible_characters >= 0 && label_->visible_characters < label_->total_character_count();
}

void InnerMonologue::reveal_all() {
  label_->visible_characters = -1;
  typed_ = false;
}

// The fractional count is kept between frames, since a single frame may add less than one
// character. At 60 frames per second each adds 0.3, so the first character appears on the fourth.
// On completion the count becomes -1, which also makes typing() false.
void InnerMonologue::process(double dt) {
  if (!typing()) return;
  typed_chars_ += dt * 18.0;  // characters per second
  label_->visible_characters = static_cast<long>(typed_chars_);
  if (label_->visible_characters >= label_->total_character_count()) label_->visible_characters = -1;
}

}  // namespace yt::game
