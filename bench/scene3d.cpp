// The 3D layer on a study-sized scene: 300 mesh instances of about 2000 triangles, four omni
// lights and one shadowed directional light, seen from a seat as the game does.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "bench/floor.h"
#include "bench/window.h"
#include "engine/platform/app.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/renderer3d.h"
#include "engine/scene/collision.h"
#include "engine/scene/lights.h"
#include "engine/scene/visual_instance.h"

namespace {

struct Study {
  std::unique_ptr<yt::OffscreenView> view;
  yt::Camera3D* camera = nullptr;
};

Study make_study(glm::ivec2 size) {
  Study s;
  s.view = std::make_unique<yt::OffscreenView>("PixelWorld", size);
  yt::Node3D* room = s.view->add<yt::Node3D>("Room");
  auto* env = room->add<yt::WorldEnvironment>("Env");
  env->environment.background = yt::Color::hex("17202a");
  env->environment.ambient = yt::Color::hex("8b9ba9");
  env->environment.ambient_energy = 0.36f;
  env->environment.tonemap = yt::ToneMap::filmic;
  // 32 x 32 segments: 1984 triangles per sphere, shared like a prop model.
  auto mesh = yt::make_sphere_mesh(0.12f, 0.24f, 32, 32);
  for (int i = 0; i < 300; ++i) {
    const int gx = i % 20, gz = i / 20;  // 20 x 15 over the room's floor and furniture
    auto* m = room->add<yt::MeshInstance3D>("Prop", mesh);
    m->material_override = yt::make_color_material(yt::Color(0.3f + 0.002f * i, 0.5f, 0.6f), 0.8f);
    m->set_position({-3.4f + gx * 0.36f, 0.2f + 0.6f * ((gx + gz) % 3), -2.8f + gz * 0.36f});
    auto* body = m->add<yt::StaticBody3D>("Interaction");
    body->set_meta("item_id", "prop");
    body->add<yt::CollisionShape3D>()->set_box({0.24f, 0.24f, 0.24f});
  }
  const glm::vec3 omni[4] = {{-2.2f, 2.4f, 1.4f}, {-3.2f, 2.0f, -0.8f}, {2.0f, 2.2f, -1.5f}, {0.5f, 2.5f, 0.5f}};
  for (glm::vec3 p : omni) {
    auto* l = room->add<yt::OmniLight3D>("Omni");
    l->set_position(p);
    l->range = 6;
    l->energy = 1.0f;
  }
  auto* sun = room->add<yt::DirectionalLight3D>("Moon");
  sun->set_rotation_degrees({-38, -34, 0});
  sun->shadow = true;
  s.camera = room->add<yt::Camera3D>("Camera");
  s.camera->fov_degrees = 48;
  s.camera->near = 0.04f;
  s.camera->set_position({0, 1.48f, 1.85f});
  s.camera->set_rotation_degrees({-14.5f, 0, 0});
  s.view->set_camera(s.camera);
  return s;
}

yt::App* app() { return bench::window(); }

// One whole frame on the GPU side as well: glFinish waits for the software rasteriser. The
// floor it is compared with also stretches its picture to the window, which this frame does not.
void BM_RenderFrame(benchmark::State& state) {
  if (!app()) {
    state.SkipWithError("no GL context");
    return;
  }
  const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Study s = make_study(size);
  yt::GlRenderer renderer;
  renderer.render(*s.view);  // uploads and the one shadow map
  glFinish();
  // The camera turns a little every frame, as when the player looks around: the whole
  // picture is drawn again (an unchanged one would be kept, see below).
  // The rasteriser's threads do most of the work and the CPU column counts this thread only:
  // the CPU time of the whole process per frame is a counter of its own.
  int frame = 0;
  timespec cpu_start{}, cpu_end{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_start);
  bench::RatioToFloor ratio(size);
  for (auto _ : state) {
    ratio.measure(state, [&] {
      s.camera->set_rotation_degrees({-14.5f, (++frame % 2) ? 0.01f : 0.0f, 0});
      renderer.render(*s.view);
      glFinish();
    });
  }
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_end);
  const double cpu_ms = (static_cast<double>(cpu_end.tv_sec - cpu_start.tv_sec) * 1e3 +
                         static_cast<double>(cpu_end.tv_nsec - cpu_start.tv_nsec) * 1e-6);
  state.counters["all_threads_ms"] = cpu_ms / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["drawn"] = renderer.stats().draws;
  state.counters["culled"] = renderer.stats().culled;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  state.counters["turned_away"] = static_cast<double>(renderer.stats().triangles_turned_away);
  ratio.report(state);
}
BENCHMARK(BM_RenderFrame)->Args({1280, 800})->Args({640, 400})->Args({64, 40})->Unit(benchmark::kMillisecond)->UseRealTime();

// Nothing moved since the last frame: the picture is kept, only the walk and the check run.
void BM_RenderFrameUnchanged(benchmark::State& state) {
  if (!app()) {
    state.SkipWithError("no GL context");
    return;
  }
  Study s = make_study({1280, 800});
  yt::GlRenderer renderer;
  renderer.render(*s.view);
  glFinish();
  for (auto _ : state) {
    renderer.render(*s.view);
    glFinish();
  }
  state.counters["kept"] = renderer.stats().picture_kept;
}
BENCHMARK(BM_RenderFrameUnchanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The CPU part of a frame: walk, culling, light choice and ordering (no GL).
void BM_FrameCpu(benchmark::State& state) {
  Study s = make_study({1280, 800});
  yt::NullRenderer renderer;
  for (auto _ : state) renderer.render(*s.view);
}
BENCHMARK(BM_FrameCpu)->Unit(benchmark::kMicrosecond);

// A pick: the click ray of 12 m against every collider of the room.
void BM_RayCast(benchmark::State& state) {
  Study s = make_study({640, 400});
  // Aim at a prop in the middle of the room, as a click on it would.
  const glm::vec2 pixel = s.camera->unproject_position({-3.4f + 10 * 0.36f, 0.2f + 0.6f * 1, -2.8f + 7 * 0.36f});
  const glm::vec3 o = s.camera->project_ray_origin(pixel);
  const glm::vec3 d = s.camera->project_ray_normal(pixel);
  int hits = 0;
  for (auto _ : state) {
    auto hit = yt::cast_ray(*s.view, o, d, 12.0f);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit"] = hits > 0;
}
BENCHMARK(BM_RayCast)->Unit(benchmark::kMicrosecond);

// The same pick against shapes collected once (several rays in one frame share the walk).
void BM_RayCastCollected(benchmark::State& state) {
  Study s = make_study({640, 400});
  const glm::vec2 pixel = s.camera->unproject_position({-3.4f + 10 * 0.36f, 0.2f + 0.6f * 1, -2.8f + 7 * 0.36f});
  const glm::vec3 o = s.camera->project_ray_origin(pixel);
  const glm::vec3 d = s.camera->project_ray_normal(pixel);
  const auto shapes = yt::collect_shapes(*s.view);
  for (auto _ : state) benchmark::DoNotOptimize(yt::cast_ray(shapes, o, d, 12.0f));
}
BENCHMARK(BM_RayCastCollected)->Unit(benchmark::kMicrosecond);

}  // namespace
