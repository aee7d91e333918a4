// The document reader's costs: opening a document (its page laid out from the text and the
// whole interface placed) and one frame of scrolling a long case file (layout and recording).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/platform/app.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_tree.h"
#include "game/documents/document_reader.h"
#include "game/hud/pixel_font.h"
#include "game/story/story_data.h"

namespace {

// Measures the document reader on a fixed 1280x800 interface tree, stopping at layout and
// recording, with no drawing. Screen holds the tree and reader, made afresh for each benchmark
// run, while app() and story() are created on first use and shared. Each benchmark checks both
// before building a Screen and skips with an error if either is unusable.
struct Screen {
  yt::Node root{"Root"};
  yt::game::DocumentReaderUI* reader = nullptr;
  // Takes the address of root, so root must stay declared above it.
  yt::UiTree tree{&root};
  Screen() {
    auto* screen = root.add<yt::Control>("Screen");
    screen->set_anchors_and_offsets_preset(yt::LayoutPreset::full_rect);
    auto theme = std::make_shared<yt::Theme>();
    theme->default_font = yt::game::PixelFont::get_font();
    theme->default_font_size = 24;
    screen->theme = theme;
    reader = screen->add<yt::game::DocumentReaderUI>();
    reader->set_geometry(0.19f, 0.81f, 0.12f, 0.87f);
    tree.set_size({1280, 800});
  }
};

// Opened once; a failure leaves null, which later calls return without trying again.
std::unique_ptr<yt::App>& app() {
  static std::unique_ptr<yt::App> a = [] {
    yt::AppOptions options;
    options.width = 1280;
    options.height = 800;
    std::string error;
    auto opened = yt::App::open(options, &error);
    if (!opened) std::fprintf(stderr, "bench_documents: %s\n", error.c_str());
    return opened;
  }();
  return a;
}

// A failed load gives empty data, so the count() checks in the benchmarks find no document and
// skip.
const yt::game::StoryData& story() {
  static const yt::game::StoryData data = [] {
    std::string error;
    auto d = yt::game::load_story_data(yt::ResourceRoots::standard(), &error);
    if (!d) std::fprintf(stderr, "bench_documents: %s\n", error.c_str());
    return d ? *d : yt::game::StoryData{};
  }();
  return data;
}

void BM_OpenDocument(benchmark::State& state, const char* id) {
  if (!app() || !story().documents.count(id)) {
    state.SkipWithError("no window or story data");
    return;
  }
  Screen screen;
  const auto& doc = story().documents.at(id);
  for (auto _ : state) {
    screen.reader->present(id, doc.title, doc.body);
    screen.reader->show();
    // Both layout passes are timed, so the figure covers filling, showing and laying out twice.
    screen.tree.layout();
    screen.tree.layout();
  }
}
// The middle word is just the label in the report; the string is the document's key.
BENCHMARK_CAPTURE(BM_OpenDocument, case, "case")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenDocument, newspaper, "newspaper")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenDocument, medical, "medical")->Unit(benchmark::kMillisecond);

void BM_ScrollLongCaseFile(benchmark::State& state) {
  if (!app() || !story().documents.count("case")) {
    state.SkipWithError("no window or story data");
    return;
  }
  Screen screen;
  const auto& doc = story().documents.at("case");
  std::string body = doc.body;
  for (int i = 0; i < 4; ++i) body += "\n\n" + doc.body;  // a file four times longer
  screen.reader->present("case", doc.title, body);
  screen.reader->show();
  // Settles the page before timing, so the loop measures scrolling alone.
  for (int i = 0; i < 3; ++i) screen.tree.layout();
  yt::CanvasList list;
  float y = 0;
  for (auto _ : state) {
    y += 7;
    // Wraps to the top past the end: with a limit of 100, y goes 98, then 105, which becomes 0.
    if (y > screen.reader->page_view()->max_scroll().y) y = 0;
    screen.reader->page_view()->set_scroll_vertical(y);
    screen.tree.layout();
    // Without clearing, each frame's commands would pile onto the last.
    list.clear();
    screen.tree.record(list);
  }
}
BENCHMARK(BM_ScrollLongCaseFile)->Unit(benchmark::kMillisecond);

}  // namespace
