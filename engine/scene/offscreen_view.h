#pragma once
// An off-screen view: a world of its own (this node's children) seen through one of its
// cameras and drawn into a render target of a fixed pixel size, which the interface then
// shows stretched over the window. The node itself holds no GPU state; the renderer keeps
// the target and hands out its colour texture.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/node.h"
#include "engine/scene/camera3d.h"

namespace yt {

class OffscreenView : public Node {
 public:
  explicit OffscreenView(std::string name = {}, glm::ivec2 size = {640, 400})
      : Node(std::move(name)), size_(size), lifetime_(std::make_shared<char>(0)) {}
  const char* type_name() const override { return "OffscreenView"; }

  glm::ivec2 size() const { return size_; }
  void set_size(glm::ivec2 size);
  // The camera drawn from (a descendant); its viewport size follows the view's size.
  Camera3D* camera() const { return camera_; }
  void set_camera(Camera3D* camera);
  // False: the renderer skips this view and its last image stays.
  bool update_every_frame = true;

  // Lets the renderer notice that a view it kept a target for is gone.
  std::weak_ptr<const void> lifetime() const { return lifetime_; }

 private:
  glm::ivec2 size_;
  Camera3D* camera_ = nullptr;
  std::shared_ptr<const void> lifetime_;
};

}  // namespace yt
