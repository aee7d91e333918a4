/*
 * Runs a node tree as the whole screen of an app through three callbacks: update and layout,
 * drawing, and input. They capture this function's locals by reference, so they must not be called
 * after app.run returns.
 */
#include "engine/ui/interface_loop.h"

#include <epoxy/gl.h>

#include "engine/render/canvas_renderer.h"
#include "engine/ui/input_event.h"
#include "engine/ui/ui_tree.h"

namespace yt {

int run_interface(App& app, Node& root, Color clear, const std::function<void(double dt, UiTree& tree)>& update) {
  UiTree tree(&root);
  CanvasRenderer renderer;
  CanvasList list;
  double time = 0;
  return app.run(
      [&](double dt) {
        time += dt;
        // The size is set before `update` so that it sees this frame's window; layout follows so
        // that its changes are placed before drawing.
        tree.set_size({static_cast<float>(app.width()), static_cast<float>(app.height())});
        if (update) update(dt, tree);
        tree.layout();
      },
      [&] {
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
        list.clear();
        tree.record(list);
        renderer.draw(list, {app.drawable_width(), app.drawable_height(), static_cast<float>(app.width()),
                             static_cast<float>(app.height()), time});
      },
      [&](const SDL_Event& e) {
        if (auto ev = input_from_sdl(e, tree.size())) tree.handle_event(*ev);
      });
}

}  // namespace yt
