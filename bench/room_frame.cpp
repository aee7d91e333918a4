// Every room of the game as the renderer draws it: the real study and each memory built by the
// world builder at the step it is seen in, seen from the seat with the camera the game gives
// the scene, rendered into the scene's view size and stretched to the 1280×800 window. Each
// case reports its ratio to the floor of the same view size (bench/floor.h).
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
#include "game/world/pixel_glyphs.h"
#include "game/world/world.h"

namespace {

yt::App* app() { return bench::window(); }

struct Scene {
  yt::OffscreenView view{"PixelWorld", {640, 400}};
  yt::game::Room* world = nullptr;
  yt::Camera3D* camera = nullptr;
};

// The room and the camera as the game sets them up for `id`.
void build(Scene& s, const std::string& id, const std::string& step) {
  s.world = s.view.add<yt::game::Room>();
  s.world->set_glyph_source(yt::game::make_pixel_glyph_source());
  s.world->build(id, {}, step);
  s.camera = s.view.add<yt::Camera3D>("Camera");
  s.view.set_camera(s.camera);
  const bool large = id == "S00" || id == "S01" || id == "S02" || id == "S04";
  s.view.set_size(large ? glm::ivec2(1280, 800) : glm::ivec2(640, 400));
  s.camera->near = 0.04f;
  glm::vec3 position(0.0f, 1.48f, 3.0f);
  glm::vec3 rotation(id == "S02" ? -18.0f : -12.0f, 0.0f, 0.0f);
  s.camera->fov_degrees = 67.0f;
  if (id == "S00") {
    position.z = 1.85f;
    rotation.x = -14.5f;
    s.camera->fov_degrees = 48.0f;
  } else if (id == "S03") {
    position.y = 1.65f;
  } else if (id == "S05") {
    position = {0.0f, 1.0f, 1.8f};
    rotation = {2.0f, 3.0f, 0.0f};
    s.camera->fov_degrees = 52.0f;
  }
  s.camera->set_position(position);
  s.camera->set_rotation_degrees(rotation);
  if (s.world->scene_eye) {
    s.camera->set_global_transform(s.world->scene_eye->global_transform());
    s.camera->set_scale(glm::vec3(1.0f));
    s.camera->fov_degrees = static_cast<float>(s.world->scene_eye->meta("fov_degrees").as_double(48.0));
  }
}

// A frame with the figures animated (in the memories they breathe), as the game runs it: the
// view drawn, stretched over the window with nearest filtering, finished.
void BM_RoomFrame(benchmark::State& state, const char* id, const char* step) {
  if (!app()) {
    state.SkipWithError("no GL context");
    return;
  }
  Scene s;
  build(s, id, step);
  yt::GlRenderer renderer;
  yt::TextureBlitter stretch;
  const glm::ivec2 window = bench::kWindow;
  auto frame = [&] {
    renderer.render(s.view);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
    stretch.draw(renderer.view_texture(s.view).id, {0, 0, window.x, window.y}, window, true, true);
    glFinish();
  };
  frame();
  int shadow_maps = 0;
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
  }
  state.counters["shadow_maps"] = benchmark::Counter(shadow_maps, benchmark::Counter::kAvgIterations);
  state.counters["drawn"] = renderer.stats().draws;
  state.counters["culled"] = renderer.stats().culled;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  ratio.report(state);
}
// Argument 0: the view stays still (an unchanged picture is kept); 1: the camera turns.
BENCHMARK_CAPTURE(BM_RoomFrame, study, "S00", "P01")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RoomFrame, S01_P01, "S01", "P01")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RoomFrame, S01_P04, "S01", "P04")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RoomFrame, S02_P05B, "S02", "P05B")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RoomFrame, S03_P05A, "S03", "P05A")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RoomFrame, S04_P06, "S04", "P06")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RoomFrame, S05_P08, "S05", "P08")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RoomFrame, S06_P07, "S06", "P07")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
