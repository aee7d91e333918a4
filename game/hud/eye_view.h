#pragma once
// EyeView: the eye-shaped aperture over the world display. A white rectangle drawn with the
// eye-view shader masks the world outside an ellipse on a grid of 400 rows of square cells
// (640 by 400 on a 16:10 window) and, in memories, gives it the faded look of the past.
// Picking asks it whether a point is inside.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/resources.h"
#include "engine/math/rect.h"
#include "engine/render/canvas.h"
#include "engine/ui/control.h"

namespace yt::game {

inline constexpr glm::vec2 APERTURE_RADIUS{0.78f, 0.55f};
inline constexpr glm::vec2 PIXEL_GRID{640.0f, 400.0f};  // the grid on a 16:10 window
inline constexpr const char* kEyeViewShaderPath = "assets/eye-view-v1/eye_view.glsl";

// The aperture's grid on a view of `size`: 400 rows, and as many columns as keep the cells
// square, the way the world's own pixels follow the window's shape.
glm::vec2 aperture_grid(glm::vec2 size);

// Whether `point` (relative to a view of `size`) lies inside the eye aperture, tested at the
// centre of its cell on the grid.
bool eye_aperture_contains(glm::vec2 point, glm::vec2 size);

// The eye view cut into rectangles of its own pixels, band by band (`bands` horizontal bands):
// the rim, outside the ellipse of radius `rim_start` (in aperture units), which the shader
// draws, and the clear middle inside it, which is never drawn, so the aperture costs little.
// Thin bands follow the ellipse closely: every pixel of rim the shader draws is paid for.
struct EyeViewParts {
  std::vector<Rect2> rim;
  std::vector<Rect2> middle;
};
EyeViewParts eye_view_parts(glm::vec2 size, float rim_start, int bands = 100);

// A memory's warm, faded look: a tint on the world display itself, which costs no fill.
inline const Color kMemoryTint{0.96f, 0.91f, 0.84f, 1.0f};

// The radius, in aperture units, where the rim starts to darken: the study's rim is
// narrower than a memory's. The shader uses the same numbers.
inline constexpr float kStudyRimStart = 0.86f;
inline constexpr float kMemoryRimStart = 0.72f;

class EyeView : public Control {
 public:
  explicit EyeView(std::string name = "EyeView");
  const char* type_name() const override { return "EyeView"; }

  // Loads the shader; without it (after one error line) the aperture is not drawn, but the
  // hit test still holds.
  bool load_shader(const ResourceRoots& roots);
  const std::shared_ptr<CanvasMaterial>& eye_material() const { return material; }

  // The memory look: on in memories, off in the study.
  bool tint = false;
  void set_memory(bool enabled) {
    tint = enabled;
    apply_memory_tint();
  }
  float memory_amount() const { return tint ? 1.0f : 0.0f; }

  bool contains_world_point(glm::vec2 point, glm::vec2 size) const { return eye_aperture_contains(point, size); }
  void process(double) override { apply_memory_tint(); }
  void draw(Painter& p) override;

 private:
  void apply_memory_tint();
};

}  // namespace yt::game
