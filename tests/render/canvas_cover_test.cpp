// What an opaque full-window rectangle hides is not drawn: where drawing starts, and on a real
// GL context the same picture with fewer draws.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>

#include "engine/render/canvas_cover.h"
#include "engine/render/canvas_renderer.h"
#include "tests/support/headless.h"

namespace yt {
namespace {

const Rect2 kWindow(0, 0, 320, 200);
const Color kBackdrop = Color::hex("101a17");

// A world picture through a shader, then a few panels: what a frame of the game records.
void world_and_panels(CanvasList& list, const CanvasMaterial& filter) {
  list.set_material(&filter);
  list.texture_rect(kWindow, Rect2(0, 0, 1, 1), CanvasTexture{5, nullptr}, CanvasFilter::nearest, Color(1, 1, 1, 1));
  list.set_material(nullptr);
  list.rect(Rect2(10, 10, 40, 20), Color(0.2f, 0.3f, 0.3f, 1));
}

TEST(FirstVisible, StartsAtTheLastOpaqueRectangleOverTheWholeWindow) {
  CanvasMaterial filter(std::make_shared<CanvasShader>("vec4 fragment(vec4 c, vec2 uv) { return c; }"));
  CanvasList list;
  world_and_panels(list, filter);
  const size_t panel_vertices = list.vertices().size();
  list.rect(Rect2(-5, -5, 330, 210), kBackdrop);  // joins the panels' batch
  list.rect(Rect2(100, 50, 120, 100), Color(0.3f, 0.3f, 0.3f, 1));  // the menu over it
  const CanvasStart start = first_visible(list, kWindow);
  EXPECT_EQ(start.batch, 1u);
  EXPECT_EQ(start.vertex, panel_vertices);

  list.rect(kWindow, Color(0, 0, 0, 1));  // a later one wins
  EXPECT_EQ(first_visible(list, kWindow).vertex, panel_vertices + 12);
}

TEST(FirstVisible, NothingIsHiddenByWhatMayLetItShow) {
  CanvasMaterial filter(std::make_shared<CanvasShader>("vec4 fragment(vec4 c, vec2 uv) { return c; }"));
  struct Case {
    const char* what;
    void (*cover)(CanvasList&, const CanvasMaterial&);
  };
  const Case cases[] = {
      {"translucent", [](CanvasList& l, const CanvasMaterial&) { l.rect(kWindow, Color(0, 0, 0, 0.88f)); }},
      {"short of the window", [](CanvasList& l, const CanvasMaterial&) { l.rect(Rect2(0, 0, 320, 199), kBackdrop); }},
      {"clipped",
       [](CanvasList& l, const CanvasMaterial&) {
         l.set_clip(Rect2(0, 0, 160, 200));
         l.rect(kWindow, kBackdrop);
         l.set_clip(std::nullopt);
       }},
      {"through a shader",
       [](CanvasList& l, const CanvasMaterial& m) {
         l.set_material(&m);
         l.rect(kWindow, kBackdrop);
         l.set_material(nullptr);
       }},
      {"a texture",
       [](CanvasList& l, const CanvasMaterial&) {
         l.texture_rect(kWindow, Rect2(0, 0, 1, 1), CanvasTexture{9, nullptr}, CanvasFilter::nearest, Color(1, 1, 1, 1));
       }},
      {"a polygon",
       [](CanvasList& l, const CanvasMaterial&) {
         const glm::vec2 points[] = {{-1, -1}, {400, -1}, {400, 300}, {-1, 300}};
         l.polygon(points, kBackdrop);
       }},
  };
  for (const Case& c : cases) {
    CanvasList list;
    world_and_panels(list, filter);
    c.cover(list, filter);
    const CanvasStart start = first_visible(list, kWindow);
    EXPECT_EQ(start.batch, 0u) << c.what;
    EXPECT_EQ(start.vertex, 0u) << c.what;
  }
  // A clip that holds the whole window hides nothing of the backdrop.
  CanvasList list;
  world_and_panels(list, filter);
  list.set_clip(Rect2(-10, -10, 400, 300));
  list.rect(kWindow, kBackdrop);
  EXPECT_EQ(first_visible(list, kWindow).batch, 2u);
}

TEST(FirstVisible, DrawsTheSamePictureWithoutWhatIsHidden) {
  auto app = test::open_headless_app(320, 200);
  ASSERT_TRUE(app);
  CanvasRenderer renderer;
  CanvasMaterial tint(std::make_shared<CanvasShader>("vec4 fragment(vec4 c, vec2 uv) { return c * vec4(1.0, 0.5, 0.5, 1.0); }"));
  auto render = [&](bool backdrop) {
    CanvasList list;
    list.set_material(&tint);
    list.rect(kWindow, Color(0.9f, 0.9f, 0.9f, 1));
    list.set_material(nullptr);
    list.rect(Rect2(20, 20, 50, 50), Color(1, 1, 0, 1));
    if (backdrop) list.rect(kWindow, kBackdrop);
    list.rect(Rect2(100, 60, 80, 40), Color(0.4f, 0.6f, 0.8f, 1));
    glViewport(0, 0, app->drawable_width(), app->drawable_height());
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.draw(list, {app->drawable_width(), app->drawable_height(), 320, 200, 0});
    glFinish();
    return app->read_pixels();
  };
  const Pixels shown = render(true);
  EXPECT_EQ(renderer.last_draw_calls(), 1);  // the backdrop and the panel over it
  auto at = [&](int x, int y, int c) { return int(shown.rgba[(static_cast<size_t>(y) * shown.width + x) * 4 + c]); };
  EXPECT_EQ(at(30, 30, 0), 0x10);  // the yellow square lies under the backdrop
  EXPECT_EQ(at(30, 30, 1), 0x1a);
  EXPECT_EQ(at(5, 5, 2), 0x17);
  EXPECT_EQ(at(140, 80, 2), 204);  // the panel drawn over it
  render(false);
  EXPECT_EQ(renderer.last_draw_calls(), 2);
}

}  // namespace
}  // namespace yt
