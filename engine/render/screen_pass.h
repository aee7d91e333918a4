#pragma once
// Full-window drawing of a texture: the off-screen view stretched with nearest-neighbour
// filtering, and screen shaders (tints, filters) with named parameters over a texture.
#include <map>
#include <string>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/color.h"
#include "engine/render/gl_handles.h"

namespace yt {

// A pixel rectangle of the current framebuffer, origin top-left, y downward.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

using ScreenParam = std::variant<float, glm::vec2, glm::vec3, glm::vec4, Color>;

// A screen shader: GLSL 330 text defining `void fragment()`, which reads
//   vec2 UV (0..1, v downward), sampler2D TEXTURE, vec2 TEXTURE_PIXEL_SIZE (1 / texture size),
//   vec2 SCREEN_SIZE (the rectangle in pixels), float TIME,
// and writes vec4 COLOR (it starts as the texture's colour at UV). It declares its own
// uniforms; set_param sets them by name (a Color is passed as vec4 as written, sRGB).
class ScreenShader {
 public:
  // Compiles; on failure valid() is false and error() tells why.
  explicit ScreenShader(const std::string& fragment_source);
  bool valid() const { return static_cast<bool>(program_); }
  const std::string& error() const { return error_; }

  void set_param(const std::string& name, ScreenParam value) { params_[name] = value; }
  const std::map<std::string, ScreenParam>& params() const { return params_; }
  void set_time(float t) { time_ = t; }

  // Draws `texture` (of size texture_size) through the shader into `rect` of a framebuffer
  // of `target_size` pixels. Blends over what is there by the shader's alpha.
  void draw(GLuint texture, glm::ivec2 texture_size, ScreenRect rect, glm::ivec2 target_size, bool nearest = true);

 private:
  gl::Program program_;
  gl::VertexArray vao_;
  std::string error_;
  std::map<std::string, ScreenParam> params_;
  std::map<std::string, GLint> locations_;
  float time_ = 0;
};

// Stretches a texture over a rectangle (the whole window by default) with nearest or linear
// filtering. `flip_y` is for textures drawn by GL (bottom row first), such as a view's.
class TextureBlitter {
 public:
  TextureBlitter();
  void draw(GLuint texture, ScreenRect rect, glm::ivec2 target_size, bool nearest = true, bool flip_y = true);

 private:
  gl::Program program_;
  gl::VertexArray vao_;
  GLint rect_ = -1, flip_ = -1;
};

}  // namespace yt
