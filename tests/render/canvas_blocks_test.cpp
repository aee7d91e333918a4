// Block shaders: the rectangle of a batch, the blocks a region touches, the covering quad, and
// on a real GL context the same pixels whether the shader runs per block or per pixel.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/canvas_blocks.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/gl_handles.h"
#include "tests/support/headless.h"

namespace yt {
namespace {

// One textured rectangle as the canvas records it. The tests that use this read only the vertices
// and draw nothing, so the texture id need not name a real texture.
CanvasList one_rect(const Rect2& r, const Rect2& uv, Color tint = Color(1, 1, 1, 1)) {
  CanvasList list;
  list.texture_rect(r, uv, CanvasTexture{7, nullptr}, CanvasFilter::nearest, tint);
  return list;
}

TEST(BlockQuad, ReadsTheCanvasRectangleWithItsUvAlongBothAxes) {
  // uv flipped vertically, as the 3D view's picture is drawn.
  const CanvasList list = one_rect(Rect2(10, 20, 200, 100), Rect2(0, 1, 1, -1), Color(0.5f, 1, 1, 1));
  const auto q = block_quad(list.vertices());
  ASSERT_TRUE(q);
  EXPECT_EQ(q->rect, Rect2(10, 20, 200, 100));
  EXPECT_EQ(q->uv_origin, glm::vec2(0, 1));
  // Slopes are uv per canvas pixel: u goes from 0 to 1 over 200 pixels, v from 1 down to 0 over
  // 100.
  EXPECT_FLOAT_EQ(q->uv_per_x.x, 1.0f / 200.0f);
  EXPECT_FLOAT_EQ(q->uv_per_x.y, 0.0f);
  EXPECT_FLOAT_EQ(q->uv_per_y.x, 0.0f);
  EXPECT_FLOAT_EQ(q->uv_per_y.y, -1.0f / 100.0f);
  EXPECT_EQ(q->rgba, list.vertices()[0].rgba);
  EXPECT_EQ(q->mode, static_cast<float>(CanvasMode::texture));
}

TEST(BlockQuad, RefusesWhatIsNotOneEvenRectangle) {
  const CanvasList good = one_rect(Rect2(0, 0, 64, 32), Rect2(0, 0, 1, 1));
  const std::vector<CanvasVertex> base = good.vertices();
  // The untouched list must be accepted first, or the refusals below would prove nothing about the
  // single change each case makes.
  ASSERT_TRUE(block_quad(base));

  struct Case {
    const char* what;
    void (*change)(std::vector<CanvasVertex>&);
  };
  // The six vertices are two triangles: top left, top right, bottom right, then top left, bottom
  // right, bottom left. Vertices 3 and 4 therefore repeat 0 and 2. The bent uv changes both copies
  // of the bottom right corner, so the copies still agree and only the even slope is broken, while
  // the broken corner moves one copy alone.
  const Case cases[] = {
      {"two rectangles", [](std::vector<CanvasVertex>& v) { v.insert(v.end(), v.begin(), v.end()); }},
      {"one triangle", [](std::vector<CanvasVertex>& v) { v.resize(3); }},
      {"a gradient", [](std::vector<CanvasVertex>& v) { v[1].rgba = 0xff0000ffu; }},
      {"mixed modes", [](std::vector<CanvasVertex>& v) { v[5].mode = 0.0f; }},
      {"a slanted edge", [](std::vector<CanvasVertex>& v) { v[1].y += 3.0f; }},
      {"a uv that bends", [](std::vector<CanvasVertex>& v) { v[2].u = v[4].u = 0.5f; }},
      {"a broken shared corner", [](std::vector<CanvasVertex>& v) { v[3].x += 1.0f; }},
      {"no width", [](std::vector<CanvasVertex>& v) { v[1].x = v[2].x = v[4].x = v[0].x; }},
  };
  for (const Case& c : cases) {
    std::vector<CanvasVertex> v = base;
    c.change(v);
    EXPECT_FALSE(block_quad(v)) << c.what;
  }
}

TEST(BlockCells, CoverEveryPixelOfTheRegionOnTheGridFromTheOrigin) {
  struct Case {
    Rect2 drawn;
    float block;
    glm::ivec2 first, count;
  };
  // The first block is the floor of the near edge over the block size, and the count runs to the
  // ceiling of the far edge. For 7 to 17 with blocks of 3 that is floor(2.33) = 2 up to ceil(5.67)
  // = 6, so 4 columns. Left of the origin the rounding must still go down: -4 to 2 starts at -2,
  // where cutting off the fraction would give -1 and lose a column.
  const Case cases[] = {
      {Rect2(0, 0, 1280, 800), 3, {0, 0}, {427, 267}},   // the last blocks hang over the window
      {Rect2(0, 0, 1281, 799), 3, {0, 0}, {427, 267}},   // odd sizes
      {Rect2(0, 0, 12, 12), 3, {0, 0}, {4, 4}},          // a size the block divides
      {Rect2(7, 5, 10, 4), 3, {2, 1}, {4, 2}},           // not at the origin: the grid stays put
      {Rect2(-4, -1, 6, 3), 3, {-2, -1}, {3, 2}},        // left of and above the origin
      {Rect2(0, 0, 10, 10), 4, {0, 0}, {3, 3}},
      {Rect2(1, 1, 1, 1), 3, {0, 0}, {1, 1}},
      {Rect2(2.5f, 0, 5, 2), 2.5f, {1, 0}, {2, 1}},      // a fractional block
  };
  for (const Case& c : cases) {
    const auto cells = block_cells(c.drawn, c.block);
    ASSERT_TRUE(cells) << c.drawn.position.x << "," << c.drawn.position.y;
    EXPECT_EQ(cells->first, c.first) << c.drawn.position.x << "," << c.drawn.position.y;
    EXPECT_EQ(cells->count, c.count) << c.drawn.size.x << "x" << c.drawn.size.y;
  }
  // An empty region and a block size of zero or less have no grid, and the result is empty instead
  // of a count.
  EXPECT_FALSE(block_cells(Rect2(0, 0, 0, 10), 3));
  EXPECT_FALSE(block_cells(Rect2(0, 0, 10, 10), 0));
  EXPECT_FALSE(block_cells(Rect2(0, 0, 10, 10), -2));
  // A billion columns is refused too, although the region and the block size are each valid.
  EXPECT_FALSE(block_cells(Rect2(0, 0, 1e9f, 10), 1));
}

TEST(BlockCover, CarriesTheUvOutToTheBlocksCorners) {
  const CanvasList list = one_rect(Rect2(1, 2, 10, 4), Rect2(0, 1, 1, -1));
  const auto q = block_quad(list.vertices());
  ASSERT_TRUE(q);
  // Four by two blocks of 3 cover 0 to 12 and 0 to 6, more than the rectangle's 1 to 11 and 2 to
  // 6. The uv has to go on at the same slope past the rectangle's edges; squeezing it into the
  // larger quad would shift what each block samples.
  const BlockCells cells{{0, 0}, {4, 2}};
  const auto cover = block_cover(*q, cells, 3.0f);
  EXPECT_EQ(cover[0].x, 0.0f);
  EXPECT_EQ(cover[0].y, 0.0f);
  EXPECT_EQ(cover[2].x, 12.0f);
  EXPECT_EQ(cover[2].y, 6.0f);
  // The slopes are 1/10 per pixel across and -1/4 down. One pixel left gives 0 - 0.1, and two
  // pixels up give 1 + 0.5.
  EXPECT_FLOAT_EQ(cover[0].u, -0.1f);   // one pixel left of the rectangle
  EXPECT_FLOAT_EQ(cover[0].v, 1.5f);    // two pixels above it
  EXPECT_FLOAT_EQ(cover[2].u, 1.1f);
  // The bottom edges of the blocks and of the rectangle both lie at 6, so v comes to exactly 0
  // here.
  EXPECT_FLOAT_EQ(cover[2].v, 1.0f - 4.0f / 4.0f * 1.0f);
  EXPECT_TRUE(block_quad(cover));       // still a rectangle in the canvas's order
  for (const CanvasVertex& v : cover) EXPECT_EQ(v.rgba, q->rgba);
}

TEST(BlockStretch, EveryPixelCentreReadsItsOwnBlock) {
  struct Case {
    Rect2 rect;
    float block;
    glm::ivec2 capacity;
  };
  // The capacity is the size in texels of the target that holds one texel per block. Three cases
  // fit their blocks exactly. The second needs only 11 by 7 of its 40 by 40 texels, so its uv must
  // be scaled by the target's size and not by the number of blocks.
  const Case cases[] = {
      {Rect2(0, 0, 64, 40), 3, {22, 14}},
      {Rect2(7, 5, 31, 17), 3, {40, 40}},  // a target larger than the blocks
      {Rect2(-5, -2, 20, 9), 4, {6, 3}},
      {Rect2(2, 1, 9, 5), 1, {9, 5}},
  };
  for (const Case& c : cases) {
    const CanvasList list = one_rect(c.rect, Rect2(0, 0, 1, 1));
    const auto q = block_quad(list.vertices());
    ASSERT_TRUE(q);
    const auto cells = block_cells(c.rect, c.block);
    ASSERT_TRUE(cells);
    // These vertices draw the stored blocks back over the original rectangle, not over the larger
    // block cover, so partly covered blocks at the edges are cut off there.
    const auto s = block_stretch(*q, *cells, c.block, c.capacity);
    EXPECT_EQ(s[0].x, c.rect.left());
    EXPECT_EQ(s[2].y, c.rect.bottom());
    for (const CanvasVertex& v : s) EXPECT_EQ(v.rgba, 0xffffffffu);
    // uv is affine over the rectangle: interpolate it at each pixel's centre.
    const glm::vec2 uv0(s[0].u, s[0].v), du((s[1].u - s[0].u) / c.rect.size.x, (s[1].v - s[0].v) / c.rect.size.x);
    // Vertex 5 is the bottom left corner, so its difference from vertex 0 is the slope straight
    // down.
    const glm::vec2 dv((s[5].u - s[0].u) / c.rect.size.y, (s[5].v - s[0].v) / c.rect.size.y);
    for (float y = c.rect.top() + 0.5f; y < c.rect.bottom(); y += 1.0f)
      for (float x = c.rect.left() + 0.5f; x < c.rect.right(); x += 1.0f) {
        const glm::vec2 uv = uv0 + (x - c.rect.left()) * du + (y - c.rect.top()) * dv;
        // Turns the uv into the texel that nearest sampling would read. In the second case the
        // pixel centre 9.5 lies 9.5/3 - 2 = 1.17 blocks from the first column, so it must read
        // texel 1.
        const glm::ivec2 texel(static_cast<int>(std::floor(uv.x * c.capacity.x)),
                               static_cast<int>(std::floor(uv.y * c.capacity.y)));
        // With the whole block sizes used here, a centre at a half pixel never falls on a block
        // border, so this floor is not at the mercy of rounding.
        const glm::ivec2 block(static_cast<int>(std::floor(x / c.block)), static_cast<int>(std::floor(y / c.block)));
        ASSERT_EQ(texel.x, block.x - cells->first.x) << x << "," << y;
        // The target's row 0 is the lowest row of blocks. In the second case the top pixel row, y
        // = 5.5, is in block row 1, the first of 7, and must read texel row 6.
        ASSERT_EQ(texel.y, cells->count.y - 1 - (block.y - cells->first.y)) << x << "," << y;  // rows bottom-up
      }
  }
}

// A coarse-pixel shader in the form block shaders take: the batch texture sampled at the
// block's centre (through the uv's slope per pixel), a pattern by block, and the alpha kept.
constexpr const char* kBlockShader = R"(
uniform float cell_size;
vec4 fragment(vec4 color, vec2 uv) {
  float block = max(cell_size, 1.0);
  vec2 cell = floor(v_screen / block);
  vec2 centre = (cell + 0.5) * block;
  float sx = dFdx(v_screen.x);
  float sy = dFdy(v_screen.y);
  vec2 duv_dx = abs(sx) > 1e-4 ? dFdx(uv) / sx : vec2(0.0);
  vec2 duv_dy = abs(sy) > 1e-4 ? dFdy(uv) / sy : vec2(0.0);
  vec4 c = texel(uv + duv_dx * (centre.x - v_screen.x) + duv_dy * (centre.y - v_screen.y)) * v_color;
  float pattern = fract((cell.x * 0.5 + cell.y * 0.25)) * 0.2;
  return vec4(clamp(c.rgb + pattern - 0.1, 0.0, 1.0), c.a);
}
)";

// Renders one textured rectangle through the same shader twice, once per pixel and once per block,
// and compares the pixels read back. The shader rounds to block centres itself, so both ways
// should give the same blocks.
class BlockShaderRender : public ::testing::Test {
 protected:
  static constexpr int kTexW = 37, kTexH = 23;  // texels that fall unevenly on the blocks

  void SetUp() override { open(160, 100); }
  void TearDown() override { close(); }
  // A window of its own for each size, with the renderer and the picture in its context.
  void open(int w, int h) {
    // A window of the right size is kept together with its renderer and picture, so successive
    // cases of one size also run on a renderer that has already drawn.
    if (app_ && app_->width() == w && app_->height() == h) return;
    close();
    app_ = test::open_headless_app(w, h);
    ASSERT_TRUE(app_);
    renderer_ = std::make_unique<CanvasRenderer>();
    std::vector<std::uint8_t> rgba(static_cast<size_t>(kTexW) * kTexH * 4);
    // The casts wrap at 256, for example 7 * 37 = 259 becomes 3, so neighbouring texels differ
    // strongly and a sample taken one texel off shows. Every third texel is half transparent,
    // which brings the background into the comparison.
    for (int i = 0; i < kTexW * kTexH; ++i) {
      rgba[static_cast<size_t>(i) * 4 + 0] = static_cast<std::uint8_t>(i * 37);
      rgba[static_cast<size_t>(i) * 4 + 1] = static_cast<std::uint8_t>(i * 91 + 13);
      rgba[static_cast<size_t>(i) * 4 + 2] = static_cast<std::uint8_t>(i * 53 + 101);
      rgba[static_cast<size_t>(i) * 4 + 3] = static_cast<std::uint8_t>(i % 3 == 0 ? 128 : 255);
    }
    picture_ = gl::make_texture();
    glBindTexture(GL_TEXTURE_2D, picture_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTexW, kTexH, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  void close() {
    // The renderer and the texture own GL objects, which must be deleted while the app's context
    // still exists, so the app goes last.
    renderer_.reset();
    picture_.reset();
    app_.reset();
  }

  struct Look {
    Rect2 rect;
    float block;
    Color tint;
    std::optional<Rect2> clip;
  };
  static Look look(Rect2 rect, float block, Color tint = Color(1, 1, 1, 1), std::optional<Rect2> clip = {}) {
    return {rect, block, tint, clip};
  }
  // The window drawn with the shader declared per block (or not) over a patterned background.
  Pixels render(const Look& look, bool per_block) {
    // Green fills the upper half and the clear colour stays in the lower one, so translucent
    // texels are blended over two different backgrounds.
    CanvasList list;
    list.rect(Rect2(0, 0, static_cast<float>(app_->width()), static_cast<float>(app_->height()) / 2),
              Color(0.2f, 0.6f, 0.3f, 1));
    // This argument is all that differs between the two ways: it names the uniform that holds the
    // block size.
    const auto shader = std::make_shared<CanvasShader>(kBlockShader, per_block ? "cell_size" : "");
    CanvasMaterial material(shader);
    material.set_param("cell_size", look.block);
    list.set_clip(look.clip);
    list.set_material(&material);
    list.texture_rect(look.rect, Rect2(0, 1, 1, -1), CanvasTexture{picture_.id(), nullptr}, CanvasFilter::nearest,
                      look.tint);
    list.set_material(nullptr);
    list.set_clip(std::nullopt);
    list.rect(Rect2(3, 3, 4, 4), Color(1, 1, 1, 1));  // drawn after: the canvas state is whole again
    glViewport(0, 0, app_->drawable_width(), app_->drawable_height());
    glClearColor(0.05f, 0.1f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_->draw(list, {app_->drawable_width(), app_->drawable_height(), static_cast<float>(app_->width()),
                           static_cast<float>(app_->height()), 0});
    glFinish();
    // Without this check a shader that failed to compile could draw the same wrong picture both
    // ways and still pass the comparison.
    EXPECT_EQ(renderer_->last_shader_error(), "");
    return app_->read_pixels();
  }
  // The largest difference of any channel of any pixel.
  static int largest_difference(const Pixels& a, const Pixels& b) {
    // One more than two bytes can differ by, so pictures of different sizes fail at any tolerance.
    if (a.rgba.size() != b.rgba.size()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) most = std::max(most, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return most;
  }

  // Builds the text for a failed comparison: the number of differing pixels and the place of the
  // first six. Only the red values are printed, so a pixel that differs in another channel can
  // show two equal numbers.
  static std::string where_different(const Pixels& a, const Pixels& b) {
    int n = 0;
    std::string first;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
        bool same = true;
        for (int k = 0; k < 4; ++k) same = same && a.rgba[i + k] == b.rgba[i + k];
        if (same) continue;
        if (n++ < 6) first += " (" + std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(a.rgba[i]) + "/" + std::to_string(b.rgba[i]) + ")";
      }
    return ": " + std::to_string(n) + " pixels differ" + first;
  }
  // Members are destroyed in reverse order, so here too the picture and the renderer go before the
  // app; keep the app first.
  std::unique_ptr<App> app_;
  std::unique_ptr<CanvasRenderer> renderer_;
  gl::Texture picture_;
};

TEST_F(BlockShaderRender, DrawsThePixelsThePerPixelShaderDraws) {
  struct Case {
    const char* what;
    int window_w, window_h;
    Look look;
    int tolerance;  // 0: the same bytes
  };
  // Each case strains the grid in its own way. At a width of 160, blocks of 3 leave a last column
  // one pixel wide (53 * 3 = 159), and blocks of 7 leave one of six. A block size of 0.25 is
  // raised to 1 by the shader, so the per-block way must use the same lower limit for its grid.
  const Case cases[] = {
      {"the whole window", 160, 100, look(Rect2(0, 0, 160, 100), 3), 0},
      {"odd window", 161, 101, look(Rect2(0, 0, 161, 101), 3), 0},
      {"off the origin, odd size", 160, 100, look(Rect2(7, 5, 121, 73), 3), 0},
      {"a block that does not divide", 160, 100, look(Rect2(0, 0, 160, 100), 7), 0},
      {"block of one pixel", 160, 100, look(Rect2(2, 1, 150, 90), 1), 0},
      {"block size below one", 160, 100, look(Rect2(2, 1, 150, 90), 0.25f), 0},
      {"a fractional block", 160, 100, look(Rect2(1, 2, 140, 80), 2.5f), 0},
      {"hanging out of the window", 160, 100, look(Rect2(-20, -11, 200, 130), 4), 0},
      {"clipped", 160, 100, look(Rect2(0, 0, 160, 100), 3, Color(1, 1, 1, 1), Rect2(11, 9, 50, 31)), 0},
      // Translucent over a background: the block's colour is kept in 8 bits before blending.
      {"tinted and translucent", 160, 100, look(Rect2(4, 4, 150, 90), 3, Color(0.9f, 0.8f, 0.7f, 0.6f)), 1},
  };
  for (const Case& c : cases) {
    open(c.window_w, c.window_h);
    const Pixels per_pixel = render(c.look, false);
    const Pixels per_block = render(c.look, true);
    EXPECT_LE(largest_difference(per_pixel, per_block), c.tolerance) << c.what << where_different(per_pixel, per_block);
  }
}

// The rectangle begins at 400,300 in a window of 160 by 100, so no block of it is visible. The
// per-block way must cope with an empty region and still leave the background and the small square
// drawn afterwards as they are.
TEST_F(BlockShaderRender, NothingShowsOfARectangleOutsideTheWindow) {
  const Look away = look(Rect2(400, 300, 50, 50), 3);
  EXPECT_EQ(largest_difference(render(away, false), render(away, true)), 0);
}

}  // namespace
}  // namespace yt
