/*
 * Turns a recorded rectangle into a two-step draw: its shader runs into a target with one texel
 * per block, then that target is spread over the rectangle. The geometry half is free of GL:
 * block_quad recognises a rectangle, block_cells finds the grid cells under a region, and
 * block_cover and block_stretch build the vertices for the two steps. CanvasBlockPass owns the GL
 * objects and keeps the cells, the block size and the saved GL state between calls. So
 * begin_blocks must have returned true before the caller draws the cover, calls end_blocks and
 * then draws one of the two stretches.
 */
#include "engine/render/canvas_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/log.h"

namespace yt {

namespace {

// Larger than any window's count of blocks; a region beyond it is drawn pixel by pixel.
constexpr int kMostBlocks = 16384;

glm::vec2 position_of(const CanvasVertex& v) { return {v.x, v.y}; }
glm::vec2 uv_of(const CanvasVertex& v) { return {v.u, v.v}; }

// Exact comparison is intended: the shared corners of a recorded rectangle are copies of one
// another. A NaN in any float field makes a vertex differ even from itself.
bool same_vertex(const CanvasVertex& a, const CanvasVertex& b) {
  return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.rgba == b.rgba && a.mode == b.mode;
}

// The tolerance grows with the size of `a` but never falls below 1e-5, so it suits both kinds of
// uv: about 0.00001 for coordinates in 0..1, and 0.00512 for a texel coordinate of 512.
bool nearly(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = glm::abs(a - b);
  const float scale = std::max({1.0f, std::fabs(a.x), std::fabs(a.y)});
  return d.x <= 1e-5f * scale && d.y <= 1e-5f * scale;
}

// The block's texel holds the colour the shader gave the block; the batch's own triangles
// read it back for each of their pixels. Rows of the target run bottom-up.
constexpr const char* kFetchStretchFragment = R"(#version 330 core
in vec2 v_screen;
uniform sampler2D u_blocks;
uniform float u_block;
uniform ivec2 u_first;
uniform int u_rows;
out vec4 frag_color;
void main() {
  ivec2 cell = ivec2(floor(v_screen / u_block)) - u_first;
  cell = clamp(ivec2(cell.x, u_rows - 1 - cell.y), ivec2(0), textureSize(u_blocks, 0) - 1);
  frag_color = texelFetch(u_blocks, cell, 0);
}
)";

}  // namespace

// Accepts only the order a, b, c, a, c, d with a at the smallest x and y. Rotated, mirrored or
// empty rectangles and mixed colours give nothing.
std::optional<BlockQuad> block_quad(std::span<const CanvasVertex> v) {
  if (v.size() != 6) return std::nullopt;
  if (!same_vertex(v[0], v[3]) || !same_vertex(v[2], v[4])) return std::nullopt;
  for (const CanvasVertex& each : v)
    if (each.rgba != v[0].rgba || each.mode != v[0].mode) return std::nullopt;
  const glm::vec2 a = position_of(v[0]), b = position_of(v[1]), c = position_of(v[2]), d = position_of(v[5]);
  // Corners in order: top-left, top-right, bottom-right, bottom-left.
  if (a.y != b.y || b.x != c.x || c.y != d.y || d.x != a.x) return std::nullopt;
  const float w = c.x - a.x, h = c.y - a.y;
  // Written as !(w > 0) so that a NaN size is refused along with zero and negative ones, before
  // the divisions below.
  if (!(w > 0.0f) || !(h > 0.0f) || !std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
  BlockQuad q;
  q.rect = Rect2(a.x, a.y, w, h);
  q.uv_origin = uv_of(v[0]);
  q.uv_per_x = (uv_of(v[1]) - q.uv_origin) / w;
  q.uv_per_y = (uv_of(v[5]) - q.uv_origin) / h;
  // Both triangles interpolate one affine uv only when the corners form a parallelogram.
  if (!nearly(uv_of(v[1]) + uv_of(v[5]) - q.uv_origin, uv_of(v[2]))) return std::nullopt;
  q.rgba = v[0].rgba;
  q.mode = v[0].mode;
  return q;
}

// Rounds outwards, so blocks that are only partly touched count too. With blocks of 3, a region
// from x = 7 to 20 gives first = floor(2.33) = 2 and end = ceil(6.67) = 7: five blocks, spanning 6
// to 21.
std::optional<BlockCells> block_cells(const Rect2& drawn, float block) {
  if (!(block > 0.0f) || !std::isfinite(block) || !drawn.has_area()) return std::nullopt;
  const glm::vec2 first = glm::floor(drawn.position / block);
  const glm::vec2 end = glm::ceil(drawn.end() / block);
  if (!std::isfinite(first.x) || !std::isfinite(first.y) || !std::isfinite(end.x) || !std::isfinite(end.y))
    return std::nullopt;
  const glm::vec2 count = end - first;
  if (count.x < 1.0f || count.y < 1.0f || count.x > kMostBlocks || count.y > kMostBlocks) return std::nullopt;
  // Keeps the conversion to int in range; a float too large for an int has no defined result.
  if (std::fabs(first.x) > 1e8f || std::fabs(first.y) > 1e8f) return std::nullopt;
  return BlockCells{glm::ivec2(first), glm::ivec2(count)};
}

// The cover usually reaches past the rectangle, so its uv may leave the rectangle's own range. For
// a rectangle from x = 7 to 20 with u from 0 to 1 and blocks of 3, the cover starts at x = 6,
// where u = -1/13. Whole blocks are needed so that each texel's centre falls on a block's centre,
// 7.5 for the first one here.
std::array<CanvasVertex, 6> block_cover(const BlockQuad& quad, const BlockCells& cells, float block) {
  const glm::vec2 p = glm::vec2(cells.first) * block;
  const glm::vec2 e = glm::vec2(cells.first + cells.count) * block;
  auto corner = [&](glm::vec2 at) {
    const glm::vec2 uv = quad.uv_origin + (at.x - quad.rect.position.x) * quad.uv_per_x +
                         (at.y - quad.rect.position.y) * quad.uv_per_y;
    return CanvasVertex{at.x, at.y, uv.x, uv.y, quad.rgba, quad.mode};
  };
  const CanvasVertex a = corner(p), b = corner({e.x, p.y}), c = corner(e), d = corner({p.x, e.y});
  return {a, b, c, a, c, d};
}

std::array<CanvasVertex, 6> block_stretch(const BlockQuad& quad, const BlockCells& cells, float block,
                                          glm::ivec2 capacity) {
  const glm::vec2 texels = glm::max(glm::vec2(capacity), glm::vec2(1.0f));
  auto corner = [&](glm::vec2 at) {
    const glm::vec2 in_cells = at / block - glm::vec2(cells.first);
    const glm::vec2 uv(in_cells.x / texels.x, (static_cast<float>(cells.count.y) - in_cells.y) / texels.y);
    // White, because the quad's colour already went into the shader step through block_cover and
    // would otherwise be multiplied in twice.
    return CanvasVertex{at.x, at.y, uv.x, uv.y, 0xffffffffu, static_cast<float>(CanvasMode::texture)};
  };
  const glm::vec2 p = quad.rect.position, e = quad.rect.end();
  const CanvasVertex a = corner(p), b = corner({e.x, p.y}), c = corner(e), d = corner({p.x, e.y});
  return {a, b, c, a, c, d};
}

// --- GL -------------------------------------------------------------------------------------------

void describe_canvas_vertices() {
  const GLsizei stride = sizeof(CanvasVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised, so each byte reaches the shader as 0..1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, mode)));
}

CanvasBlockPass::CanvasBlockPass(const std::string& canvas_vertex)
    : texture_(gl::make_texture()), framebuffer_(gl::make_framebuffer()), vao_(gl::make_vertex_array()),
      vbo_(gl::make_buffer()) {
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  // Room for two quads: the cover in vertices 0-5 and the stretch in 6-11. begin_blocks rewrites
  // both.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(12 * sizeof(CanvasVertex)), nullptr, GL_STREAM_DRAW);
  describe_canvas_vertices();
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  std::string error;
  fetch_stretch_ = gl::make_program(canvas_vertex, kFetchStretchFragment, &error);
  // Without this program valid() is false and begin_blocks refuses every request, so plain
  // stretches are off as well.
  if (!fetch_stretch_) {
    log::error("block stretch shader: " + error + "; block shaders run on every pixel");
    return;
  }
  const GLuint id = fetch_stretch_.id();
  fetch_screen_size_ = glGetUniformLocation(id, "u_screen_size");
  fetch_ndc_scale_ = glGetUniformLocation(id, "u_ndc_scale");
  fetch_view_origin_ = glGetUniformLocation(id, "u_view_origin");
  fetch_view_size_ = glGetUniformLocation(id, "u_view_size");
  fetch_block_ = glGetUniformLocation(id, "u_block");
  fetch_first_ = glGetUniformLocation(id, "u_first");
  fetch_rows_ = glGetUniformLocation(id, "u_rows");
  fetch_blocks_ = glGetUniformLocation(id, "u_blocks");
}

bool CanvasBlockPass::begin_blocks(const BlockQuad& quad, const BlockCells& cells, float block) {
  if (!fetch_stretch_) return false;
  // The capacity starts at zero, so the first call always allocates. Each axis grows by itself: a
  // 100x20 target asked for 40x50 becomes 100x50.
  if (cells.count.x > capacity_.x || cells.count.y > capacity_.y) {
    // Grown, never shrunk: the window's blocks are the usual size.
    const glm::ivec2 size = glm::max(capacity_, cells.count);
    GLint bound = 0;  // the batch's own texture, which the shader is about to read
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and GL's default minifying filter expects mipmaps; without
    // this it would be incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.id(), 0);
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
      log::error("block target of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                 " is incomplete; block shaders run on every pixel");
      // Dropping the program turns the pass off for good, so a failing allocation is not tried
      // again for each batch.
      fetch_stretch_.reset();
      return false;
    }
    // Recorded only once the framebuffer is complete, as block_stretch divides by it.
    capacity_ = size;
  }
  cells_ = cells;
  block_ = block;
  // Saved after any growth, which has already put its own bindings back, so this is the caller's
  // framebuffer.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous_framebuffer_);
  glGetIntegerv(GL_VIEWPORT, previous_viewport_);
  scissor_was_on_ = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_.id());
  glViewport(0, 0, cells.count.x, cells.count.y);
  // The scissor rectangle is in window pixels and would cut the small target at unrelated places.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);  // the target keeps the shader's colour and alpha as they are
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  const std::array<CanvasVertex, 6> cover = block_cover(quad, cells, block);
  const std::array<CanvasVertex, 6> stretch = block_stretch(quad, cells, block, capacity_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof cover), cover.data());
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(sizeof cover), static_cast<GLsizeiptr>(sizeof stretch),
                  stretch.data());
  return true;
}

// The same corner and extent as block_cover's quad, so with the viewport set to the cell count one
// block maps to one texel. First (2, 1) with block 3 gives an origin of (6, 3).
glm::vec2 CanvasBlockPass::view_origin() const { return glm::vec2(cells_.first) * block_; }
glm::vec2 CanvasBlockPass::view_size() const { return glm::vec2(cells_.count) * block_; }

// Blending is switched on regardless of its earlier state, so the pass expects a caller that draws
// with blending enabled. The pass's vertex array and buffer stay bound; a caller going on with its
// own vertices must bind its own array again.
void CanvasBlockPass::end_blocks() {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous_framebuffer_));
  glViewport(previous_viewport_[0], previous_viewport_[1], previous_viewport_[2], previous_viewport_[3]);
  if (scissor_was_on_) glEnable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
}

// Binds neither program nor texture; the caller sets both. The vertices are those of the latest
// begin_blocks.
void CanvasBlockPass::draw_plain_stretch() {
  glBindVertexArray(vao_.id());
  glDrawArrays(GL_TRIANGLES, 6, 6);
}

void CanvasBlockPass::use_fetch_stretch(glm::vec2 screen_size, float ndc_scale) {
  glUseProgram(fetch_stretch_.id());
  glUniform2f(fetch_screen_size_, screen_size.x, screen_size.y);
  glUniform1f(fetch_ndc_scale_, ndc_scale);
  // The view is the whole screen here, since this step draws to the window's framebuffer and not
  // to the block target.
  glUniform2f(fetch_view_origin_, 0.0f, 0.0f);
  glUniform2f(fetch_view_size_, screen_size.x, screen_size.y);
  glUniform1f(fetch_block_, block_);
  glUniform2i(fetch_first_, cells_.first.x, cells_.first.y);
  // The rows in use, not the target's height: the shader flips within them, so with 2 rows in a
  // target 8 high, cell row 0 reads texel row 1.
  glUniform1i(fetch_rows_, cells_.count.y);
  glUniform1i(fetch_blocks_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_.id());
}

}  // namespace yt
