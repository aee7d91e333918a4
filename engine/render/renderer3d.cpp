/*
 * Runs a view through the draw list without drawing: it finds the camera, fills the list and sums
 * the triangles each item costs at its chosen level of detail.
 */
#include "engine/render/renderer3d.h"

namespace yt {

Camera3D* Renderer3D::view_camera(OffscreenView& view) {
  if (view.camera()) return view.camera();
  Camera3D* found = nullptr;
  view.visit([&](Node& n) {
    // The test keeps a later camera in the walk from replacing the first.
    if (!found) found = dynamic_cast<Camera3D*>(&n);
  });
  return found;
}

void NullRenderer::render(OffscreenView& view) {
  Camera3D* camera = view_camera(view);
  if (!camera || !view.update_every_frame) return;
  camera->viewport_size = glm::vec2(view.size());
  build_render_list(view, *camera, &list_);
  if (++frames_since_purge_ >= 60) {
    lods_.purge();
    frames_since_purge_ = 0;
  }
  // The triangles a drawing renderer would submit: each mesh at its level, two per quad.
  for (const auto* items : {&list_.opaque, &list_.transparent}) {
    for (const DrawItem& item : *items) {
      if (item.kind != DrawItem::Kind::mesh) {
        list_.stats.triangles += 2;
        continue;
      }
      const auto& levels = lods_.levels(static_cast<MeshInstance3D*>(item.node)->mesh, item.surface);
      // A level counts indices, three to a triangle, so 36 add 12; draw_level needs at least one
      // level to index.
      if (!levels.empty()) list_.stats.triangles += draw_level(item, levels, list_).count / 3;
    }
  }
}

LodLevel draw_level(const DrawItem& item, std::span<const LodLevel> levels, const RenderList& list) {
  if (item.full_detail) return levels[0];
  return levels[choose_lod(levels, item.lod_scale, item.lod_distance, list.projection, list.view_height)];
}

}  // namespace yt
