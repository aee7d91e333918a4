#pragma once
// Taking 3D outlines into window rectangles: the camera as the layout sees it, clipping a
// polygon to the view volume and projecting what is left through the stretched world display.
#include <array>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/rect.h"
#include "engine/math/transform.h"
#include "engine/scene/camera3d.h"

namespace yt::game {

// One camera state and the display it is shown through.
struct ProjectionView {
  glm::mat4 view_projection{1.0f};
  std::array<Plane, 6> planes{};  // near, far, left, top, right, bottom
  glm::vec3 eye{0.0f};
  glm::vec3 forward{0.0f, 0.0f, -1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  float near = 0.05f;
  glm::vec2 view_size{640.0f, 400.0f};  // pixels of the off-screen view
  Rect2 display;                        // the world display's window rectangle
};

// The camera's state for a view of `view_size` pixels shown at `display`. The camera's own
// viewport must already be the view size (the off-screen view keeps it so).
ProjectionView make_projection_view(const Camera3D& camera, glm::vec2 view_size, const Rect2& display);

// The part of the polygon inside the view volume (Sutherland-Hodgman over the six planes);
// empty when none of it is in view.
std::vector<glm::vec3> clip_to_view(const ProjectionView& view, std::span<const glm::vec3> polygon);

// True when the point lies behind the camera's near plane.
bool is_behind(const ProjectionView& view, glm::vec3 point);
// A point in front of the camera in window pixels.
glm::vec2 project_to_window(const ProjectionView& view, glm::vec3 point);

// The window rectangle bounding the polygon's visible part; empty when nothing is in view.
Rect2 project_polygon(const ProjectionView& view, std::span<const glm::vec3> polygon);

// The window rectangle of a box in a node's local space: the union of its faces that show.
Rect2 project_box(const ProjectionView& view, const glm::mat4& global, const Aabb& box);

// A figure's four speech points (top-left, bottom-left, top-right, bottom-right) as one
// closed quadrilateral, projected; empty unless there are exactly four points.
Rect2 project_speech_points(const ProjectionView& view, std::span<const glm::vec3> points);

}  // namespace yt::game
