/*
 * Draws eyelids as black columns growing from the top and bottom edges, with one closure value
 * from 0 to 1 setting their height. Blinks and direct calls both go through set_closure, so the
 * lock holds against either.
 */
#include "game/hud/eyelids.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/painter.h"

namespace yt::game {

std::vector<LidColumn> eyelid_columns(glm::vec2 size, float closure) {
  std::vector<LidColumn> columns;
  if (closure <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return columns;
  columns.reserve(kLidColumns);
  // Rounded up so that neighbouring columns overlap by a fraction of a pixel and leave no slit.
  const float width = std::ceil(size.x / kLidColumns);
  for (int i = 0; i < kLidColumns; ++i) {
    const float shape = 0.54f + 0.1f * std::sin(std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / kLidColumns);
    const float opening = (1.0f - closure) * size.y * shape;
    // The opening is taller towards the middle. At closure 0.5 and height 1000 it reaches 320
    // there, giving lids of 180, against about 230 at the sides.
    const float lid = std::max(0.0f, std::floor((size.y * 0.5f - opening) * 0.5f) * 2.0f);
    columns.push_back({size.x * static_cast<float>(i) / kLidColumns, width, lid});
  }
  return columns;
}

Eyelids::Eyelids(std::string name) : Control(std::move(name)) {
  mouse_filter = MouseFilter::ignore;
  z_index = 20;
}

void Eyelids::set_closure(float c) {
  closure_ = locked_ ? 1.0f : std::clamp(c, 0.0f, 1.0f);
  queue_redraw();
}

void Eyelids::blink(TweenRunner& runner) {
  cancel_idle();
  idle_tween_ = runner.create();
  idle_tween_->bind(lifetime());
  auto set = [this](float c) { set_closure(c); };
  auto get = [this] { return closure_; };
  // Starts from the present closure, so a blink that replaces another does not jump.
  idle_tween_->property_from_current(get, set, 1.0f, 0.11).sine();
  idle_tween_->interval(0.035);
  idle_tween_->property(set, 1.0f, 0.0f, 0.17).sine();
}

void Eyelids::cancel_idle() { TweenRunner::kill(idle_tween_); }

void Eyelids::draw(Painter& p) {
  const glm::vec2 sz = size();
  for (const LidColumn& column : eyelid_columns(sz, closure_)) {
    if (column.lid_height <= 0.0f) continue;
    p.rect(Rect2(column.x, 0.0f, column.width, column.lid_height), Color(0, 0, 0, 1));
    p.rect(Rect2(column.x, sz.y - column.lid_height, column.width, column.lid_height), Color(0, 0, 0, 1));
  }
}

}  // namespace yt::game
