#include "game/verify/world_run.h"

#include "engine/core/resources.h"
#include "game/world/pixel_glyphs.h"
#include "game/world/study_visual.h"

namespace yt::game::verify {

bool WorldRun::open(const CheckContext& context, std::vector<std::string>* reasons, glm::ivec2 view_size) {
  std::string error;
  app = App::open(context.app, &error);
  if (!app) {
    reasons->push_back("no window: " + error);
    return false;
  }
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
  camera->set_position(StudyVisual::EYE);
  camera->set_rotation_degrees({-14.5f, 0, 0});
  camera->fov_degrees = 48.0f;
}

void WorldRun::game_camera() {
  if (!world->scene_eye) {
    study_camera();
    return;
  }
  camera->set_global_transform(world->scene_eye->global_transform());
  camera->fov_degrees = static_cast<float>(world->scene_eye->meta("fov_degrees").as_double(48.0));
}

Image WorldRun::draw() {
  renderer->render(*view);
  return read_view_image(renderer->view_texture(*view));
}

}  // namespace yt::game::verify
