#pragma once
// Block shaders: a control shader whose colour is the same over every square block of the
// interface (a coarse-pixel filter) runs once per block into a small target, and the target is
// stretched over the control's own pixels. A software rasteriser pays per window pixel, so a
// 3-pixel block costs a ninth of the shader's work; the pixels drawn, and their colours, are
// those of the shader run on every pixel.
//
// The grid starts at the interface's origin; block (i, j) covers [i·b, (i+1)·b) × [j·b, (j+1)·b).
// The shader is run with v_screen at the block's centre and the uv of that point.
#include <array>
#include <optional>
#include <span>
#include <string>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/math/rect.h"
#include "engine/render/canvas.h"
#include "engine/render/gl_handles.h"

namespace yt {

// A batch that is one axis-aligned rectangle of one colour and mode, with uv varying affinely
// over it: uv(p) = uv_origin + (p.x - rect.x)·uv_per_x + (p.y - rect.y)·uv_per_y.
struct BlockQuad {
  Rect2 rect;
  glm::vec2 uv_origin{0.0f};
  glm::vec2 uv_per_x{0.0f};
  glm::vec2 uv_per_y{0.0f};
  std::uint32_t rgba = 0;
  float mode = 0.0f;
};

// The rectangle of a batch's six vertices as the canvas records a rectangle (a, b, c, a, c, d
// going round its corners), or nothing when they are anything else.
std::optional<BlockQuad> block_quad(std::span<const CanvasVertex> vertices);

// The blocks a drawn region touches: `first` is the block of its top-left pixel, `count` how
// many blocks across and down. Nothing when the region has no area or the block is not a
// positive size.
struct BlockCells {
  glm::ivec2 first{0};
  glm::ivec2 count{0};
};
std::optional<BlockCells> block_cells(const Rect2& drawn, float block);

// The quad that covers `cells` whole, with the uv and colour of `quad` carried out to its
// corners, in the canvas's rectangle order.
std::array<CanvasVertex, 6> block_cover(const BlockQuad& quad, const BlockCells& cells, float block);

// The rectangle of `quad` again, white, its uv reading the block target (`capacity` texels,
// rows bottom-up, cell `first` in texel 0 of the top row of `cells`): sampled with nearest
// filtering, each pixel reads its own block. Exact for blocks of whole pixels, whose edges never
// meet a pixel's centre.
std::array<CanvasVertex, 6> block_stretch(const BlockQuad& quad, const BlockCells& cells, float block,
                                          glm::ivec2 capacity);

// Points attributes 0-3 of the bound vertex array at the fields of CanvasVertex in the bound
// array buffer: position, uv, colour and mode, as every canvas program reads them.
void describe_canvas_vertices();

// The GL side: the small target the shader runs into, and the stretch back onto the window.
class CanvasBlockPass {
 public:
  // `canvas_vertex` is the canvas's vertex shader, for the stretch of blocks of a fractional
  // size: it draws the batch's own triangles, so exactly the pixels the shader would have drawn
  // are written.
  explicit CanvasBlockPass(const std::string& canvas_vertex);
  bool valid() const { return static_cast<bool>(fetch_stretch_); }

  // Binds the block target for `cells` of `quad` (made or grown as needed), with blending and
  // scissor off, and binds the pass's own vertex array holding the covering quad (vertices 0-5)
  // and the stretch (6-11). The caller's program, with u_view_origin / u_view_size set from
  // view_origin() / view_size(), draws vertices 0-5; end_blocks() puts back the framebuffer, the
  // viewport, the scissor test and blending. False (nothing changed) without a usable target.
  bool begin_blocks(const BlockQuad& quad, const BlockCells& cells, float block);
  glm::vec2 view_origin() const;
  glm::vec2 view_size() const;
  void end_blocks();

  // The block target, to be drawn with the canvas's plain texture program and nearest
  // filtering through vertices 6-11 (draw_plain_stretch) when the blocks are whole pixels:
  // a plain textured rectangle is what a software rasteriser draws fastest.
  bool plain_stretch() const { return block_ == static_cast<float>(static_cast<int>(block_)); }
  GLuint texture() const { return texture_.id(); }
  void draw_plain_stretch();
  // Otherwise: binds a program that reads each pixel's block and the target on texture unit 0;
  // the caller draws the batch's own triangles from its vertex array.
  void use_fetch_stretch(glm::vec2 screen_size, float ndc_scale);

 private:
  gl::Texture texture_;
  gl::Framebuffer framebuffer_;
  glm::ivec2 capacity_{0};
  gl::VertexArray vao_;
  gl::Buffer vbo_;
  gl::Program fetch_stretch_;
  GLint fetch_screen_size_ = -1, fetch_ndc_scale_ = -1, fetch_view_origin_ = -1, fetch_view_size_ = -1;
  GLint fetch_block_ = -1, fetch_first_ = -1, fetch_rows_ = -1, fetch_blocks_ = -1;
  BlockCells cells_;
  float block_ = 1.0f;
  GLint previous_framebuffer_ = 0;
  GLint previous_viewport_[4] = {0, 0, 0, 0};
  bool scissor_was_on_ = false;
};

}  // namespace yt
