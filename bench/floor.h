#pragma once
// The floor of a frame: the least any picture of the world costs on this machine. One
// full-screen triangle into an off-screen target of the view's size, whose fragment shader
// normalises one vector and lights it with one directional light (no texture, no loop), then
// the nearest stretch of that target to the window. The machine is shared and its speed
// varies by the minute, so a frame benchmark never reports a time alone: it measures the floor
// of its own sizes right after itself and reports its ratio to it (x_floor).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/gl_handles.h"
#include "engine/render/screen_pass.h"

namespace bench {

// The window every benchmark program opens (bench/window.h).
inline constexpr glm::ivec2 kWindow{1280, 800};

class FloorFrame {
 public:
  // Needs a current GL context. A window other than the program's own is stood in for by an
  // off-screen target of its size.
  FloorFrame(glm::ivec2 view, glm::ivec2 window) : view_(view), window_(window) {
    std::string error;
    program_ = yt::gl::make_program(kVertex, kFragment, &error);
    if (!program_) std::fprintf(stderr, "floor shader: %s\n", error.c_str());
    vao_ = yt::gl::make_vertex_array();
    make_target(view, &view_fbo_, &view_color_, &view_depth_);
    if (window != kWindow) make_target(window, &window_fbo_, &window_color_, &window_depth_);
  }

  bool valid() const { return static_cast<bool>(program_); }

  // One frame, finished: the lit pass, the stretch, glFinish.
  void draw() {
    GLint old_fbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &old_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, view_fbo_.id());
    glViewport(0, 0, view_.x, view_.y);
    glClearColor(0.09f, 0.13f, 0.16f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_.id());
    glBindVertexArray(vao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, window_fbo_ ? window_fbo_.id() : static_cast<GLuint>(old_fbo));
    glViewport(0, 0, window_.x, window_.y);
    blit_.draw(view_color_.id(), {0, 0, window_.x, window_.y}, window_, true, true);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(old_fbo));
    glFinish();
  }

 private:
  static void make_target(glm::ivec2 size, yt::gl::Framebuffer* fbo, yt::gl::Texture* color, yt::gl::Renderbuffer* depth) {
    *fbo = yt::gl::make_framebuffer();
    *color = yt::gl::make_texture();
    *depth = yt::gl::make_renderbuffer();
    glBindTexture(GL_TEXTURE_2D, color->id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth->id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo->id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color->id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->id());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) std::fprintf(stderr, "floor target is incomplete\n");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // The triangle covers the whole target; its normal varies over it, so the normalisation
  // and the light are worked out anew for every pixel.
  static constexpr const char* kVertex = R"(#version 330 core
out vec3 v_normal;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  v_normal = vec3(p * 0.5, 1.0);
  gl_Position = vec4(p, 0.5, 1.0);
}
)";
  static constexpr const char* kFragment = R"(#version 330 core
in vec3 v_normal;
uniform vec3 u_light_direction = vec3(0.36, 0.62, 0.70);
uniform vec3 u_light_color = vec3(0.95, 0.88, 0.74);
uniform vec3 u_ambient = vec3(0.12, 0.14, 0.17);
uniform vec3 u_albedo = vec3(0.62, 0.55, 0.47);
out vec4 frag_color;
void main() {
  vec3 n = normalize(v_normal);
  vec3 light = u_ambient + u_light_color * max(dot(n, u_light_direction), 0.0);
  frag_color = vec4(u_albedo * light, 1.0);
}
)";

  glm::ivec2 view_, window_;
  yt::gl::Program program_;
  yt::gl::VertexArray vao_;
  yt::gl::Framebuffer view_fbo_, window_fbo_;
  yt::gl::Texture view_color_, window_color_;
  yt::gl::Renderbuffer view_depth_, window_depth_;
  yt::TextureBlitter blit_;
};

inline double median_ms(std::vector<double> samples) {
  if (samples.empty()) return 0.0;
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2), samples.end());
  return samples[samples.size() / 2];
}

// Times the frames of a benchmark one by one, each followed by one floor frame of its sizes
// that the benchmark's own clock does not see: the two are measured under the same load, frame
// by frame, and their medians hold up against other users of the machine coming and going.
class RatioToFloor {
 public:
  explicit RatioToFloor(glm::ivec2 view, glm::ivec2 window = kWindow) : floor_(view, window) {
    for (int i = 0; i < 3; ++i) floor_.draw();
  }

  template <class Frame>
  void measure(benchmark::State& state, Frame&& frame) {
    frames_.push_back(time_ms(frame));
    state.PauseTiming();
    floors_.push_back(time_ms([this] { floor_.draw(); }));
    state.ResumeTiming();
  }

  // Sets ms (the median frame), floor_ms (the median floor) and x_floor, their ratio.
  void report(benchmark::State& state) const {
    const double frame = median_ms(frames_);
    const double floor = median_ms(floors_);
    state.counters["ms"] = frame;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0.0 ? frame / floor : 0.0;
  }

 private:
  template <class F>
  static double time_ms(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  FloorFrame floor_;
  std::vector<double> frames_, floors_;
};

}  // namespace bench
