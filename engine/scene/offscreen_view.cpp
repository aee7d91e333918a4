/*
 * Both setters pass the size to the camera, so their order is free; sizes stay at least 1x1.
 */
#include "engine/scene/offscreen_view.h"

#include <algorithm>

namespace yt {

void OffscreenView::set_size(glm::ivec2 size) {
  size_ = glm::max(size, glm::ivec2(1));
  if (camera_) camera_->viewport_size = glm::vec2(size_);
}

void OffscreenView::set_camera(Camera3D* camera) {
  camera_ = camera;
  if (camera_) camera_->viewport_size = glm::vec2(size_);
}

}  // namespace yt
