// room_shots <folder> [window_w window_h]: the study and each memory at the step it is seen in,
// built by the world builder and seen from the seat with the game's camera for that scene,
// drawn into the scene's view size for the window and written as <scene>_<step>_<view>.png
// (the view itself, before the stretch): the seat's own view and the view turned 25 degrees to
// each side and 10 degrees down. Figures stand still at their first frame.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/app.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/offscreen_view.h"
#include "game/controller/scene_camera.h"
#include "game/world/pixel_glyphs.h"
#include "game/world/view_size.h"
#include "game/world/world.h"

namespace {

struct Room {
  const char* scene;
  const char* step;
};
constexpr Room kRooms[] = {{"S00", "P01"}, {"S01", "P01"}, {"S01", "P04"}, {"S02", "P05B"}, {"S03", "P05A"},
                           {"S04", "P06"}, {"S05", "P08"}, {"S06", "P07"}};

struct View {
  const char* name;
  glm::vec3 turn;  // degrees added to the seat's rotation
};
constexpr View kViews[] = {{"seat", {0, 0, 0}}, {"left", {-10, 25, 0}}, {"right", {-10, -25, 0}}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: room_shots <folder> [window_w window_h]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const glm::ivec2 window = argc == 4 ? glm::ivec2(std::atoi(argv[2]), std::atoi(argv[3])) : glm::ivec2(1280, 800);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  yt::AppOptions options;
  options.width = 320;
  options.height = 200;
  std::string error;
  auto app = yt::App::open(options, &error);
  if (!app) {
    std::fprintf(stderr, "room_shots: %s\n", error.c_str());
    return 1;
  }
  yt::GlRenderer renderer;
  int written = 0;
  for (const Room& room : kRooms) {
    yt::OffscreenView view{"PixelWorld", {640, 400}};
    auto* world = view.add<yt::game::Room>();
    world->set_glyph_source(yt::game::make_pixel_glyph_source());
    world->build(room.scene, {}, room.step);
    auto* camera = view.add<yt::Camera3D>("Camera");
    view.set_camera(camera);
    view.set_size(yt::game::scene_view_size(room.scene, window));
    camera->near = 0.04f;
    yt::game::place_scene_camera(*camera, world, room.scene);
    const glm::vec3 seat = camera->rotation_degrees();
    for (const View& v : kViews) {
      camera->set_rotation_degrees(seat + v.turn);
      renderer.render(view);
      const yt::Image image = yt::read_view_image(renderer.view_texture(view));
      const auto path = folder / (std::string(room.scene) + "_" + room.step + "_" + v.name + ".png");
      if (!yt::write_png(path, image, &error)) {
        std::fprintf(stderr, "room_shots: %s\n", error.c_str());
        return 1;
      }
      ++written;
    }
  }
  std::printf("%d pictures in %s\n", written, folder.string().c_str());
  return 0;
}
