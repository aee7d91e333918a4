// The bubble placement's frame cost with four painted friends (37 silhouette bands each), ten
// pickable objects and the full set of screen controls: a frame whose inputs are unchanged
// (the stored layout is used) and a frame after the view turned (the search runs again).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/scene/collision.h"
#include "engine/scene/mesh.h"
#include "engine/scene/visual_instance.h"
#include "engine/ui/font.h"
#include "game/hud/placement/bubble_placer.h"

namespace {

using namespace yt;
using namespace yt::game;

// Builds a fixed scene in memory and times the bubble placer on it in two ways. Study supplies the
// camera, figures and props, hud_frame() the spoken text and screen controls, and measure() the
// text measuring. Every frame calls prepare() with a new frame number and then place(), whose
// searched flag shows whether the search ran. The hit case changes nothing but that number, while
// the miss case also turns the camera. Study hands out pointers to its own members, so it must
// stay alive and unmoved while its inputs are in use.
struct Study {
  Node3D root;
  Camera3D* camera = nullptr;
  std::map<std::string, Node3D*> actors, props;
  std::map<std::string, Sprite3D*> images;
  SilhouetteTable silhouettes;

  Study() {
    camera = root.add<Camera3D>("Camera");
    camera->fov_degrees = 48.0f;
    camera->viewport_size = {1280, 800};
    camera->set_position({0, 1.25f, 1.6f});
    camera->set_rotation_degrees({-14.5f, 0, 0});
    const char* names[] = {"韩暮", "韩屿", "苏晴", "郑绮"};
    for (int i = 0; i < 4; ++i) {
      auto* actor = root.add<Node3D>(names[i]);
      // The figures sit one unit apart, at x from -1.5 to 1.5.
      actor->set_position({-1.5f + i * 1.0f, 0.0f, -1.4f});
      auto* image = actor->add<Sprite3D>("SeatedVisual");
      image->texture = std::string("figure_") + std::to_string(i) + ".png";
      image->region_enabled = true;
      image->region = {0, 0, 700, 1200};
      image->look.pixel_size = 0.0013f;
      image->set_position({0, 0.78f, 0});
      actors[names[i]] = actor;
      images[names[i]] = image;
      std::vector<SilhouetteBand> bands;
      // The bands stack without gaps from 120 to 1193, inside the 1200-high region. The first
      // eight are 160 wide; below them the width grows from 472 to 584, centred on 350.
      for (int b = 0; b < 37; ++b) {
        const float top = 120.0f + b * 29.0f;
        const float half = b < 8 ? 80.0f : 220.0f + 2.0f * b;
        bands.push_back({top, top + 29.0f, 350.0f - half, 350.0f + half});
      }
      // Silhouettes are keyed by texture name, so each figure needs its own name to get its own
      // entry.
      silhouettes[image->texture] = bands;
    }
    const auto mesh = make_box_mesh({0.1f, 0.05f, 0.1f});
    for (int i = 0; i < 10; ++i) {
      const std::string id = "prop" + std::to_string(i);
      auto* prop = root.add<Node3D>(id);
      // Props spread in x from -1.2 to 1.23, while the depth cycles through three values so that
      // they do not form one straight row.
      prop->set_position({-1.2f + 0.27f * i, 0.85f, -0.2f - 0.05f * (i % 3)});
      auto* body = prop->add<StaticBody3D>("Body");
      // The same id serves as node name, meta value and map key; keep the three equal.
      body->set_meta("item_id", id);
      body->add<CollisionShape3D>("Shape")->set_box({0.12f, 0.06f, 0.12f});
      for (int m = 0; m < 3; ++m) prop->add<MeshInstance3D>("Mesh" + std::to_string(m), mesh);
      props[id] = prop;
    }
  }

  // Returns four world-space corners of the figure's picture, or an empty list for an unknown id.
  // Without whole, it narrows to the top 24% of the height and the middle 44% of the width: a box
  // 1 wide and 2 high gives x from 0.28 to 0.72 and the top 0.48.
  std::vector<glm::vec3> bounds(const std::string& id, bool whole) const {
    auto it = images.find(id);
    if (it == images.end()) return {};
    const Aabb b = it->second->local_aabb();
    const glm::mat4& g = it->second->global_transform();
    const float top = b.position.y + b.size.y, bottom = whole ? b.position.y : top - 0.24f * b.size.y;
    const float x1 = whole ? b.position.x : b.position.x + 0.28f * b.size.x;
    const float x2 = whole ? b.position.x + b.size.x : b.position.x + 0.72f * b.size.x;
    auto at = [&](float x, float y) { return glm::vec3(g * glm::vec4(x, y, 0, 1)); };
    return {at(x1, top), at(x1, bottom), at(x2, top), at(x2, bottom)};
  }

  ProjectionInputs inputs(std::uint64_t frame) const {
    ProjectionInputs in;
    in.frame = frame;
    in.camera = camera;
    in.view_size = {1280, 800};
    in.display = Rect2(0, 0, 1280, 800);
    in.world.actors = &actors;
    in.world.props = &props;
    in.world.room = &root;
    in.world.scene_id = "S00";
    // Captures this, so the callback is valid only as long as the Study is.
    in.world.speech_bounds = [this](const std::string& id, bool whole) { return bounds(id, whole); };
    return in;
  }
};

// The text and rectangles are the same on every call. The continue rectangle appears twice, in the
// controls and in continue_rect, and both must agree.
BubbleFrame hud_frame() {
  BubbleFrame f;
  f.window = {1280, 800};
  f.speaker = "韩暮";
  f.text = "东西都摆出来了，你先看哪一样？";
  f.controls = {{"title", Rect2(32, 24, 140, 66)},
                {"menu", Rect2(1156, 24, 92, 48)},
                {"return", Rect2(980, 24, 160, 48)},
                {"continue", Rect2(560, 744, 160, 40)}};
  f.continue_visible = true;
  f.continue_rect = Rect2(560, 744, 160, 40);
  return f;
}

// Called before the timed loops, so loading the font is not part of either figure.
std::unique_ptr<TextMeasure> measure() {
  std::string error;
  std::shared_ptr<Font> font = Font::load_resource("assets/ui_fonts_v1/fonts/fusion-pixel-12px-proportional-zh_hans.otf",
                                                   ResourceRoots::standard(), &error);
  if (!font) std::fprintf(stderr, "bench_bubble_placement: %s (run the content step)\n", error.c_str());
  return std::make_unique<FontTextMeasure>(font);
}

// Every frame a new frame number: bodies are projected again, the layout is the stored one.
void BM_PlacementCacheHit(benchmark::State& state) {
  Study study;
  BubblePlacer placer;
  placer.projection().set_silhouettes(study.silhouettes);
  const auto m = measure();
  const BubbleFrame frame = hud_frame();
  std::uint64_t n = 0;
  // This first, untimed round runs the search and leaves a layout for the loop to reuse.
  placer.projection().prepare(study.inputs(++n));
  if (!placer.place(frame, *m).fit) state.SkipWithError("the bubble found no place");
  for (auto _ : state) {
    placer.projection().prepare(study.inputs(++n));
    BubblePlacement p = placer.place(frame, *m);
    // Guards the meaning of the figure: one new search would mix the two costs.
    if (p.searched) state.SkipWithError("a frame with unchanged inputs searched again");
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_PlacementCacheHit)->Unit(benchmark::kMicrosecond);

// Every frame the view has turned a little: bodies, objects and the search all run again.
void BM_PlacementCacheMiss(benchmark::State& state) {
  Study study;
  BubblePlacer placer;
  placer.projection().set_silhouettes(study.silhouettes);
  const auto m = measure();
  const BubbleFrame frame = hud_frame();
  std::uint64_t n = 0;
  int fits = 0, frames = 0;
  for (auto _ : state) {
    // Yaw climbs from 0 to 1.99 degrees in steps of 0.01, then returns to 0, so consecutive frames
    // always differ. n is read before the next line raises it.
    study.camera->set_rotation_degrees({-14.5f, 0.01f * static_cast<float>(n % 200), 0});
    placer.projection().prepare(study.inputs(++n));
    BubblePlacement p = placer.place(frame, *m);
    if (!p.searched) state.SkipWithError("a turned view did not search again");
    fits += p.fit ? 1 : 0;
    ++frames;
    benchmark::DoNotOptimize(p);
  }
  // The share of frames where the bubble fitted; a miss here is reported, not treated as an error.
  // The test avoids dividing by zero when no frame ran.
  state.counters["fit"] = frames ? static_cast<double>(fits) / frames : 0.0;
}
BENCHMARK(BM_PlacementCacheMiss)->Unit(benchmark::kMicrosecond);

}  // namespace
