#include "game/hud/eye_view.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/core/log.h"
#include "engine/ui/painter.h"

namespace yt::game {

bool eye_aperture_contains(glm::vec2 point, glm::vec2 size) {
  if (size.x <= 0.0f || size.y <= 0.0f) return false;
  const glm::vec2 uv = point / size;
  if (uv.x < 0.0f || uv.x > 1.0f || uv.y < 0.0f || uv.y > 1.0f) return false;
  const glm::vec2 cell = (glm::floor(uv * PIXEL_GRID) + 0.5f) / PIXEL_GRID;
  const glm::vec2 q = (cell - 0.5f) / APERTURE_RADIUS;
  return std::sqrt(q.x * q.x + q.y * q.y) < 1.008f;
}

EyeView::EyeView(std::string name) : Control(std::move(name)) {
  mouse_filter = MouseFilter::ignore;
  focus_mode = FocusMode::none;
}

bool EyeView::load_shader(const ResourceRoots& roots) {
  std::string source, error;
  if (!roots.read_text(kEyeViewShaderPath, &source, &error)) {
    log::error("eye view: " + error + "; the world shows without its aperture");
    material.reset();
    return false;
  }
  material = std::make_shared<CanvasMaterial>(std::make_shared<CanvasShader>(source));
  material->set_param("aperture_radius", APERTURE_RADIUS);
  material->set_param("pixel_grid", PIXEL_GRID);
  material->set_param("memory_amount", 0.0f);
  return true;
}

void EyeView::draw(Painter& p) {
  if (!material) return;
  material->set_param("memory_amount", memory_amount());
  p.rect(Rect2(0, 0, size().x, size().y), Color(1, 1, 1, 1));
}

}  // namespace yt::game
