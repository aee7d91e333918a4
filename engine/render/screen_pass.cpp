/*
 * Draws one texture over a pixel rectangle, either copied as it is or run through a caller's GLSL
 * fragment function. Both drawers share a vertex shader that makes its four corners from the
 * vertex number, so no vertex buffer is needed, and both turn the rectangle into clip space first.
 * Each draw sets the GL state it depends on and unbinds its program, vertex array and texture
 * afterwards, but depth testing, culling and blending stay off.
 */
#include "engine/render/screen_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"

namespace yt {

namespace {

// A full-rectangle triangle strip made from gl_VertexID; u_rect is the target rectangle in
// clip space (x0, y0, x1, y1).
const char* const kQuadVertex = R"(#version 330 core
uniform vec4 u_rect;
uniform float u_flip;
out vec2 UV;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  UV = vec2(corner.x, mix(1.0 - corner.y, corner.y, u_flip));
  gl_Position = vec4(mix(u_rect.xy, u_rect.zw, corner), 0.0, 1.0);
}
)";

const char* const kBlitFragment = R"(#version 330 core
in vec2 UV;
uniform sampler2D u_texture;
out vec4 frag;
void main() { frag = texture(u_texture, UV); }
)";

// Pixel y runs down and clip y runs up, so the rectangle's bottom edge gives y0. A 100 by 50
// rectangle at the origin of a 200 by 100 target becomes (-1, 0, 0, 1), the upper left quarter.
// The target must not be zero in either direction, which both draw methods check.
glm::vec4 clip_rect(ScreenRect r, glm::ivec2 target) {
  const float x0 = 2.0f * r.x / target.x - 1.0f;
  const float x1 = 2.0f * (r.x + r.width) / target.x - 1.0f;
  const float y0 = 1.0f - 2.0f * (r.y + r.height) / target.y;  // bottom
  const float y1 = 1.0f - 2.0f * r.y / target.y;               // top
  return {x0, y0, x1, y1};
}

// Leaves the texture bound to the active unit, which the draws rely on; the filter is stored in
// the texture and outlasts the draw.
void set_filter(GLuint texture, bool nearest) {
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint f = nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

}  // namespace

TextureBlitter::TextureBlitter() : vao_(gl::make_vertex_array()) {
  std::string error;
  program_ = gl::make_program(kQuadVertex, kBlitFragment, &error);
  if (!program_) log::error("blit shader: " + error);
  // The sampler uniform is left at its initial value 0, the unit that draw binds the texture to.
  rect_ = glGetUniformLocation(program_.id(), "u_rect");
  flip_ = glGetUniformLocation(program_.id(), "u_flip");
}

void TextureBlitter::draw(GLuint texture, ScreenRect rect, glm::ivec2 target_size, bool nearest, bool flip_y) {
  if (!program_ || !texture || target_size.x <= 0 || target_size.y <= 0) return;
  glUseProgram(program_.id());
  glUniform4fv(rect_, 1, glm::value_ptr(clip_rect(rect, target_size)));
  // A GL-drawn texture has its first row at the bottom: v = 0 at the rectangle's bottom.
  glUniform1f(flip_, flip_y ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  set_filter(texture, nearest);
  // A sampler object bound to the unit would override the filter just set on the texture.
  glBindSampler(0, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_.id());
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

ScreenShader::ScreenShader(const std::string& fragment_source) : vao_(gl::make_vertex_array()) {
  // The line directive makes compile errors count lines from the caller's own text.
  const std::string fragment = std::string(R"(#version 330 core
in vec2 UV;
out vec4 frag_color;
uniform sampler2D TEXTURE;
uniform vec2 TEXTURE_PIXEL_SIZE;
uniform vec2 SCREEN_SIZE;
uniform float TIME;
vec4 COLOR;
#line 1
)") + fragment_source + R"(
void main() {
  COLOR = texture(TEXTURE, UV);
  fragment();
  frag_color = COLOR;
}
)";
  program_ = gl::make_program(kQuadVertex, fragment, &error_);
}

void ScreenShader::draw(GLuint texture, glm::ivec2 texture_size, ScreenRect rect, glm::ivec2 target_size, bool nearest) {
  if (!program_ || target_size.x <= 0 || target_size.y <= 0) return;
  const GLuint id = program_.id();
  glUseProgram(id);
  auto loc = [&](const std::string& name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint l = glGetUniformLocation(id, name.c_str());
    // A missing name is cached too, as -1, so it is looked up once.
    locations_[name] = l;
    return l;
  };
  glUniform4fv(loc("u_rect"), 1, glm::value_ptr(clip_rect(rect, target_size)));
  glUniform1f(loc("u_flip"), 1.0f);
  glUniform1i(loc("TEXTURE"), 0);
  const glm::vec2 px(texture_size.x > 0 ? 1.0f / texture_size.x : 0.0f, texture_size.y > 0 ? 1.0f / texture_size.y : 0.0f);
  glUniform2fv(loc("TEXTURE_PIXEL_SIZE"), 1, glm::value_ptr(px));
  const glm::vec2 screen(static_cast<float>(rect.width), static_cast<float>(rect.height));
  glUniform2fv(loc("SCREEN_SIZE"), 1, glm::value_ptr(screen));
  glUniform1f(loc("TIME"), time_);
  for (const auto& [name, value] : params_) {
    const GLint l = loc(name);
    if (l < 0) continue;
    if (auto* f = std::get_if<float>(&value)) glUniform1f(l, *f);
    else if (auto* v2 = std::get_if<glm::vec2>(&value)) glUniform2fv(l, 1, glm::value_ptr(*v2));
    else if (auto* v3 = std::get_if<glm::vec3>(&value)) glUniform3fv(l, 1, glm::value_ptr(*v3));
    else if (auto* v4 = std::get_if<glm::vec4>(&value)) glUniform4fv(l, 1, glm::value_ptr(*v4));
    else if (auto* c = std::get_if<Color>(&value)) glUniform4f(l, c->r, c->g, c->b, c->a);
  }
  glActiveTexture(GL_TEXTURE0);
  if (texture) set_filter(texture, nearest);
  glBindSampler(0, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha is added with full weight so that coverage builds up: 0.5 over 0.5 gives 0.75, where the
  // colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_.id());
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace yt
