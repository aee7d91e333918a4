#pragma once
// The CPU half of drawing a 3D world: walk the tree once, keep what the camera sees, pick the
// lights of each object and order the draws (opaque front to back, blended back to front).
// Both renderers (GL and null) build this list; it needs no GL context.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/scene/camera3d.h"
#include "engine/scene/lights.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"

namespace yt {

constexpr int kMaxLightsPerObject = 8;
constexpr int kMaxLightsPerView = 32;

glm::vec3 srgb_to_linear(Color c);

struct LightItem {
  enum class Kind { directional, omni, spot };
  Kind kind = Kind::omni;
  const Light3D* node = nullptr;
  glm::vec3 position{0.0f};
  glm::vec3 direction{0, 0, -1};  // where it shines (directional, spot)
  glm::vec3 color{1.0f};          // linear, times energy
  float range = 0;
  float attenuation = 1;
  float spot_cos = -1;  // cosine of the cone's half angle
  float spot_attenuation = 1;
  bool shadow = false;
  float shadow_bias = 0.04f;
  float shadow_normal_bias = 0.6f;
};

struct DrawItem {
  enum class Kind { mesh, sprite, label };
  Kind kind = Kind::mesh;
  GeometryInstance3D* node = nullptr;
  const Mesh* mesh = nullptr;  // kind mesh
  size_t surface = 0;
  const Material* material = nullptr;  // kind mesh; null draws plain white
  glm::mat4 model{1.0f};  // for quads: maps the unit square [0,1]^2 onto the quad
  glm::vec4 uv_rect{0, 0, 1, 1};  // for quads: uv offset (xy) and scale (zw)
  float depth = 0;  // distance along the view axis of the box centre
  bool transparent = false;
  // The surface's triangles are small on screen for its shape and light (see
  // kDensePixelsPerTriangle): lighting per vertex looks the same there and saves most of the
  // fragment work.
  bool dense = false;
  // About how many pixels of the view the object's bounding sphere covers (meshes).
  float screen_area = 0;
  // For the choice of a level of detail (meshes): the view depth of the nearest point of the
  // object's bounding sphere (0 or less: the eye is inside it) and its largest axis scale.
  float lod_distance = 0;
  float lod_scale = 1;
  // A material of the surface reads what simplification does not keep (texture coordinates,
  // vertex colours, a shader of the game's own): every pass draws the full surface.
  bool full_detail = false;
  std::array<std::uint8_t, kMaxLightsPerObject> lights{};
  int light_count = 0;
};

struct ShadowCaster {
  const Mesh* mesh = nullptr;
  size_t surface = 0;
  const Material* material = nullptr;
  GeometryInstance3D* node = nullptr;  // quads are drawn through their DrawItem data
  DrawItem quad;                       // filled for sprites and labels
  glm::mat4 model{1.0f};
  Aabb world_box;
};

struct RenderStats {
  int instances = 0;  // drawable nodes walked
  int culled = 0;
  int draws = 0;
  int shadow_maps_rendered = 0;
  // Of the picture shown at the levels of detail drawn, whether drawn this frame or kept.
  std::uint64_t triangles = 0;
  // Of those, the triangles of clusters turned away from the eye, never handed to the driver
  // (renderers that skip such clusters).
  std::uint64_t triangles_turned_away = 0;
  bool picture_kept = false;    // nothing changed: the last picture was kept, not drawn again
  int baked_surfaces = 0;       // draws that read their light from a light atlas
  int light_bakes = 0;          // light atlases baked this frame
};

struct RenderList {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 camera_position{0.0f};
  float view_height = 1;  // pixels
  Environment environment;
  bool has_environment = false;
  std::vector<LightItem> lights;
  std::vector<DrawItem> opaque;       // front to back
  std::vector<DrawItem> transparent;  // back to front
  std::vector<ShadowCaster> casters;  // every visible caster, not culled by the camera
  Aabb caster_bounds;
  std::uint64_t caster_signature = 0;  // changes when a caster moves, appears or goes
  RenderStats stats;
};

// The model matrix of a sprite or label quad for its current image size (w by h pixels),
// with billboarding towards the camera applied.
glm::mat4 quad_model_matrix(const SpriteBase3D& quad, float w, float h, const glm::mat4& camera_transform);

// Walks `root` (stopping at nested off-screen views) and fills a list for `camera`.
// Quads whose image size is not known yet (a texture path not loaded) get it from
// `image_size` (may be null: such quads are skipped).
using ImageSizeFn = std::function<glm::ivec2(const std::string& path)>;
void build_render_list(Node& root, const Camera3D& camera, RenderList* out, const ImageSizeFn& image_size = {});

}  // namespace yt
