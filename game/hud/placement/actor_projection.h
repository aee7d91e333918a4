#pragma once
// ActorProjection: the world's figures and pickable objects as window rectangles for one
// camera state. Bodies are projected from their silhouette bands, objects from their
// colliders and visible geometry; both are computed at most once per frame and camera state.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/rect.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/node3d.h"
#include "engine/scene/sprite3d.h"
#include "game/hud/placement/projection_view.h"
#include "game/hud/placement/silhouettes.h"

namespace yt::game {

// The table top of the study: nothing of a figure below it counts as body.
inline constexpr float kStudyTableTop = 0.83f;
// Pickable objects and focus items are kept this far clear.
inline constexpr float kInteractiveMargin = 12.0f;

// What the world shows this frame (pointers into the current room, valid until its rebuild).
struct PlacementWorld {
  const std::map<std::string, Node3D*>* actors = nullptr;
  const std::map<std::string, Node3D*>* props = nullptr;
  const Node3D* room = nullptr;
  const Node3D* memory_scene = nullptr;
  std::string scene_id;
  // Four points of a figure's head area (whole = false) or whole figure; empty when missing.
  std::function<std::vector<glm::vec3>(const std::string& actor, bool whole)> speech_bounds;
};

struct ProjectionInputs {
  std::uint64_t frame = 0;
  const Camera3D* camera = nullptr;
  glm::vec2 view_size{640.0f, 400.0f};
  Rect2 display;
  PlacementWorld world;
};

// A figure's painted image: its "SeatedVisual", else its "CharacterVisual"; null if neither.
const Sprite3D* figure_image(const Node3D& actor);
// The path the image is looked up by: "mouth_source_path" while the mouth shows another
// frame, else the texture it shows.
std::string image_lookup_path(const Sprite3D& image);

class ActorProjection {
 public:
  void set_silhouettes(SilhouetteTable table) { silhouettes_ = std::move(table); }
  const SilhouetteTable& silhouettes() const { return silhouettes_; }

  // Takes this frame's camera and world; empties the caches when the key changed.
  void prepare(const ProjectionInputs& inputs);
  bool ready() const { return ready_; }
  const ProjectionView& view() const { return view_; }
  const PlacementWorld& world() const { return inputs_.world; }
  const ProjectionInputs& inputs() const { return inputs_; }

  Rect2 project_polygon(std::span<const glm::vec3> points) const { return yt::game::project_polygon(view_, points); }
  Rect2 project_box(const Node3D& node, const Aabb& box) const;
  // The projected head area (or whole figure) of an actor; empty when it has no bounds. A
  // figure built from plain shapes (no painted image) has the outline of its visible shapes.
  Rect2 speech_rect(const std::string& actor, bool whole = false) const;
  // The window point of the average of the actor's head points, when it has them.
  std::vector<glm::vec3> speech_points(const std::string& actor, bool whole = false) const;
  // The actor's body rectangles, projected once per key: its silhouette bands, its whole
  // outline when its image has no silhouette, the outline of its shapes when it has no image.
  const std::vector<Rect2>& actor_rects(const std::string& actor);
  // Item id (or "focus_" and a node id) -> rectangle grown by kInteractiveMargin; a copy.
  std::map<std::string, Rect2> interactive_rects();

  // How many times the body and object projections ran (for tests of the cache).
  int projections_run() const { return projections_run_; }

 private:
  struct Key {
    std::uint64_t frame = 0;
    glm::mat4 camera{1.0f};
    float fov = 0.0f;
    const void* room = nullptr;
    glm::vec2 view_size{0.0f};
    Rect2 display;
    bool operator==(const Key&) const = default;
  };
  std::vector<Rect2> project_actor_rects(const std::string& actor);
  std::map<std::string, Rect2> project_interactive_rects();
  Rect2 geometry_rect(const Node3D& node) const;
  Rect2 shape_figure_speech_rect(const std::string& actor, bool whole) const;

  SilhouetteTable silhouettes_;
  ProjectionInputs inputs_;
  ProjectionView view_;
  std::optional<Key> key_;
  bool ready_ = false;
  std::map<std::string, std::vector<Rect2>> actor_rects_;
  std::optional<std::map<std::string, Rect2>> interactive_;
  int projections_run_ = 0;
};

}  // namespace yt::game
