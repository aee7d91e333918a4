#pragma once
// What the current GL context holds, counted through GL itself (not through the engine's own
// bookkeeping): live texture, buffer, framebuffer and program names, and the bytes of the
// textures' and buffers' storage. Tests use it to see that rebuilding a room or starting the
// game again leaves no GL object behind.
#include <cstddef>
#include <string>

namespace yt::test {

struct GlCensus {
  int textures = 0;
  int buffers = 0;
  int framebuffers = 0;
  int programs = 0;
  double texture_mb = 0;  // level 0 of every 2D texture, at 4 bytes a texel
  double buffer_mb = 0;
  std::string text() const;
};

// Scans the names 1..`highest_name` of the current context (GL hands out small names and
// reuses freed ones, so a few thousand cover every object the game makes).
GlCensus take_gl_census(unsigned highest_name = 20000);

}  // namespace yt::test
