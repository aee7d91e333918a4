// The interface's frame cost: laying out and recording a 200-control screen with 2 000 visible
// CJK glyphs (and submitting it to GL), and measuring and wrapping 1 000 CJK characters.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/platform/app.h"
#include "engine/render/canvas_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_tree.h"
#include "engine/ui/utf8.h"

namespace {

std::shared_ptr<yt::Font> load_font() {
  static std::shared_ptr<yt::Font> font = [] {
    std::string error;
    auto f = yt::Font::load_resource("assets/ui_fonts_v1/fonts/fusion-pixel-12px-proportional-zh_hans.otf",
                                     yt::ResourceRoots::standard(), &error);
    if (!f) std::fprintf(stderr, "bench_ui: %s (run the content step)\n", error.c_str());
    return f;
  }();
  return font;
}

const char* const kLines[] = {
    "去客运码头顺着大路走，别走下坡那条。到了回我一下。",
    "右键拖动方向键转头点击选择空格确认继续观察现在书房。",
    "从左至右唐若衡韩暮韩屿郑绮苏晴五人合照一张旧照片。",
    "通知原截图路线补充发送失败未送达正在阅读可按放回。",
};

// 20 panels, each a box of 4 wrapped labels (22 glyphs) and 4 buttons (3 glyphs): 200
// controls, 2 000 glyphs.
std::unique_ptr<yt::Control> build_screen(std::shared_ptr<yt::Font> font) {
  auto root = std::make_unique<yt::Control>("Root");
  root->set_anchors_preset(yt::LayoutPreset::full_rect);
  auto theme = std::make_shared<yt::Theme>();
  theme->default_font = std::move(font);
  theme->default_font_size = 24;
  root->theme = theme;
  for (int p = 0; p < 20; ++p) {
    auto* panel = root->add<yt::PanelContainer>();
    panel->set_offsets(static_cast<float>((p % 4) * 320), static_cast<float>((p / 4) * 160),
                       static_cast<float>((p % 4) * 320 + 316), static_cast<float>((p / 4) * 160 + 156));
    auto* box = panel->add<yt::VBoxContainer>();
    for (int i = 0; i < 4; ++i) {
      const std::u32string line = yt::utf8_to_u32(kLines[(p + i) % 4]);
      auto* label = box->add<yt::Label>("", yt::u32_to_utf8(line.substr(0, 22)));
      label->autowrap_mode = yt::Autowrap::word_smart;
      label->add_theme_font_size_override("font_size", 12);
    }
    for (int i = 0; i < 4; ++i) box->add<yt::Button>("", "继续观");
  }
  return root;
}

void BM_LayoutAndRecord200Controls(benchmark::State& state) {
  auto font = load_font();
  if (!font) {
    state.SkipWithError("no pixel font");
    return;
  }
  auto root = build_screen(font);
  yt::UiTree tree(root.get());
  tree.set_size({1280, 800});
  yt::CanvasList list;
  tree.layout();
  tree.record(list);
  size_t quads = 0;
  for (auto _ : state) {
    tree.layout();
    list.clear();
    tree.record(list);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  quads = list.vertices().size() / 6;
  state.counters["quads"] = static_cast<double>(quads);
  state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_LayoutAndRecord200Controls)->Unit(benchmark::kMicrosecond);

// The same screen with a window and a canvas renderer, for the benchmarks that submit it to GL.
// The renderer goes before the window that holds its context.
struct DrawnScreen {
  std::unique_ptr<yt::App> app;
  std::unique_ptr<yt::Control> root;
  std::unique_ptr<yt::UiTree> tree;
  std::unique_ptr<yt::CanvasRenderer> renderer;
  yt::CanvasList list;
  yt::CanvasTarget target{};

  // Null (and the benchmark skipped) without the font or a GL context.
  static std::unique_ptr<DrawnScreen> open(benchmark::State& state) {
    auto font = load_font();
    if (!font) {
      state.SkipWithError("no pixel font");
      return nullptr;
    }
    auto s = std::make_unique<DrawnScreen>();
    yt::AppOptions options;
    options.fixed_dt = 1.0 / 60.0;
    std::string error;
    s->app = yt::App::open(options, &error);
    if (!s->app) {
      state.SkipWithError(error.c_str());
      return nullptr;
    }
    s->root = build_screen(font);
    s->tree = std::make_unique<yt::UiTree>(s->root.get());
    s->tree->set_size({1280, 800});
    s->renderer = std::make_unique<yt::CanvasRenderer>();
    s->target = {s->app->drawable_width(), s->app->drawable_height(), 1280, 800, 0};
    return s;
  }
};

void BM_LayoutRecordSubmit200Controls(benchmark::State& state) {
  auto screen = DrawnScreen::open(state);
  if (!screen) return;
  yt::UiTree& tree = *screen->tree;
  yt::CanvasRenderer& renderer = *screen->renderer;
  yt::CanvasList& list = screen->list;
  const yt::CanvasTarget& target = screen->target;
  for (auto _ : state) {
    tree.layout();
    list.clear();
    tree.record(list);
    renderer.draw(list, target);
    state.PauseTiming();
    glFinish();  // the rasterising belongs to the GPU's budget, not this one
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = renderer.last_draw_calls();
}
BENCHMARK(BM_LayoutRecordSubmit200Controls)->Unit(benchmark::kMicrosecond);

// The submission alone (GL upload and draw calls) of the same screen, laid out and recorded
// outside the timing: where the frame's time goes between the interface and the driver.
void BM_Submit200Controls(benchmark::State& state) {
  auto screen = DrawnScreen::open(state);
  if (!screen) return;
  yt::UiTree& tree = *screen->tree;
  yt::CanvasRenderer& renderer = *screen->renderer;
  yt::CanvasList& list = screen->list;
  const yt::CanvasTarget& target = screen->target;
  for (auto _ : state) {
    state.PauseTiming();
    tree.layout();
    list.clear();
    tree.record(list);
    state.ResumeTiming();
    renderer.draw(list, target);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["triangles"] = static_cast<double>(list.vertices().size() / 3);
}
BENCHMARK(BM_Submit200Controls)->Unit(benchmark::kMicrosecond);

void BM_MeasureAndWrap1000Cjk(benchmark::State& state) {
  auto font = load_font();
  if (!font) {
    state.SkipWithError("no pixel font");
    return;
  }
  std::u32string text;
  while (text.size() < 1000) {
    for (const char* l : kLines) text += yt::utf8_to_u32(l);
  }
  text.resize(1000);
  yt::TextLayoutOptions o;
  o.size = 24;
  o.autowrap = yt::Autowrap::word_smart;
  o.wrap_width = 600;
  benchmark::DoNotOptimize(yt::layout_text(text, *font, o));  // glyphs cached before timing
  for (auto _ : state) {
    auto layout = yt::layout_text(text, *font, o);
    benchmark::DoNotOptimize(layout.lines.data());
  }
}
BENCHMARK(BM_MeasureAndWrap1000Cjk)->Unit(benchmark::kMicrosecond);

}  // namespace
