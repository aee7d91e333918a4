// The world display alone at 1280×800, as the game's interface draws it: a 640×400 picture
// stretched over the window with nearest filtering, through the retro screen filter or not,
// with the eye aperture over it in the study's or a memory's look, or hidden. Only the
// canvas draw and glFinish are timed: what the two full-window shaders cost, as a ratio to the
// floor of a 640×400 view (its lit pass and the same stretch).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "bench/window.h"
#include "engine/platform/app.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/gl_handles.h"
#include "engine/render/screen_pass.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_tree.h"
#include "game/hud/hud.h"
#include "game/hud/widgets.h"

namespace {

constexpr int kW = 1280, kH = 800;

yt::App* app() { return bench::window(kW, kH); }

// A picture with detail in every texel, so no pass can skip work on flat colour, stored as the
// 3D view stores its colour (plain RGBA8, rows bottom-up).
yt::gl::Texture world_picture() {
  constexpr int w = 640, h = 400;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>((x * 7 + y * 3) & 255);
      p[1] = static_cast<std::uint8_t>((x * 5) ^ y);
      p[2] = static_cast<std::uint8_t>(x + y * 11);
      p[3] = 255;
    }
  yt::gl::Texture texture = yt::gl::make_texture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

enum Eye { eye_hidden = 0, eye_study = 1, eye_memory = 2 };

// Argument 0: the filter on (1) or off (0); argument 1: the aperture (Eye).
void BM_WorldDisplay(benchmark::State& state) {
  if (!app()) {
    state.SkipWithError("no GL context");
    return;
  }
  yt::Node screen("Screen");
  yt::game::Hud hud;
  yt::game::build_hud(screen, hud, yt::game::HudActions{}, {});
  hud.ui_layer->visible = false;  // the world layer alone
  const yt::gl::Texture picture = world_picture();
  hud.world_display->set_texture_id(picture.id(), {640, 400}, false);
  hud.world_display->flip_v = true;
  if (state.range(0) == 0) hud.filter_toggle->activate();
  if (state.range(0) == 2) hud.world_display->hide();
  const auto eye = static_cast<Eye>(state.range(1));
  if (eye == eye_hidden) hud.eye_view->hide();
  hud.eye_view->set_memory(eye == eye_memory);
  yt::UiTree tree(&screen);
  tree.set_size({kW, kH});
  tree.layout();
  yt::CanvasList list;
  tree.record(list);
  yt::CanvasRenderer renderer;
  const yt::CanvasTarget target{app()->drawable_width(), app()->drawable_height(), kW, kH, 0};
  glViewport(0, 0, target.framebuffer_width, target.framebuffer_height);
  renderer.draw(list, target);
  glFinish();
  bench::RatioToFloor ratio({640, 400});
  for (auto _ : state) {
    ratio.measure(state, [&] {
      glClear(GL_COLOR_BUFFER_BIT);
      renderer.draw(list, target);
      glFinish();
    });
  }
  ratio.report(state);
  state.counters["draw_calls"] = renderer.last_draw_calls();
}
BENCHMARK(BM_WorldDisplay)
    ->ArgNames({"filter", "eye"})
    ->Args({2, eye_hidden})
    ->Args({0, eye_hidden})
    ->Args({1, eye_hidden})
    ->Args({0, eye_study})
    ->Args({1, eye_study})
    ->Args({1, eye_memory})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The nearest stretch alone, the least a full-window pass costs: the floor under the filter.
void BM_Blit(benchmark::State& state) {
  if (!app()) {
    state.SkipWithError("no GL context");
    return;
  }
  const yt::gl::Texture picture = world_picture();
  yt::TextureBlitter blit;
  bench::RatioToFloor ratio({640, 400});
  for (auto _ : state) {
    ratio.measure(state, [&] {
      glClear(GL_COLOR_BUFFER_BIT);
      blit.draw(picture.id(), {0, 0, kW, kH}, {kW, kH}, true, true);
      glFinish();
    });
  }
  ratio.report(state);
}
BENCHMARK(BM_Blit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
