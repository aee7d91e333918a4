/*
 * Draws a recorded canvas through GL. draw uploads the vertex list once, then walks the batches in
 * order: one with a working control shader is drawn by that shader, in blocks if draw_in_blocks
 * accepts it, and the others are split into runs drawn by plain programs. program_for compiles a
 * program on first use and keeps it for later frames. draw tracks the bound program, blending and
 * scissor in locals to avoid repeated GL calls, so a step that changes them elsewhere has to bring
 * those locals up to date.
 */
#include "engine/render/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/canvas_blocks.h"
#include "engine/render/canvas_cover.h"
#include "engine/render/canvas_runs.h"

namespace yt {
namespace {

// Positions arrive in interface pixels with y pointing down, and clip space has y up, hence the
// flip: in an 800 by 600 view at origin 0, (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1),
// before u_ndc_scale shrinks both. Adding 0.5 rounds the float mode to its integer.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_screen_size;
uniform float u_ndc_scale;
// The interface rectangle the target shows: the window, or the blocks a block shader runs on.
uniform vec2 u_view_origin;
uniform vec2 u_view_size;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_screen;
flat out int v_mode;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_screen = a_pos;
  v_mode = int(a_mode + 0.5);
  vec2 p = a_pos - u_view_origin;
  vec2 ndc = vec2(p.x / u_view_size.x * 2.0 - 1.0, 1.0 - p.y / u_view_size.y * 2.0);
  gl_Position = vec4(ndc * u_ndc_scale, 0.0, 1.0);
}
)";

// Shared by the plain program and every control shader. A batch's program is compiled for
// the vertex modes it holds (HAS_* below): a software rasteriser runs both sides of every
// branch, so the branches of modes a batch lacks are left out, and a batch of one mode
// branches not at all. Each mode reads exactly as in the full program.
constexpr const char* kFragmentHeader = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_screen;
flat in int v_mode;
uniform sampler2D u_texture;
uniform vec2 u_screen_size;
uniform float u_time;
out vec4 frag_color;
vec3 yt_linear_to_srgb(vec3 c) {
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
vec4 texel(vec2 uv) {
#if defined(HAS_COVERAGE) && !defined(HAS_TEXTURE) && !defined(HAS_SRGB)
  // Glyphs alone, or glyphs and solid colours: a solid vertex never reads the texture, so the
  // one lookup the glyphs need serves every pixel.
  return texture(u_texture, uv / vec2(textureSize(u_texture, 0)));
#else
#ifdef HAS_COVERAGE
  if (v_mode == 2) return texture(u_texture, uv / vec2(textureSize(u_texture, 0)));
#endif
  vec4 t = texture(u_texture, uv);
#if defined(HAS_SRGB) && defined(ONE_MODE)
  t.rgb = yt_linear_to_srgb(t.rgb);
#elif defined(HAS_SRGB)
  if (v_mode == 3) t.rgb = yt_linear_to_srgb(t.rgb);
#endif
  return t;
#endif
}
vec4 yt_base_color() {
#if defined(HAS_SOLID) && defined(ONE_MODE)
  return v_color;
#else
#ifdef HAS_SOLID
  if (v_mode == 0) return v_color;
#endif
  vec4 t = texel(v_uv);
#if defined(HAS_COVERAGE) && defined(ONE_MODE)
  return vec4(v_color.rgb, v_color.a * t.r);
#else
#ifdef HAS_COVERAGE
  if (v_mode == 2) return vec4(v_color.rgb, v_color.a * t.r);
#endif
  return t * v_color;
#endif
#endif
}
)";

// The version line and the mode defines of a program for the modes in `modes` (all when 0).
std::string fragment_prelude(std::uint8_t modes) {
  // Bit m of `modes` turns on names[m]. 0b0101 defines HAS_SOLID and HAS_COVERAGE, so the shader
  // still tests v_mode; 0b0100 defines HAS_COVERAGE and ONE_MODE, and the test disappears.
  if (modes == 0) modes = 0x0f;
  std::string s = "#version 330 core\n";
  const char* names[4] = {"HAS_SOLID", "HAS_TEXTURE", "HAS_COVERAGE", "HAS_SRGB"};
  int count = 0;
  for (int m = 0; m < 4; ++m) {
    if (!(modes & (1u << m))) continue;
    s += std::string("#define ") + names[m] + "\n";
    ++count;
  }
  if (count == 1) s += "#define ONE_MODE\n";
  return s;
}

constexpr const char* kPlainBody = R"(
void main() { frag_color = yt_base_color(); }
)";

// A control's source has to define fragment(), taking the unshaded colour and the uv and returning
// the final colour; without it the program fails to build.
constexpr const char* kShaderMain = R"(
void main() { frag_color = fragment(yt_base_color(), v_uv); }
)";

}  // namespace

CanvasRenderer::CanvasRenderer()
    : vao_(gl::make_vertex_array()), vbo_(gl::make_buffer()), white_(gl::make_texture()), blocks_(kVertex) {
  // The vertex array must be bound first and the buffer before the layout is described, because
  // attribute pointers record the array buffer bound at that moment.
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  describe_canvas_vertices();
  glBindVertexArray(0);

  // A bound sampler overrides the texture's own filter and wrap settings, so one texture can be
  // drawn nearest in one batch and linear in the next. Index 0 is nearest, 1 linear; draw relies
  // on that order.
  glGenSamplers(2, samplers_);
  for (int i = 0; i < 2; ++i) {
    const GLint f = i == 0 ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, f);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, f);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  const unsigned char white[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, white_.id());
  // Only level 0 is given and no filter is set on the texture. GL's default minifying filter
  // expects mipmaps, so the texture is complete only with one of the samplers bound.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, max_viewport_);
  program_for(nullptr, 0x0f);  // the plain program, compiled up front
}

CanvasRenderer::~CanvasRenderer() { glDeleteSamplers(2, samplers_); }

int CanvasRenderer::viewport_spread(int width, int height) const {
  if (width <= 0 || height <= 0) return 1;
  // Stepping down by 2 keeps the spread odd. With a limit of 16384 and a 1920 by 1080 target, 9 *
  // 1920 = 17280 is too wide and 7 * 1920 = 13440 fits, giving 7.
  int spread = kMaxViewportSpread;
  while (spread > 1 && (spread * width > max_viewport_[0] || spread * height > max_viewport_[1])) spread -= 2;
  return spread;
}

// Failed builds stay in the map too, so a broken shader is compiled and logged once per mode set,
// not every frame. Programs sit behind unique_ptr, so a returned reference stays valid when later
// calls add entries, as happens inside draw_in_blocks.
CanvasRenderer::Program& CanvasRenderer::program_for(const CanvasShader* shader, std::uint8_t modes) {
  modes &= 0x0f;
  if (modes == 0) modes = 0x0f;
  const std::string& body = shader ? shader->source() : std::string();
  auto& slot = programs_[std::make_pair(body, modes)];
  if (slot) return *slot;
  slot = std::make_unique<Program>();
  std::string error;
  // The prelude has to come first: GLSL wants #version ahead of everything else, and the header
  // tests the HAS_ defines.
  const std::string fragment = fragment_prelude(modes) + kFragmentHeader + (shader ? body + kShaderMain : kPlainBody);
  slot->program = gl::make_program(kVertex, fragment, &error);
  if (!slot->program) {
    slot->failed = true;
    if (shader) {
      last_shader_error_ = error;
      log::error("control shader failed, drawing unshaded: " + error);
    } else {
      log::error("canvas shader: " + error);
    }
    return *slot;
  }
  const GLuint id = slot->program.id();
  // A uniform the compiled variant doesn't use gets location -1, which glUniform calls silently
  // ignore, so the drawing code sets them all without checking.
  slot->screen_size = glGetUniformLocation(id, "u_screen_size");
  slot->ndc_scale = glGetUniformLocation(id, "u_ndc_scale");
  slot->view_origin = glGetUniformLocation(id, "u_view_origin");
  slot->view_size = glGetUniformLocation(id, "u_view_size");
  slot->time = glGetUniformLocation(id, "u_time");
  slot->texture = glGetUniformLocation(id, "u_texture");
  return *slot;
}

void CanvasRenderer::apply_params(Program& p, const CanvasMaterial& material) {
  // glUniform calls write to the bound program, so `p` must be in use already. Locations are
  // looked up once per name and cached, including -1 for a parameter the shader doesn't read.
  for (const auto& [name, value] : material.params()) {
    auto it = p.locations.find(name);
    if (it == p.locations.end()) it = p.locations.emplace(name, glGetUniformLocation(p.program.id(), name.c_str())).first;
    const GLint loc = it->second;
    if (loc < 0) continue;
    std::visit(
        [loc](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) glUniform1f(loc, v);
          else if constexpr (std::is_same_v<T, int>) glUniform1i(loc, v);
          else if constexpr (std::is_same_v<T, glm::vec2>) glUniform2f(loc, v.x, v.y);
          else if constexpr (std::is_same_v<T, glm::vec3>) glUniform3f(loc, v.x, v.y, v.z);
          else if constexpr (std::is_same_v<T, glm::vec4>) glUniform4f(loc, v.x, v.y, v.z, v.w);
          else glUniform4f(loc, v.r, v.g, v.b, v.a);
        },
        value);
  }
}

// Runs the control shader into a small block target, then stretches the result over the batch.
// Each return of false comes before any uniform of `p` is written, so the caller can go on to draw
// the batch pixel by pixel with its state intact.
bool CanvasRenderer::draw_in_blocks(const CanvasBatch& b, Program& p, const std::vector<CanvasVertex>& verts,
                                    const CanvasTarget& target, float ndc_scale) {
  const std::string& param_name = b.material->shader()->block_size_param();
  if (param_name.empty() || !blocks_.valid()) return false;
  const CanvasParam* param = b.material->param(param_name);
  const float* size = param ? std::get_if<float>(param) : nullptr;
  if (!size || !std::isfinite(*size)) return false;
  const float block = std::max(*size, 1.0f);  // as the shader reads it
  const auto quad = block_quad(std::span(verts).subspan(b.first, b.count));
  if (!quad) return false;
  // Only the part inside both the target and the clip gets blocks, so the shader doesn't run for
  // what is off screen.
  Rect2 drawn = quad->rect.intersection(Rect2(0, 0, target.width, target.height));
  if (b.clip) drawn = drawn.intersection(*b.clip);
  const auto cells = block_cells(drawn, block);
  if (!cells) return !drawn.has_area();  // nothing of it shows: done
  if (!blocks_.begin_blocks(*quad, *cells, block)) return false;
  // The shader, its parameters and its texture are bound: it runs once per block.
  glUniform2f(p.view_origin, blocks_.view_origin().x, blocks_.view_origin().y);
  glUniform2f(p.view_size, blocks_.view_size().x, blocks_.view_size().y);
  glUniform1f(p.ndc_scale, 1.0f);  // the block target's viewport is its own, not spread
  glDrawArrays(GL_TRIANGLES, 0, 6);
  blocks_.end_blocks();
  // Each pixel the batch covers takes its block's colour, blended as the shader's own would be.
  Program& stretch = program_for(nullptr, canvas_mode_bit(static_cast<float>(CanvasMode::texture)));
  // Either way the block colours are read from a texture: through the plain texture program with
  // nearest sampling, which keeps neighbouring blocks from blending into each other, or by
  // redrawing the batch's own triangles with the fetch program.
  if (blocks_.plain_stretch() && stretch.program) {
    glUseProgram(stretch.program.id());
    glUniform2f(stretch.screen_size, target.width, target.height);
    glUniform2f(stretch.view_origin, 0.0f, 0.0f);
    glUniform2f(stretch.view_size, target.width, target.height);
    glUniform1f(stretch.ndc_scale, ndc_scale);
    glUniform1f(stretch.time, static_cast<float>(target.time));
    glUniform1i(stretch.texture, 0);
    glBindTexture(GL_TEXTURE_2D, blocks_.texture());
    glBindSampler(0, samplers_[0]);
    blocks_.draw_plain_stretch();
  } else {
    blocks_.use_fetch_stretch({target.width, target.height}, ndc_scale);
    glBindVertexArray(vao_.id());
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  // draw binds this vertex array once, ahead of its loop, so it must be bound again before
  // returning.
  glBindVertexArray(vao_.id());
  return true;
}

void CanvasRenderer::draw(const CanvasList& list, const CanvasTarget& target) {
  last_draw_calls_ = 0;
  const auto& verts = list.vertices();
  if (verts.empty() || target.width <= 0 || target.height <= 0) return;

  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  // The capacity grows with half as much to spare and doesn't shrink: 40000 bytes reserve 60000,
  // which then serves any list up to that size.
  const size_t bytes = verts.size() * sizeof(CanvasVertex);
  // A fresh store every frame: the driver never waits for last frame's draws to finish.
  if (bytes > vbo_capacity_) vbo_capacity_ = bytes * 3 / 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);

  // Shapes reaching past the target (a panel below the window's edge, a scrolled page) would
  // be clipped into new triangles one by one, which a software rasteriser does slowly on
  // this thread. A viewport `spread` times the target's, centred on it, keeps them whole:
  // the rasteriser just leaves out what falls off the framebuffer.
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int spread = viewport_spread(viewport[2], viewport[3]);
  if (spread > 1) {
    // With a spread of 7 the viewport starts 3 widths to the left and 3 heights below and is 7
    // times as large. Scaling positions by 1/7 puts the target's edges at -1/7 and 1/7, exactly
    // the middle seventh, so nothing on screen moves.
    const int reach = (spread - 1) / 2;
    glViewport(viewport[0] - reach * viewport[2], viewport[1] - reach * viewport[3], spread * viewport[2],
               spread * viewport[3]);
  }
  const float ndc_scale = 1.0f / static_cast<float>(spread);

  const float sx = target.framebuffer_width / target.width;
  const float sy = target.framebuffer_height / target.height;
  Program* current = nullptr;
  // Uniform values belong to a program, so they are sent whenever the program changes and skipped
  // while it stays bound.
  auto use = [&](Program* p) {
    if (p == current) return;
    glUseProgram(p->program.id());
    glUniform2f(p->screen_size, target.width, target.height);
    glUniform1f(p->ndc_scale, ndc_scale);
    glUniform2f(p->view_origin, 0.0f, 0.0f);
    glUniform2f(p->view_size, target.width, target.height);
    glUniform1f(p->time, static_cast<float>(target.time));
    glUniform1i(p->texture, 0);
    current = p;
  };
  bool blending = true;
  auto blend = [&](bool on) {
    if (on == blending) return;
    if (on) glEnable(GL_BLEND); else glDisable(GL_BLEND);
    blending = on;
  };
  bool scissor_on = false;
  // What an opaque full-window rectangle (a menu's backdrop) hides is not drawn at all.
  const CanvasStart start = first_visible(list, Rect2(0, 0, target.width, target.height));
  for (size_t i = start.batch; i < list.batches().size(); ++i) {
    CanvasBatch b = list.batches()[i];
    // Drops the hidden front of the first visible batch; `b` is a copy, so the list is untouched.
    // With first 600, count 300 and start.vertex 660, it draws 240 vertices from 660. The count
    // must be reduced before `first` is overwritten.
    if (i == start.batch && start.vertex > b.first) {
      b.count -= start.vertex - b.first;
      b.first = start.vertex;
    }
    if (b.count == 0) continue;
    // A control shader that failed to compile draws the batch unshaded, as a plain one.
    Program* shaded = nullptr;
    if (b.material && b.material->shader()) {
      Program& sp = program_for(b.material->shader().get(), b.modes);
      if (!sp.failed) shaded = &sp;
    }
    if (shaded) {
      use(shaded);
      apply_params(*shaded, *b.material);
    }
    GLuint tex = white_.id();
    if (b.textured) tex = b.texture.lazy ? b.texture.lazy->gl_texture() : b.texture.id;
    // A texture name of 0 falls back to white, which leaves the vertex colour unchanged when
    // multiplied.
    glBindTexture(GL_TEXTURE_2D, tex ? tex : white_.id());
    glBindSampler(0, samplers_[b.filter == CanvasFilter::nearest ? 0 : 1]);
    if (b.clip) {
      const Rect2& c = *b.clip;
      if (!c.has_area()) continue;  // clipped away entirely
      // Edges round outwards so that partly covered pixels stay in, and y is flipped because GL
      // counts rows from the bottom. At scale 1.5 in a framebuffer 1080 high, a clip from 10.3 to
      // 30.3 gives y0 = 15 and y1 = 46, so the scissor starts at row 1034 and is 31 high.
      const int x0 = static_cast<int>(std::floor(c.left() * sx));
      const int x1 = static_cast<int>(std::ceil(c.right() * sx));
      const int y0 = static_cast<int>(std::floor(c.top() * sy));
      const int y1 = static_cast<int>(std::ceil(c.bottom() * sy));
      if (!scissor_on) glEnable(GL_SCISSOR_TEST);
      scissor_on = true;
      glScissor(x0, target.framebuffer_height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else if (scissor_on) {
      glDisable(GL_SCISSOR_TEST);
      scissor_on = false;
    }
    if (shaded) {
      // A control shader may make any pixel translucent: it always blends.
      blend(true);
      if (draw_in_blocks(b, *shaded, verts, target, ndc_scale)) {
        // The pass also left block values in this program's view and scale uniforms; clearing
        // `current` makes the next use() send the frame's values again, even for the same program.
        current = nullptr;  // the block pass used programs of its own
        ++last_draw_calls_;
        continue;
      }
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
      ++last_draw_calls_;
      continue;
    }
    for (const CanvasRun& run : split_canvas_runs(verts, b.first, b.count)) {
      Program& rp = program_for(nullptr, run.modes);
      if (!rp.program) continue;
      use(&rp);
      blend(!run.opaque);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
      ++last_draw_calls_;
    }
  }
  blend(true);
  // The scissor test has to be off on leaving, since the next draw starts with scissor_on false
  // without asking GL.
  if (scissor_on) glDisable(GL_SCISSOR_TEST);
  if (spread > 1) glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glBindSampler(0, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace yt
