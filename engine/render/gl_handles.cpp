/*
 * Builds GL programs from source text: make_program compiles both stages, links them and returns
 * the program. On failure it returns an empty handle and, if `error` is given, writes the driver's
 * log there, prefixed with the stage that failed.
 */
#include "engine/render/gl_handles.h"

#include <vector>

namespace yt::gl {
namespace {

Shader compile(GLenum type, const std::string& source, std::string* error) {
  Shader shader(glCreateShader(type));
  const char* text = source.c_str();
  glShaderSource(shader.id(), 1, &text, nullptr);
  glCompileShader(shader.id());
  GLint ok = 0;
  glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader.id(), GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte is reserved, so log.data() is a valid, empty string even when the
    // driver reports no log.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader.id(), static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    return Shader();
  }
  return shader;
}

}  // namespace

Program make_program(const std::string& vertex_source, const std::string& fragment_source,
                     std::string* error) {
  Shader vs = compile(GL_VERTEX_SHADER, vertex_source, error);
  if (!vs) return Program();
  Shader fs = compile(GL_FRAGMENT_SHADER, fragment_source, error);
  if (!fs) return Program();
  Program program(glCreateProgram());
  // GL keeps an attached shader alive for as long as the program needs it, so the program doesn't
  // depend on `vs` and `fs` outliving this function.
  glAttachShader(program.id(), vs.id());
  glAttachShader(program.id(), fs.id());
  glLinkProgram(program.id());
  GLint ok = 0;
  glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
    glGetProgramInfoLog(program.id(), static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    return Program();
  }
  return program;
}

}  // namespace yt::gl
