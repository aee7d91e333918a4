// The game's own 3D frame: the real study (and two memory rooms) built by the world builder,
// seen from the seat, rendered into the view size the game gives each scene.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "bench/window.h"
#include "engine/platform/app.h"
#include "engine/render/gl_renderer.h"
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
  s.camera->set_position({0, 1.48f, id == "S00" ? 1.85f : 3.0f});
  s.camera->set_rotation_degrees({id == "S00" ? -14.5f : -12.0f, 0, 0});
  s.camera->fov_degrees = id == "S00" ? 48.0f : 67.0f;
  if (s.world->scene_eye) {
    s.camera->set_global_transform(s.world->scene_eye->global_transform());
    s.camera->fov_degrees = static_cast<float>(s.world->scene_eye->meta("fov_degrees").as_double(48.0));
  }
}

// A frame with the figures animated (in the memories they breathe), as the game runs it.
void BM_RenderRoom(benchmark::State& state, const char* id, const char* step) {
  if (!app()) {
    state.SkipWithError("no GL context");
    return;
  }
  Scene s;
  build(s, id, step);
  yt::GlRenderer renderer;
  renderer.render(s.view);
  glFinish();
  int shadow_maps = 0;
  const bool turning = state.range(0) != 0;
  const glm::vec3 rotation = s.camera->rotation_degrees();
  int frame = 0;
  for (auto _ : state) {
    s.world->animate(1.0 / 60.0);
    // Turning: the player looks around, a hair every frame, so the whole picture is drawn.
    if (turning) s.camera->set_rotation_degrees(rotation + glm::vec3(0, (++frame % 2) ? 0.01f : 0.0f, 0));
    renderer.render(s.view);
    glFinish();
    shadow_maps += renderer.stats().shadow_maps_rendered;
  }
  state.counters["shadow_maps"] = benchmark::Counter(shadow_maps, benchmark::Counter::kAvgIterations);
  state.counters["drawn"] = renderer.stats().draws;
  state.counters["culled"] = renderer.stats().culled;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}
// Argument 0: the view stays still (an unchanged picture is kept); 1: the camera turns.
BENCHMARK_CAPTURE(BM_RenderRoom, study, "S00", "P01")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderRoom, S01, "S01", "P01")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderRoom, S05, "S05", "P08")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
