/*
 * Draws a paper background from flat polygons and hard lines computed for the current size.
 * PaperSheet::draw asks paper_shapes for the shapes of its kind, moves them into the control's
 * coordinates and paints them in list order, so a later shape covers an earlier one. Setters queue
 * a redraw only on a real change, and the shapes are rebuilt on each draw, so no cached geometry
 * can go stale.
 */
#include "game/documents/paper_sheet.h"

#include "engine/ui/painter.h"

namespace yt::game {
namespace {

PaperShape fill(std::vector<glm::vec2> points, const char* hex) {
  return {PaperShape::Kind::polygon, std::move(points), Color::hex(hex), 1.0f};
}

PaperShape line(std::vector<glm::vec2> points, Color color, float width) {
  return {PaperShape::Kind::polyline, std::move(points), color, width};
}

std::vector<glm::vec2> rect_points(float x, float y, float w, float h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// The tab is part of the back's outline: at w = 1000 it rises from x = 120 to 150, runs along the
// top to 400 and drops to 14 pixels down at 430.
void folder(std::vector<PaperShape>& out, float w, float h) {
  out.push_back(fill({{0, 14}, {0.12f * w, 14}, {0.15f * w, 0}, {0.4f * w, 0}, {0.43f * w, 14}, {w - 5, 14}, {w, h}, {3, h}},
                     "777d55"));
  // This darker rectangle must come before the lighter sheet, which covers all but a strip 5
  // pixels wide on the right and 4 pixels high at the bottom.
  out.push_back(fill(rect_points(14, 29, w - 27, h - 36), "b9b9a0"));
  out.push_back(fill(rect_points(10, 25, w - 28, h - 36), "ddd8c3"));
  out.push_back(line({{8, 30}, {8, h - 5}}, Color::hex("5f6c4d"), 2));
}

void newspaper(std::vector<PaperShape>& out, float w, float h) {
  out.push_back(fill({{2, 5}, {0.5f * w, 0}, {w - 4, 5}, {w, h - 3}, {0.5f * w - 2, h}, {0, h - 4}}, "ddd6be"));
  const std::vector<std::vector<glm::vec2>> creases = {
      {{8, 0.55f * h}, {0.27f * w, 0.52f * h}, {0.51f * w, 0.56f * h}, {w - 9, 0.53f * h}},
      {{0.23f * w, 8}, {0.22f * w, 0.36f * h}, {0.25f * w, 0.73f * h}, {0.24f * w, h - 7}},
      {{0.76f * w, 6}, {0.73f * w, 0.32f * h}, {0.77f * w, 0.67f * h}, {0.75f * w, h - 8}},
  };
  for (const auto& crease : creases) {
    out.push_back(line(crease, Color(0.48f, 0.44f, 0.34f, 0.24f), 2));
    // Each crease is a dark line plus a thinner pale copy moved 2 pixels right and down, which
    // makes the fold look raised.
    std::vector<glm::vec2> lit = crease;
    for (auto& p : lit) p += glm::vec2(2, 2);
    out.push_back(line(std::move(lit), Color(0.95f, 0.92f, 0.81f, 0.5f), 1));
  }
  out.push_back(fill({{w - 25, h - 3}, {w - 25, h - 25}, {w - 2, h - 23}}, "c2baa0"));
  out.push_back(line({{10, 12}, {0.2f * w, 6}}, Color::hex("b3aa8f"), 2));
  // The limit equals the default ResponsiveColumns::stack_below, so a wide sheet shows a centre
  // fold and a narrow one a line across. Here `w` includes the insets, so the two can switch at
  // slightly different control widths.
  if (w >= 620) {
    out.push_back(line({{0.5f * w, 9}, {0.5f * w, h - 9}}, Color::hex("c0bca4"), 2));
    out.push_back(line({{0.5f * w + 2, 9}, {0.5f * w + 2, h - 9}}, Color::hex("e8e1cb"), 1));
  } else {
    out.push_back(line({{10, 0.72f * h}, {w - 10, 0.72f * h - 2}}, Color::hex("ccc6af"), 1));
  }
}

void record(std::vector<PaperShape>& out, float w, float h) {
  out.push_back(fill({{0, 2}, {w - 2, 0}, {w, h - 15}, {w - 15, h}, {2, h - 1}}, "e3dfca"));
  out.push_back(line({{14, 8}, {14, h - 9}}, Color::hex("b7bea5"), 1));
  // Fills the notch that the outline above leaves at the bottom right, as the turned-over corner.
  out.push_back(fill({{w - 15, h}, {w - 15, h - 15}, {w, h - 15}}, "c4c6ae"));
}

}  // namespace

std::vector<PaperShape> paper_shapes(const std::string& kind, float w, float h) {
  std::vector<PaperShape> out;
  if (kind == "case") {
    folder(out, w, h);
  } else if (kind == "newspaper") {
    newspaper(out, w, h);
  } else {
    record(out, w, h);
  }
  return out;
}

PaperSheet::PaperSheet(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::ignore; }

void PaperSheet::set_kind(std::string kind) {
  if (kind == kind_) return;
  kind_ = std::move(kind);
  queue_redraw();
}

void PaperSheet::set_insets(std::array<float, 4> insets) {
  if (insets == insets_) return;
  insets_ = insets;
  queue_redraw();
}

Rect2 PaperSheet::drawing_rect() const {
  const glm::vec2 s = size();
  // With a size of 300x200 and insets of 20, 16, 20, 18 this gives position (-20, -16) and size
  // 340x234.
  return Rect2(-insets_[0], -insets_[1], s.x + insets_[0] + insets_[2], s.y + insets_[1] + insets_[3]);
}

void PaperSheet::draw(Painter& p) {
  const Rect2 r = drawing_rect();
  if (r.size.x <= 0 || r.size.y <= 0) return;
  for (auto& shape : paper_shapes(kind_, r.size.x, r.size.y)) {
    // paper_shapes counts from the drawing rectangle's top-left, which lies at minus the left and
    // top insets in the control's coordinates.
    for (auto& point : shape.points) point += r.position;
    if (shape.kind == PaperShape::Kind::polygon) {
      p.polygon(shape.points, shape.color);
    } else {
      p.polyline(shape.points, shape.color, shape.width);
    }
  }
}

}  // namespace yt::game
