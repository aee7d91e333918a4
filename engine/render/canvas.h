#pragma once
// The 2D canvas: one list of triangles per frame for the whole interface, cut into as few
// batches as possible. A batch changes only when the texture, the filter, the screen shader
// or the clip rectangle changes; untextured shapes join whatever batch is open, so panels and
// text drawn in a row stay one draw call. Recording is plain data (testable without GL);
// CanvasRenderer submits it.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/gl_handles.h"

namespace yt {

class Texture2D;

// A texture made on demand at submission (the glyph atlas uploads what it gained this frame).
class LazyTexture {
 public:
  virtual ~LazyTexture() = default;
  virtual GLuint gl_texture() const = 0;
};

enum class CanvasFilter { nearest, linear };

// How a vertex takes its colour from the batch's texture.
enum class CanvasMode : std::uint8_t {
  solid = 0,     // vertex colour only
  texture = 1,   // texture × colour
  coverage = 2,  // colour with the texture's red channel as alpha; uv in texels (glyphs)
  srgb_texture = 3  // a texture stored as sRGB: re-encoded so it shows as authored
};

struct CanvasVertex {
  float x, y;
  float u, v;
  std::uint32_t rgba;  // 8-bit channels, red in the lowest byte
  float mode;
};

// A fragment shader for controls, with named parameters. The source defines
//   vec4 fragment(vec4 color, vec2 uv)
// which receives the colour the control would have drawn and its uv (0..1 across a rectangle
// or the texture's coordinates), and may use u_texture, u_screen_size (pixels), u_time
// (seconds), v_screen (the fragment's interface position) and texel(uv) (the batch texture).
//
// A shader whose colour is the same over each square block of the interface may name the float
// parameter that holds the block's size in interface pixels (`block_size_param`): its colour
// then depends on v_screen only through floor(v_screen / max(size, 1)), it is computed at the
// block's centre, and it never reads gl_FragCoord. Such a shader runs once per block on a
// rectangle (see canvas_blocks.h) instead of once per pixel.
class CanvasShader {
 public:
  explicit CanvasShader(std::string fragment_source, std::string block_size_param = {})
      : source_(std::move(fragment_source)), block_size_param_(std::move(block_size_param)) {}
  const std::string& source() const { return source_; }
  const std::string& block_size_param() const { return block_size_param_; }

 private:
  std::string source_;
  std::string block_size_param_;
};

using CanvasParam = std::variant<float, int, glm::vec2, glm::vec3, glm::vec4, Color>;

class CanvasMaterial {
 public:
  explicit CanvasMaterial(std::shared_ptr<const CanvasShader> shader) : shader_(std::move(shader)) {}
  const std::shared_ptr<const CanvasShader>& shader() const { return shader_; }
  void set_param(const std::string& name, CanvasParam value) { params_[name] = value; }
  const CanvasParam* param(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, CanvasParam>& params() const { return params_; }

 private:
  std::shared_ptr<const CanvasShader> shader_;
  std::map<std::string, CanvasParam> params_;
};

struct CanvasTexture {
  GLuint id = 0;
  const LazyTexture* lazy = nullptr;
  std::uint64_t content = 0;  // Texture2D::content of a texture made from an image, else 0
  bool operator==(const CanvasTexture&) const = default;
};

struct CanvasBatch {
  CanvasTexture texture;
  CanvasFilter filter = CanvasFilter::linear;
  const CanvasMaterial* material = nullptr;
  std::optional<Rect2> clip;  // interface pixels
  bool textured = false;      // some vertex samples the texture
  std::uint8_t modes = 0;     // bit 1 << CanvasMode of every vertex in it (see canvas_mode_bit)
  std::uint32_t first = 0;    // vertex range
  std::uint32_t count = 0;
};

std::uint32_t pack_color(const Color& c);

// The bit of a vertex's mode value in CanvasBatch::modes: values other than solid, coverage
// and sRGB draw as a plain texture, as the canvas shader reads them.
std::uint8_t canvas_mode_bit(float mode);

class CanvasList {
 public:
  void clear();
  const std::vector<CanvasVertex>& vertices() const { return vertices_; }
  const std::vector<CanvasBatch>& batches() const { return batches_; }

  // State for what follows.
  void set_clip(std::optional<Rect2> clip);
  const std::optional<Rect2>& clip() const { return clip_; }
  void set_material(const CanvasMaterial* material);
  const CanvasMaterial* material() const { return material_; }

  void rect(const Rect2& r, const Color& color);
  void rect_outline(const Rect2& r, const Color& color, float width);
  // A textured rectangle; uv in 0..1 (or texels for coverage textures).
  void texture_rect(const Rect2& r, const Rect2& uv, CanvasTexture texture, CanvasFilter filter, const Color& color,
                    CanvasMode mode = CanvasMode::texture);
  void texture_rect(const Rect2& r, const Rect2& uv, const Texture2D& texture, CanvasFilter filter,
                    const Color& color);
  // A simple polygon (convex or not, no self-crossing), filled.
  void polygon(std::span<const glm::vec2> points, const Color& color);
  void polygon(std::span<const glm::vec2> points, std::span<const Color> colors);
  // Connected segments of the given width, square ends, mitred joins up to a limit.
  void polyline(std::span<const glm::vec2> points, const Color& color, float width, bool closed = false);
  // Raw triangles (three vertices each) of one texture and mode.
  void triangles(std::span<const CanvasVertex> vertices, CanvasTexture texture = {},
                 CanvasFilter filter = CanvasFilter::linear);

 private:
  CanvasBatch& batch_for(bool textured, CanvasTexture texture, CanvasFilter filter);
  void quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, glm::vec2 ud,
            std::uint32_t rgba, float mode);

  std::vector<CanvasVertex> vertices_;
  std::vector<CanvasBatch> batches_;
  std::optional<Rect2> clip_;
  const CanvasMaterial* material_ = nullptr;
};

// Ear-clipping triangulation of a simple polygon; returns index triples (empty if degenerate).
std::vector<std::uint32_t> triangulate_polygon(std::span<const glm::vec2> points);

}  // namespace yt
