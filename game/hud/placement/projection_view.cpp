/*
 * Takes a snapshot of a camera and turns world-space polygons and boxes into window rectangles.
 * Polygons are clipped to the view planes before the perspective divide, since points behind the
 * camera would otherwise land at meaningless pixels. The rectangles therefore bound only the
 * visible part and are empty when nothing is in view.
 */
#include "game/hud/placement/projection_view.h"

#include "game/hud/placement/layout_rects.h"

namespace yt::game {

ProjectionView make_projection_view(const Camera3D& camera, glm::vec2 view_size, const Rect2& display) {
  ProjectionView v;
  v.view_projection = camera.projection_matrix() * camera.view_matrix();
  v.planes = camera.frustum_planes();
  const glm::mat4 t = camera.camera_transform();
  v.eye = glm::vec3(t[3]);
  // The camera looks along its negative z axis.
  v.forward = -glm::vec3(t[2]);
  v.right = glm::vec3(t[0]);
  v.near = camera.near;
  v.view_size = view_size;
  v.display = display;
  return v;
}

std::vector<glm::vec3> clip_to_view(const ProjectionView& view, std::span<const glm::vec3> polygon) {
  std::vector<glm::vec3> current(polygon.begin(), polygon.end());
  std::vector<glm::vec3> next;
  // A point two near distances ahead serves as the known inside point, so the planes' normals may
  // face either way.
  const glm::vec3 inside = view.eye + view.forward * (2.0f * view.near);
  for (const Plane& plane : view.planes) {
    if (current.empty()) return {};
    // Signed so that the point just in front of the camera is positive.
    const float sign = plane.distance(inside) >= 0.0f ? 1.0f : -1.0f;
    next.clear();
    // Starting from the last point includes the edge that closes the polygon.
    glm::vec3 previous = current.back();
    float d_previous = sign * plane.distance(previous);
    for (const glm::vec3& p : current) {
      const float d = sign * plane.distance(p);
      // Distances of 3 and -1 put the crossing three quarters of the way along. The signs differ
      // here, so the divisor cannot be zero.
      if ((d_previous >= 0.0f) != (d >= 0.0f)) next.push_back(previous + (p - previous) * (d_previous / (d_previous - d)));
      if (d >= 0.0f) next.push_back(p);
      previous = p;
      d_previous = d;
    }
    std::swap(current, next);
  }
  return current;
}

bool is_behind(const ProjectionView& view, glm::vec3 point) {
  return glm::dot(point - view.eye, view.forward) < view.near;
}

glm::vec2 project_to_window(const ProjectionView& view, glm::vec3 point) {
  const glm::vec4 clip = view.view_projection * glm::vec4(point, 1.0f);
  // The floor prevents division by zero and keeps points behind the camera from being mirrored.
  const float w = clip.w > 1e-12f ? clip.w : 1e-12f;
  // The y axis flips: 1 after the divide is the top row, -1 the bottom.
  const glm::vec2 pixel((clip.x / w * 0.5f + 0.5f) * view.view_size.x, (0.5f - clip.y / w * 0.5f) * view.view_size.y);
  const glm::vec2 scale = view.view_size.x > 0 && view.view_size.y > 0 ? view.display.size / view.view_size : glm::vec2(1.0f);
  return pixel * scale + view.display.position;
}

Rect2 project_polygon(const ProjectionView& view, std::span<const glm::vec3> polygon) {
  const std::vector<glm::vec3> visible = clip_to_view(view, polygon);
  if (visible.empty()) return {};
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec3& p : visible) {
    const glm::vec2 w = project_to_window(view, p);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Rect2(lo, hi - lo);
}

Rect2 project_box(const ProjectionView& view, const glm::mat4& global, const Aabb& box) {
  std::array<glm::vec3, 8> corner;
  const glm::vec3 lo = box.position, hi = box.end();
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 2; ++z)
        corner[4 * x + 2 * y + z] = transform_point(global, {x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z});
  // A corner's index is 4x + 2y + z. Each face lists its corners around the outline, such as 0, 1,
  // 3, 2 for the low x side, because clipping needs consecutive points.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  std::array<Rect2, 6> faces;
  for (int f = 0; f < 6; ++f) {
    const std::array<glm::vec3, 4> quad{corner[kFaces[f][0]], corner[kFaces[f][1]], corner[kFaces[f][2]],
                                        corner[kFaces[f][3]]};
    // Clipping face by face keeps a box that is partly behind the camera measurable.
    faces[f] = project_polygon(view, quad);
  }
  return union_with_area(faces);
}

Rect2 project_speech_points(const ProjectionView& view, std::span<const glm::vec3> points) {
  if (points.size() != 4) return {};
  // The last two points swap so that two rows of two become an outline that does not cross itself.
  const std::array<glm::vec3, 4> quad{points[0], points[1], points[3], points[2]};
  return project_polygon(view, quad);
}

}  // namespace yt::game
