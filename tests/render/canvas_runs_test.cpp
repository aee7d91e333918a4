// A batch goes to the driver as runs: large shapes of one mode alone (opaque solid ones without
// blending), the small shapes between them together, in their order; the picture stays the same.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/render/canvas_renderer.h"
#include "engine/render/canvas_runs.h"
#include "engine/render/gl_handles.h"
#include "tests/support/headless.h"

namespace yt {
namespace {

const Color kOpaque(0.2f, 0.4f, 0.6f, 1);
const Color kHalf(0, 0, 0, 0.5f);

// A shape of the list, as the runs see it.
enum class Shape { big_opaque, big_translucent, small_solid, glyph, big_glyph };

void add(CanvasList& list, Shape s) {
  const CanvasTexture atlas{7, nullptr};
  switch (s) {
    case Shape::big_opaque: list.rect(Rect2(0, 0, 200, 100), kOpaque); break;
    case Shape::big_translucent: list.rect(Rect2(0, 0, 200, 100), kHalf); break;
    case Shape::small_solid: list.rect(Rect2(0, 0, 20, 10), kOpaque); break;
    case Shape::glyph:
      list.texture_rect(Rect2(0, 0, 12, 12), Rect2(0, 0, 12, 12), atlas, CanvasFilter::nearest, kOpaque,
                        CanvasMode::coverage);
      break;
    case Shape::big_glyph:
      list.texture_rect(Rect2(0, 0, 200, 200), Rect2(0, 0, 12, 12), atlas, CanvasFilter::nearest, kOpaque,
                        CanvasMode::coverage);
      break;
  }
}

std::string describe(const std::vector<CanvasRun>& runs) {
  std::string out;
  for (const CanvasRun& r : runs) {
    if (!out.empty()) out += " ";
    out += std::to_string(r.count / 6) + (r.opaque ? "o" : "") + ":" + std::to_string(r.modes);
  }
  return out;
}

TEST(CanvasRuns, LargeShapesOfOneModeGoAloneAndSmallOnesTogether) {
  const std::uint8_t solid = canvas_mode_bit(0), glyphs = canvas_mode_bit(2);
  const std::string s = std::to_string(solid), g = std::to_string(glyphs), sg = std::to_string(solid | glyphs);
  struct Case {
    const char* name;
    std::vector<Shape> shapes;
    std::string runs;  // per run: quads, "o" when drawn without blending, mode bits
  } const cases[] = {
      {"small text on small panels stays one draw", {Shape::small_solid, Shape::glyph, Shape::small_solid, Shape::glyph},
       "4:" + sg},
      {"a panel under its text", {Shape::big_opaque, Shape::glyph, Shape::glyph}, "1o:" + s + " 2:" + g},
      {"two panels with text between", {Shape::big_opaque, Shape::glyph, Shape::big_opaque},
       "1o:" + s + " 1:" + g + " 1o:" + s},
      // An opaque small panel next to a large one is drawn unblended with it.
      {"a small opaque panel joins a large one", {Shape::big_opaque, Shape::glyph, Shape::small_solid, Shape::big_opaque},
       "1o:" + s + " 1:" + g + " 2o:" + s},
      {"a translucent panel blends", {Shape::big_translucent, Shape::glyph}, "1:" + s + " 1:" + g},
      {"opaque and translucent panels apart", {Shape::big_opaque, Shape::big_translucent}, "1o:" + s + " 1:" + s},
      {"adjacent large panels of one kind share a run", {Shape::big_opaque, Shape::big_opaque}, "2o:" + s},
      {"a large glyph run goes alone", {Shape::small_solid, Shape::big_glyph, Shape::small_solid},
       "1:" + s + " 1:" + g + " 1:" + s},
  };
  for (const Case& c : cases) {
    CanvasList list;
    for (Shape shape : c.shapes) add(list, shape);
    ASSERT_EQ(list.batches().size(), 1u) << c.name;
    const CanvasBatch& b = list.batches()[0];
    const std::vector<CanvasRun> runs = split_canvas_runs(list.vertices(), b.first, b.count);
    EXPECT_EQ(describe(runs), c.runs) << c.name;
    // Together, in order, the runs are the batch.
    std::uint32_t next = b.first;
    for (const CanvasRun& r : runs) {
      EXPECT_EQ(r.first, next) << c.name;
      next += r.count;
    }
    EXPECT_EQ(next, b.first + b.count) << c.name;
  }
}

TEST(CanvasRuns, ARangeIsSplitOnlyWithinItself) {
  CanvasList list;
  add(list, Shape::big_opaque);
  add(list, Shape::glyph);
  add(list, Shape::big_opaque);
  const auto& v = list.vertices();
  // From the middle of the list (where an opaque backdrop starts the visible part).
  EXPECT_EQ(describe(split_canvas_runs(v, 6, 12)), "1:" + std::to_string(canvas_mode_bit(2)) + " 1o:" +
                                                       std::to_string(canvas_mode_bit(0)));
  EXPECT_TRUE(split_canvas_runs(v, 0, 0).empty());
  EXPECT_TRUE(split_canvas_runs(v, 18, 6).empty());  // past the end
  EXPECT_EQ(split_canvas_runs(v, 12, 100).back().first + split_canvas_runs(v, 12, 100).back().count, 18u);
}

// On a real context: panels, a translucent veil and glyphs give the colours blending gives,
// whether a shape went alone (and unblended) or with others.
TEST(CanvasRuns, RunsDrawTheSamePictureAsBlendingEverything) {
  auto app = test::open_headless_app(320, 200);
  ASSERT_TRUE(app);
  CanvasRenderer renderer;
  gl::Texture atlas = gl::make_texture();
  const std::vector<unsigned char> full(4 * 4 * 4, 255);  // red 255: a glyph covering its whole cell
  glBindTexture(GL_TEXTURE_2D, atlas.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, full.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  CanvasList list;
  list.rect(Rect2(0, 0, 320, 200), Color(1, 1, 1, 1));          // large opaque: alone, unblended
  list.rect(Rect2(0, 0, 160, 200), Color(0, 0, 0, 0.5f));       // large translucent veil
  list.texture_rect(Rect2(10, 10, 4, 4), Rect2(0, 0, 4, 4), CanvasTexture{atlas.id(), nullptr}, CanvasFilter::nearest,
                    Color(1, 0, 0, 1), CanvasMode::coverage);   // a glyph on the veil
  list.rect(Rect2(200, 50, 100, 100), Color(0, 0, 1, 1));       // small opaque panel, with the glyph
  list.rect(Rect2(180, 20, 130, 160), Color(0, 1, 0, 0.25f));   // large translucent over it
  glViewport(0, 0, app->drawable_width(), app->drawable_height());
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.draw(list, {app->drawable_width(), app->drawable_height(), 320, 200, 0});
  glFinish();
  EXPECT_GT(renderer.last_draw_calls(), 1);  // it did go as several runs
  const Pixels px = app->read_pixels();
  auto at = [&](int x, int y) {
    const unsigned char* p = &px.rgba[(static_cast<size_t>(y) * px.width + x) * 4];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  auto near = [](std::vector<int> got, std::vector<int> want) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - want[i]) > 2) return false;
    return true;
  };
  EXPECT_TRUE(near(at(300, 190), {255, 255, 255}));  // the white ground, no magenta through
  EXPECT_TRUE(near(at(80, 100), {128, 128, 128}));    // veiled
  EXPECT_TRUE(near(at(11, 11), {255, 0, 0}));         // the glyph over the veil
  EXPECT_TRUE(near(at(250, 100), {0, 64, 191}));      // blue under a quarter of green
  EXPECT_TRUE(near(at(190, 30), {191, 255, 191}));    // white under a quarter of green
}

}  // namespace
}  // namespace yt
