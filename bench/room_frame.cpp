// Every room of the game as the renderer draws it: the real study and each memory built by the
// world builder at the step it is seen in, seen from the seat with the camera the game gives
// the scene, rendered into the scene's view size for the window and stretched to it (a
// 1280×800 window, and a 16:9 one of 1920×1080). Each case reports its ratio to the floor of
// the same sizes (bench/floor.h).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "bench/floor.h"
#include "bench/window.h"
#include "engine/platform/app.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screen_pass.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/offscreen_view.h"
#include "game/controller/scene_camera.h"
#include "game/world/pixel_glyphs.h"
#include "game/world/view_size.h"
#include "game/world/world.h"

namespace {

yt::App* app() { return bench::window(); }

struct Scene {
  yt::OffscreenView view{"PixelWorld", {640, 400}};
  yt::game::Room* world = nullptr;
  yt::Camera3D* camera = nullptr;
};

// The room, the view and the camera as the game sets them up for `id` on a window of `window`.
void build(Scene& s, const std::string& id, const std::string& step, glm::ivec2 window) {
  s.world = s.view.add<yt::game::Room>();
  s.world->set_glyph_source(yt::game::make_pixel_glyph_source());
  s.world->build(id, {}, step);
  s.camera = s.view.add<yt::Camera3D>("Camera");
  s.view.set_camera(s.camera);
  s.view.set_size(yt::game::scene_view_size(id, window));
  s.camera->near = 0.04f;
  yt::game::place_scene_camera(*s.camera, s.world, id);
}

// A frame with the figures animated (in the memories they breathe), as the game runs it: the
// view drawn, stretched over the window with nearest filtering, finished.
void BM_RoomFrame(benchmark::State& state, const char* id, const char* step) {
  if (!app()) {
    state.SkipWithError("no GL context");
    return;
  }
  // Arguments 1 and 2: the window (1280×800, or 1920×1080 whose views are 1422×800 and 711×400).
  const glm::ivec2 window(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  Scene s;
  build(s, id, step, window);
  yt::GlRenderer renderer;
  yt::TextureBlitter stretch;
  // A window other than the program's own is stood in for by a target of its size.
  yt::gl::Framebuffer window_fbo;
  yt::gl::Texture window_color;
  if (window != bench::kWindow) {
    window_fbo = yt::gl::make_framebuffer();
    window_color = yt::gl::make_texture();
    glBindTexture(GL_TEXTURE_2D, window_color.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, window.x, window.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, window_fbo.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, window_color.id(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  auto frame = [&] {
    renderer.render(s.view);
    glBindFramebuffer(GL_FRAMEBUFFER, window_fbo ? window_fbo.id() : 0);
    glViewport(0, 0, window.x, window.y);
    stretch.draw(renderer.view_texture(s.view).id, {0, 0, window.x, window.y}, window, true, true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
  };
  frame();
  int shadow_maps = 0;
  int bakes = 0;
  const bool turning = state.range(0) != 0;
  const glm::vec3 rotation = s.camera->rotation_degrees();
  int n = 0;
  bench::RatioToFloor ratio(s.view.size(), window);
  for (auto _ : state) {
    ratio.measure(state, [&] {
      s.world->animate(1.0 / 60.0);
      // Turning: the player looks around, a hair every frame, so the whole picture is drawn.
      if (turning) s.camera->set_rotation_degrees(rotation + glm::vec3(0, (++n % 2) ? 0.01f : 0.0f, 0));
      frame();
    });
    shadow_maps += renderer.stats().shadow_maps_rendered;
    bakes += renderer.stats().light_bakes;
  }
  state.counters["shadow_maps"] = benchmark::Counter(shadow_maps, benchmark::Counter::kAvgIterations);
  state.counters["drawn"] = renderer.stats().draws;
  state.counters["culled"] = renderer.stats().culled;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  state.counters["baked"] = renderer.stats().baked_surfaces;
  state.counters["bakes"] = benchmark::Counter(bakes, benchmark::Counter::kAvgIterations);
  ratio.report(state);
}
// Argument 0: the view stays still (an unchanged picture is kept) or turns (1); then the window.
#define ROOM_FRAME(name, scene, step)                                                                  \
  BENCHMARK_CAPTURE(BM_RoomFrame, name, scene, step)                                                  \
      ->ArgNames({"turning", "window_w", "window_h"})                                                  \
      ->Args({1, 1280, 800})                                                                           \
      ->Args({1, 1920, 1080})                                                                          \
      ->Unit(benchmark::kMillisecond)                                                                  \
      ->UseRealTime()
// A staged action changes what stands in the study (papers spread, a friend arrived, one
// beside the player): the room is built again while the eyes are open, and the first frame
// after it is drawn at once. Each iteration is one rebuild with the next set of flags plus that
// frame, so its ratio is what the player waits for in that frame.
void BM_StudyRebuildFrame(benchmark::State& state) {
  if (!app()) {
    state.SkipWithError("no GL context");
    return;
  }
  static const yt::game::VisualFlags kFlagSets[] = {
      {},
      {{"papers_spread", true}, {"mu_beside", true}},
      {{"papers_spread", true}, {"zheng_arrived", true}, {"zheng_standing", true}},
      {{"papers_spread", true}, {"zheng_arrived", true}, {"meal_finished", true}},
  };
  const glm::ivec2 window = bench::kWindow;
  Scene s;
  build(s, "S00", "P06", window);
  yt::GlRenderer renderer;
  yt::TextureBlitter stretch;
  auto frame = [&] {
    renderer.render(s.view);
    glViewport(0, 0, window.x, window.y);
    stretch.draw(renderer.view_texture(s.view).id, {0, 0, window.x, window.y}, window, true, true);
    glFinish();
  };
  // Every set of flags seen once, as a player who has played up to here has.
  for (int i = 0; i < 4; ++i) {
    s.world->build("S00", kFlagSets[i], "P06");
    frame();
  }
  size_t i = 0;
  int bakes = 0, shadow_maps = 0;
  bench::RatioToFloor ratio(s.view.size(), window);
  for (auto _ : state) {
    ratio.measure(state, [&] {
      s.world->build("S00", kFlagSets[i++ % 4], "P06");
      frame();
    });
    bakes += renderer.stats().light_bakes;
    shadow_maps += renderer.stats().shadow_maps_rendered;
  }
  state.counters["bakes"] = benchmark::Counter(bakes, benchmark::Counter::kAvgIterations);
  state.counters["shadow_maps"] = benchmark::Counter(shadow_maps, benchmark::Counter::kAvgIterations);
  state.counters["baked"] = renderer.stats().baked_surfaces;
  ratio.report(state);
}
BENCHMARK(BM_StudyRebuildFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_CAPTURE(BM_RoomFrame, study, "S00", "P01")->ArgNames({"turning", "window_w", "window_h"})->Args({0, 1280, 800})->Unit(benchmark::kMillisecond)->UseRealTime();
ROOM_FRAME(study, "S00", "P01");
ROOM_FRAME(S01_P01, "S01", "P01");
ROOM_FRAME(S01_P04, "S01", "P04");
ROOM_FRAME(S02_P05B, "S02", "P05B");
ROOM_FRAME(S03_P05A, "S03", "P05A");
ROOM_FRAME(S04_P06, "S04", "P06");
ROOM_FRAME(S05_P08, "S05", "P08");
ROOM_FRAME(S06_P07, "S06", "P07");

}  // namespace
