#pragma once
// Submits a recorded CanvasList to GL: one vertex upload per frame, one draw call per batch,
// scissor clipping, and the screen shaders of controls compiled once per shader.
#include <memory>
#include <string>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/canvas_blocks.h"
#include "engine/render/gl_handles.h"

namespace yt {

struct CanvasTarget {
  int framebuffer_width = 0;   // device pixels of the target
  int framebuffer_height = 0;
  float width = 0;             // interface pixels it shows (the window size)
  float height = 0;
  double time = 0;             // seconds, for shaders that animate
};

class CanvasRenderer {
 public:
  // Needs a current GL 3.3 context.
  CanvasRenderer();
  void draw(const CanvasList& list, const CanvasTarget& target);
  int last_draw_calls() const { return last_draw_calls_; }
  // The compile or link log of a control shader that failed; its controls draw unshaded.
  const std::string& last_shader_error() const { return last_shader_error_; }

 private:
  struct Program {
    gl::Program program;
    GLint screen_size = -1, ndc_scale = -1, time = -1, texture = -1, view_origin = -1, view_size = -1;
    std::unordered_map<std::string, GLint> locations;
    bool failed = false;
  };
  // The program of a control shader (null: the plain one) for the vertex modes of a batch.
  Program& program_for(const CanvasShader* shader, std::uint8_t modes);
  void apply_params(Program& p, const CanvasMaterial& material);
  // How many times the target's size the drawing viewport spans (odd, so the target stays
  // centred in it); 1 when the driver's largest viewport leaves no room.
  int viewport_spread(int width, int height) const;
  static constexpr int kMaxViewportSpread = 9;
  // Draws a batch of a block shader once per block and stretches it; false when the batch is
  // not one rectangle (or the shader names no block size), to be drawn pixel by pixel.
  bool draw_in_blocks(const CanvasBatch& b, Program& p, const std::vector<CanvasVertex>& verts,
                      const CanvasTarget& target, float ndc_scale);

  gl::VertexArray vao_;
  gl::Buffer vbo_;
  size_t vbo_capacity_ = 0;
  GLuint samplers_[2] = {0, 0};
  GLint max_viewport_[2] = {0, 0};
  gl::Texture white_;
  // Keyed by source (empty: the plain program) and modes, so a shader freed and another made
  // at its address never mix.
  std::map<std::pair<std::string, std::uint8_t>, std::unique_ptr<Program>> programs_;
  int last_draw_calls_ = 0;
  std::string last_shader_error_;
  CanvasBlockPass blocks_;

 public:
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;
};

}  // namespace yt
