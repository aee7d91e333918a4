/*
 * Counts live GL objects by probing names one after another, and adds up their storage by binding
 * each 2D texture and buffer in turn. It needs a current context, and clears pending GL errors as
 * it goes.
 */
#include "tests/support/gl_census.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace yt::test {

std::string GlCensus::text() const {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%d textures (%.1f MB), %d buffers (%.1f MB), %d framebuffers, %d programs",
                textures, texture_mb, buffers, buffer_mb, framebuffers, programs);
  return buf;
}

GlCensus take_gl_census(unsigned highest_name) {
  GlCensus c;
  GLint bound_texture = 0, bound_buffer = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound_texture);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound_buffer);
  for (GLuint name = 1; name <= highest_name; ++name) {
    if (glIsTexture(name)) {
      ++c.textures;
      // Old errors are drained first, so the check after the bind reports that bind alone.
      while (glGetError() != GL_NO_ERROR) {
      }
      glBindTexture(GL_TEXTURE_2D, name);  // fails for a texture of another kind
      if (glGetError() == GL_NO_ERROR) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        // A 512 by 512 texture adds exactly 1 MB.
        c.texture_mb += 4.0 * w * h / (1024.0 * 1024.0);
      }
    }
    if (glIsBuffer(name)) {
      ++c.buffers;
      GLint size = 0;
      glBindBuffer(GL_ARRAY_BUFFER, name);
      glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
      c.buffer_mb += size / (1024.0 * 1024.0);
    }
    if (glIsFramebuffer(name)) ++c.framebuffers;
    if (glIsProgram(name)) ++c.programs;
  }
  // Puts back the bindings saved at the start, so the scan does not disturb later drawing.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound_texture));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(bound_buffer));
  return c;
}

}  // namespace yt::test
