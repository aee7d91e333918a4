/*
 * Masks the corners of the world display with an ellipse and answers whether a point lies inside
 * it. The hit test and the drawing share the radius and the grid but run separately, so picking
 * works without a shader. For drawing, the view is cut into bands and only their rim parts are
 * painted, with the shader's parameters refreshed each time. The memory flag selects the rim
 * radius and also tints the parent control.
 */
#include "game/hud/eye_view.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/log.h"
#include "engine/ui/painter.h"
#include "game/world/view_size.h"

namespace yt::game {

glm::vec2 aperture_grid(glm::vec2 size) {
  const glm::ivec2 window(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
  return glm::vec2(view_size_at_height(static_cast<int>(PIXEL_GRID.y), window));
}

bool eye_aperture_contains(glm::vec2 point, glm::vec2 size) {
  if (size.x <= 0.0f || size.y <= 0.0f) return false;
  const glm::vec2 uv = point / size;
  if (uv.x < 0.0f || uv.x > 1.0f || uv.y < 0.0f || uv.y > 1.0f) return false;
  const glm::vec2 grid = aperture_grid(size);
  // Every point of a cell gets the answer of the cell's centre, so the edge follows the grid's
  // steps. On a 640 by 400 grid the top left cell lies about 1.11 radii out and fails, while the
  // middle of the top edge, at about 0.91, passes.
  const glm::vec2 cell = (glm::floor(uv * grid) + 0.5f) / grid;
  const glm::vec2 q = (cell - 0.5f) / APERTURE_RADIUS;
  return std::sqrt(q.x * q.x + q.y * q.y) < 1.008f;
}

EyeViewParts eye_view_parts(glm::vec2 size, float rim_start, int bands) {
  EyeViewParts parts;
  if (size.x <= 0.0f || size.y <= 0.0f) return parts;
  bands = std::max(1, bands);
  for (int b = 0; b < bands; ++b) {
    // Both edges are floored by the same formula, so each band starts exactly where the one before
    // it ended, without gap or overlap.
    const float top = std::floor(size.y * static_cast<float>(b) / static_cast<float>(bands));
    const float bottom = std::floor(size.y * static_cast<float>(b + 1) / static_cast<float>(bands));
    // The band's row furthest from the middle has the narrowest clear part.
    const float v = std::max(std::fabs(top / size.y - 0.5f), std::fabs(bottom / size.y - 0.5f));
    const float q = v / APERTURE_RADIUS.y;
    const float inside = rim_start * rim_start - q * q;
    float half_clear = inside > 0.0f ? APERTURE_RADIUS.x * std::sqrt(inside) : 0.0f;
    // Cells are snapped to the grid, so keep a cell of margin on the clear side.
    half_clear -= 1.0f / aperture_grid(size).x;
    const float height = bottom - top;
    if (half_clear >= 0.5f) {
      parts.middle.emplace_back(0.0f, top, size.x, height);
      continue;
    }
    // At 1600 by 1000 with 100 bands and a rim start of 0.86, the band from 100 to 110 has a half
    // clear width of about 0.356, so 229 pixels are rim on each side and 1142 stay clear. The top
    // band has no clear part and becomes one full-width rim piece.
    const float edge = std::max(0.0f, std::floor((0.5f - half_clear) * size.x));
    if (edge * 2.0f >= size.x) {
      parts.rim.emplace_back(0.0f, top, size.x, height);
      continue;
    }
    parts.rim.emplace_back(0.0f, top, edge, height);
    parts.rim.emplace_back(size.x - edge, top, edge, height);
    parts.middle.emplace_back(edge, top, size.x - 2.0f * edge, height);
  }
  return parts;
}

EyeView::EyeView(std::string name) : Control(std::move(name)) {
  mouse_filter = MouseFilter::ignore;
  focus_mode = FocusMode::none;
}

bool EyeView::load_shader(const ResourceRoots& roots) {
  std::string source, error;
  if (!roots.read_text(kEyeViewShaderPath, &source, &error)) {
    log::error("eye view: " + error + "; the world shows without its aperture");
    // Dropping any earlier material makes draw return at once, so no plain white rim is painted
    // over the world.
    material.reset();
    return false;
  }
  material = std::make_shared<CanvasMaterial>(std::make_shared<CanvasShader>(source));
  material->set_param("aperture_radius", APERTURE_RADIUS);
  material->set_param("pixel_grid", PIXEL_GRID);
  material->set_param("memory_amount", 0.0f);
  return true;
}

void EyeView::apply_memory_tint() {
  // Runs every frame as well as on a change, so this owns the parent's self_modulate: a colour set
  // there by other code is overwritten.
  if (auto* display = dynamic_cast<Control*>(parent())) display->self_modulate = tint ? kMemoryTint : Color(1, 1, 1, 1);
}

void EyeView::draw(Painter& p) {
  if (!material) return;
  material->set_param("memory_amount", memory_amount());
  material->set_param("view_origin", global_position());
  material->set_param("view_size", size());
  material->set_param("pixel_grid", aperture_grid(size()));
  const float rim_start = memory_amount() > 0.0f ? kMemoryRimStart : kStudyRimStart;
  for (const Rect2& part : eye_view_parts(size(), rim_start).rim) p.rect(part, Color(1, 1, 1, 1));
}

}  // namespace yt::game
