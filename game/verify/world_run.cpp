/*
 * Sets up a window, renderer and off-screen view, then frames and reads back the room. A
 * successful open() must come first, since the other methods use the pointers it fills.
 */
#include "game/verify/world_run.h"

#include "engine/core/resources.h"
#include "game/world/pixel_glyphs.h"
#include "game/controller/scene_camera.h"
#include "game/world/view_size.h"

namespace yt::game::verify {

bool WorldRun::open(const CheckContext& context, std::vector<std::string>* reasons, glm::ivec2 view_size) {
  std::string error;
  app = App::open(context.app, &error);
  if (!app) {
    reasons->push_back("no window: " + error);
    return false;
  }
  // Needs the GL context of `app`, hence the order; members are destroyed in reverse, so the
  // context goes last.
  renderer = std::make_unique<GlRenderer>();
  view = std::make_unique<OffscreenView>("PixelWorld", view_size);
  world = view->add<Room>(context.roots ? *context.roots : ResourceRoots::standard());
  world->set_glyph_source(make_pixel_glyph_source());
  camera = view->add<Camera3D>("Camera");
  camera->near = 0.04f;
  view->set_camera(camera);
  return true;
}

void WorldRun::study_camera() {
  view->set_size(scene_view_size("S00", {app->width(), app->height()}));
  place_scene_camera(*camera, world, "S00");
}

// Reads the room's scene_id, so build the scene before calling this.
void WorldRun::game_camera() {
  view->set_size(scene_view_size(world->scene_id, {app->width(), app->height()}));
  place_scene_camera(*camera, world, world->scene_id);
}

// Renders first, so the image read back shows the current state of the room and camera.
Image WorldRun::draw() {
  renderer->render(*view);
  return read_view_image(renderer->view_texture(*view));
}

}  // namespace yt::game::verify
