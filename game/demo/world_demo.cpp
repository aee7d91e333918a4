/*
 * Builds one room of the game from command-line words and draws it through an off-screen view
 * stretched over the window. The words fill a settings struct, which then drives the room, the
 * camera and the optional card staging. The room is built first, because the staging acts on it
 * and the camera placement reads its scene eye. While running, only the room is animated; the
 * camera stays where it was put.
 */
#include "game/demo/world_demo.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render/gl_renderer.h"
#include "engine/render/screen_pass.h"
#include "engine/scene/offscreen_view.h"
#include "game/controller/scene_camera.h"
#include "game/world/pixel_glyphs.h"
#include "game/world/view_size.h"
#include "game/world/world.h"

namespace yt::game {
namespace {

struct DemoSettings {
  std::string scene = "S00";
  std::string step = "P01";
  VisualFlags flags;
  bool pair = false;
  float yaw = 0.0f;
  float pitch = 0.0f;
  // Tells a given pitch from none, since 0 is itself a usable angle.
  bool pitch_set = false;
  std::string cards;     // a drawing-card phase to stage after the build (S01, P04)
  bool reveal = false;   // show the practice card's face (S02)
};

// Words are taken in order, so a later one replaces an earlier one, except that flags add up. An
// unknown word ends the parse with false.
bool parse(const std::vector<std::string>& args, DemoSettings* s) {
  for (const std::string& a : args) {
    // Gives the text after the key, or null when the word does not start with it: step=P04 gives
    // P04. An empty value such as cards= still counts as a match.
    auto value = [&](const char* key) -> const char* {
      const size_t n = std::char_traits<char>::length(key);
      return a.compare(0, n, key) == 0 ? a.c_str() + n : nullptr;
    };
    if (a.size() == 3 && a[0] == 'S') {
      s->scene = a;
    } else if (const char* v = value("step=")) {
      s->step = v;
    } else if (const char* v = value("flags=")) {
      std::string list = v;
      size_t start = 0;
      // The loop allows start to equal the size, which happens after a trailing comma. For a,,b
      // the pieces are a, an empty one that is skipped, and b.
      while (start <= list.size()) {
        const size_t end = list.find(',', start);
        const std::string key = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!key.empty()) s->flags[key] = true;
        if (end == std::string::npos) break;
        start = end + 1;
      }
    } else if (const char* v = value("cards=")) {
      s->cards = v;
    } else if (const char* v = value("reveal=")) {
      s->reveal = std::string(v) == "1";
    } else if (const char* v = value("pair=")) {
      s->pair = std::string(v) == "1";
    } else if (const char* v = value("yaw=")) {
      s->yaw = static_cast<float>(std::atof(v));
    } else if (const char* v = value("pitch=")) {
      s->pitch = static_cast<float>(std::atof(v));
      s->pitch_set = true;
    } else {
      std::fprintf(stderr, "yetan: world demo: unknown argument %s\n", a.c_str());
      return false;
    }
  }
  return true;
}

// The camera as the game sets it up for a scene.
void configure_camera(Camera3D& camera, OffscreenView& view, const Room& world, const DemoSettings& s) {
  view.set_size(is_large_view_scene(s.scene) ? kLargeSceneView : kSmallSceneView);
  camera.near = 0.04f;
  place_scene_camera(camera, &world, s.scene);
  glm::vec3 r = camera.rotation_degrees();
  // A given pitch replaces the scene's angle while yaw is added to it: from -14.5 and 0, pitch=-5
  // with yaw=10 gives -5 and 10.
  camera.set_rotation_degrees({s.pitch_set ? s.pitch : r.x, r.y + s.yaw, r.z});
}

}  // namespace

int run_world_demo(App& app, const std::vector<std::string>& args) {
  DemoSettings settings;
  if (!parse(args, &settings)) return 2;
  GlRenderer renderer;
  TextureBlitter blitter;
  OffscreenView view("PixelWorld", {640, 400});
  auto* world = view.add<Room>();
  world->set_glyph_source(make_pixel_glyph_source());
  world->build(settings.scene, settings.flags, settings.step);
  world->set_conversation_pair(settings.pair);
  if (!settings.cards.empty()) world->stage_draw_cards(settings.cards);
  if (settings.reveal) world->reveal_practice_card();
  auto* camera = view.add<Camera3D>("Camera");
  view.set_camera(camera);
  configure_camera(*camera, view, *world, settings);
  return app.run([&](double dt) { world->animate(dt); },
                 [&] {
                   renderer.render(view);
                   const ViewTexture tex = renderer.view_texture(view);
                   const glm::ivec2 window(app.drawable_width(), app.drawable_height());
                   glViewport(0, 0, window.x, window.y);
                   glClearColor(0, 0, 0, 1);
                   glClear(GL_COLOR_BUFFER_BIT);
                   blitter.draw(tex.id, {0, 0, window.x, window.y}, window, true);
                 });
}

}  // namespace yt::game
