#include "engine/render/renderer3d.h"

namespace yt {

Camera3D* Renderer3D::view_camera(OffscreenView& view) {
  if (view.camera()) return view.camera();
  Camera3D* found = nullptr;
  view.visit([&](Node& n) {
    if (!found) found = dynamic_cast<Camera3D*>(&n);
  });
  return found;
}

void NullRenderer::render(OffscreenView& view) {
  Camera3D* camera = view_camera(view);
  if (!camera || !view.update_every_frame) return;
  camera->viewport_size = glm::vec2(view.size());
  build_render_list(view, *camera, &list_);
}

}  // namespace yt
