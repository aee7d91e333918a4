/*
 * Builds a demo room inside a fixed-size view, swings its camera with time, and draws in two
 * passes: the room into the view, then the view's texture over the window.
 */
#include "game/demo/demo_3d.h"

#include <epoxy/gl.h>

#include <cmath>

#include "engine/render/gl_renderer.h"
#include "engine/render/screen_pass.h"
#include "engine/scene/demo_room.h"

namespace yt::game {

int run_3d_demo(App& app) {
  GlRenderer renderer;
  TextureBlitter blitter;
  OffscreenView view("PixelWorld", {640, 400});
  const DemoRoom room = build_demo_room(view);
  view.set_camera(room.camera);
  double time = 0;
  return app.run(
      [&](double dt) {
        time += dt;
        // The yaw is a sine reaching 8 degrees either way, with a period of 2π / 0.5, about 12.6
        // seconds.
        room.camera->set_rotation_degrees({-18.0f, static_cast<float>(8.0 * std::sin(time * 0.5)), 0.0f});
      },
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
