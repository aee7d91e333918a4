#pragma once
// WorldRun: a room built by the world builder inside an off-screen view of its own, with the
// game's camera for it, for the release checks that look at the 3D world without the rest of
// the game.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/app.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/offscreen_view.h"
#include "game/verify/release_check.h"
#include "game/world/world.h"

namespace yt::game::verify {

struct WorldRun {
  std::unique_ptr<App> app;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<OffscreenView> view;
  Room* world = nullptr;
  Camera3D* camera = nullptr;

  // A window (for the GL context), the renderer and an empty room in a view of `view_size`.
  bool open(const CheckContext& context, std::vector<std::string>* reasons, glm::ivec2 view_size = {1280, 800});
  // The view size and camera the game sets up for the study.
  void study_camera();
  // The view size and camera the game sets up for the built scene.
  void game_camera();
  Image draw();
  glm::vec2 project(glm::vec3 p) const { return camera->unproject_position(p); }
};

}  // namespace yt::game::verify
