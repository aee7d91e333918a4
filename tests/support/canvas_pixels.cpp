/*
 * Turns a node tree into pixels, with layout run before recording. Canvas units come from `size`
 * while the viewport covers the whole drawable, so the returned image has the drawable's
 * resolution, not `size`.
 */
#include "tests/support/canvas_pixels.h"

#include <epoxy/gl.h>

#include "engine/ui/ui_tree.h"

namespace yt::test {

Pixels draw_tree(App& app, CanvasRenderer& renderer, Node& root, glm::ivec2 size, Color clear) {
  UiTree tree(&root);
  tree.set_size(glm::vec2(size));
  tree.layout();
  CanvasList list;
  tree.record(list);
  glViewport(0, 0, app.drawable_width(), app.drawable_height());
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.draw(list, {app.drawable_width(), app.drawable_height(), static_cast<float>(size.x),
                       static_cast<float>(size.y), 0});
  glFinish();
  return app.read_pixels();
}

}  // namespace yt::test
