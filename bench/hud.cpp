// The game screen's own cost per frame: laying out and recording the whole interface, and
// drawing the world display with the retro filter and the eye aperture (rasterising
// included: on a software renderer the fill is the cost).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/platform/app.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_tree.h"
#include "game/hud/hud.h"
#include "game/hud/widgets.h"

namespace {

std::unique_ptr<yt::App> open_app(benchmark::State& state) {
  yt::AppOptions options;
  options.fixed_dt = 1.0 / 60.0;
  std::string error;
  auto app = yt::App::open(options, &error);
  if (!app) state.SkipWithError(error.c_str());
  return app;
}

std::shared_ptr<yt::Texture2D> world_picture() {
  yt::Image image;
  image.width = 1280;
  image.height = 800;
  image.rgba.resize(1280u * 800u * 4u);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1280; ++x) {
      std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * 1280 + x) * 4];
      p[0] = static_cast<std::uint8_t>(x / 5);
      p[1] = static_cast<std::uint8_t>(y / 4);
      p[2] = static_cast<std::uint8_t>((x + y) / 9);
      p[3] = 255;
    }
  return std::make_shared<yt::Texture2D>(image, yt::TextureFilter::nearest);
}

// 0: the display alone; 1: with the filter; 2: filter and the study's aperture; 3: filter and
// a memory's aperture.
void BM_WorldDisplayDraw(benchmark::State& state) {
  auto app = open_app(state);
  if (!app) return;
  yt::Node screen("Screen");
  yt::game::Hud hud;
  yt::game::build_hud(screen, hud, {}, {});
  hud.root->hide();  // only the world layer
  hud.world_display->set_texture(world_picture());
  const int mode = static_cast<int>(state.range(0));
  if (mode == 0) hud.world_display->material.reset();
  hud.eye_view->set_visible(mode >= 2);
  hud.eye_view->set_memory(mode == 3);
  yt::UiTree tree(&screen);
  tree.set_size({1280, 800});
  yt::CanvasRenderer renderer;
  yt::CanvasList list;
  const yt::CanvasTarget target{app->drawable_width(), app->drawable_height(), 1280, 800, 0};
  for (auto _ : state) {
    tree.layout();
    list.clear();
    tree.record(list);
    renderer.draw(list, target);
    glFinish();
  }
}
BENCHMARK(BM_WorldDisplayDraw)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The whole interface as it stands while a friend speaks: bubble, footer, header, overlays.
void BM_HudLayoutAndRecord(benchmark::State& state) {
  yt::Node screen("Screen");
  yt::game::Hud hud;
  yt::game::build_hud(screen, hud, {}, {});
  hud.curtain->color.a = 0.0f;
  hud.dialogue_panel->show();
  hud.speech_label->set_text("东西都摆出来了。你先看哪一样？");
  hud.dialogue_panel->set_offsets(400, 120, 624, 204);
  hud.continue_button->set_text("继续　空格");
  hud.footer_context->set_text("已选：旧照片　·　对白结束后按空格确认");
  yt::UiTree tree(&screen);
  tree.set_size({1280, 800});
  yt::CanvasList list;
  for (auto _ : state) {
    screen.process_tree(1.0 / 60.0);
    tree.layout();
    list.clear();
    tree.record(list);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  state.counters["vertices"] = static_cast<double>(list.vertices().size());
}
BENCHMARK(BM_HudLayoutAndRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
