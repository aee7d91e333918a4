/*
 * Projects a flat painted image into the room by casting a ray from the scene eye through each
 * point of a pixel grid and choosing how far along the ray that point lies. image_point is the
 * single mapping behind the sheet's vertices, the silhouette polygons, the named marks and the
 * controller prop, which is why they agree with one another. apply builds a temporary camera from
 * the eye, attaches the sheet to the figure and stores the mapped shapes as metadata. The eye and
 * the figure must already be in their final places, because nothing here follows them if they move
 * later.
 */
#include "game/world/s04_floor_pose.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/mesh.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game::S04FloorPose {
namespace {

// Grid step in image pixels. For an image of 1254 the edges are 0, 32, up to 1248, and then 1254,
// which makes 41 edges with a last cell 6 pixels wide. The bend between rows 780 and 930 is spread
// over about five rows of cells, and larger cells would turn it into a visible fold.
constexpr int kCell = 32;
constexpr float kUprightRows = 780.0f;  // up to here the body stands in the plane z = 0.25
constexpr float kFloorRows = 930.0f;    // from here the legs lie on the rug
constexpr float kPlaneZ = 0.25f;
constexpr float kRugY = 0.015f;
constexpr const char* kSilhouettes = "data/actor-silhouettes.json";

// Goes from 0 to 1 with a level start and end, so the sheet has no crease where the bend begins or
// stops. Row 855 lies halfway between 780 and 930 and gives 0.5; row 817.5 gives about 0.156.
// edge0 and edge1 must differ.
float smooth_step(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

VariantArray point_list(const std::vector<glm::vec3>& points) {
  VariantArray a;
  a.reserve(points.size());
  for (const glm::vec3& p : points) a.emplace_back(p);
  return a;
}

// The four corners of an image box as world points: top-left, bottom-left, top-right,
// bottom-right.
std::vector<glm::vec3> box_quad(const Camera3D& camera, float top, float bottom, float left, float right) {
  return {image_point(camera, {left, top}), image_point(camera, {left, bottom}), image_point(camera, {right, top}),
          image_point(camera, {right, bottom})};
}

// image_point returns world points, but the mesh hangs under the figure. Passing each vertex
// through the inverse of the figure's transform cancels that transform when the sheet is drawn.
std::shared_ptr<Mesh> sheet_mesh(const Camera3D& camera, const glm::mat4& to_local) {
  MeshSurface s;
  std::vector<int> edges;
  for (int p = 0; p < IMAGE_SIZE; p += kCell) edges.push_back(p);
  // Added separately because the image size is not a multiple of the cell; without it the last 6
  // rows and columns would be cut off.
  edges.push_back(IMAGE_SIZE);
  const int n = static_cast<int>(edges.size());
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const glm::vec2 p(static_cast<float>(edges[i]), static_cast<float>(edges[j]));
      s.positions.push_back(glm::vec3(to_local * glm::vec4(image_point(camera, p), 1.0f)));
      s.uvs.push_back(p / static_cast<float>(IMAGE_SIZE));
    }
  auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * n + i); };
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      s.indices.insert(s.indices.end(), {a, b, c, a, c, d});
    }
  auto material = std::make_shared<StandardMaterial>();
  material->albedo_texture = IMAGE;
  material->shading = Shading::unshaded;
  material->cull = CullMode::none;
  // Texels with alpha below the threshold are dropped outright instead of blended, so the empty
  // part of the square image does not cover the room.
  material->transparency = Transparency::alpha_scissor;
  material->alpha_scissor_threshold = 0.5f;
  material->filter = Filter::nearest;
  material->repeat = false;
  s.material = material;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "FloorVisual";
  mesh->surfaces.push_back(std::move(s));
  mesh->changed();
  return mesh;
}

// The painted bands of the image, [top, bottom, left, right] each; empty when unknown.
std::vector<std::array<float, 4>> silhouette_bands(const Room& world) {
  std::vector<std::array<float, 4>> bands;
  std::string text, error;
  if (!world.roots().read_text(kSilhouettes, &text, &error)) {
    log::warn("floor pose: " + error + "; 韩暮's speech bounds stay those of his quad");
    return bands;
  }
  // With exceptions turned off, malformed text yields a discarded value. That is not an object, so
  // it ends in the same warning as a missing entry.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  const nlohmann::json* entry = nullptr;
  // Each key is checked before it is read, since operator[] on a const json value requires the key
  // to exist.
  if (j.is_object() && j.contains("sources") && j["sources"].is_object() && j["sources"].contains(IMAGE))
    entry = &j["sources"][IMAGE];
  if (!entry || !entry->contains("bands") || !(*entry)["bands"].is_array()) {
    log::warn(std::string("floor pose: ") + kSilhouettes + ": /sources/" + IMAGE + "/bands: expected a list of bands");
    return bands;
  }
  for (const auto& b : (*entry)["bands"]) {
    // A malformed band is skipped by itself and the remaining ones are still used.
    if (!b.is_array() || b.size() != 4 || !b[0].is_number() || !b[1].is_number() || !b[2].is_number() || !b[3].is_number())
      continue;
    bands.push_back({b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()});
  }
  return bands;
}

}  // namespace

glm::vec3 image_point(const Camera3D& camera, glm::vec2 p) {
  // Image pixels to view pixels: the hip at (764, 930) lands at (269.68, 232.6), and the whole
  // image covers a square of about 150 view pixels.
  const glm::vec2 view = glm::vec2(178.0f, 121.0f) + 0.12f * p;
  const glm::vec3 origin = camera.project_ray_origin(view);
  const glm::vec3 dir = camera.project_ray_normal(view);
  const float to_plane = std::fabs(dir.z) > 1e-6f ? (kPlaneZ - origin.z) / dir.z : 0.0f;
  // A ray that runs almost level does not meet the rug, so it takes the distance to the upright
  // plane instead of dividing by nearly zero.
  const float to_rug = std::fabs(dir.y) > 1e-6f ? (kRugY - origin.y) / dir.y : to_plane;
  // Distances are blended, not points, so the result stays on the pixel's own ray and the picture
  // looks unbent from the eye. For rows up to 780 the weight of to_rug is 0, so a negative
  // distance from an upward ray does no harm there. The lower limit keeps points from falling
  // behind the eye.
  const float t = std::max(0.0f, glm::mix(to_plane, to_rug, smooth_step(kUprightRows, kFloorRows, p.y)));
  return origin + dir * t;
}

// Does nothing unless the S04 scene, the figure and the eye are all present. A repeated call
// replaces the earlier sheet.
void apply(Room& world) {
  Node3D* scene = world.memory_scene;
  auto it = world.actors.find("韩暮");
  if (!scene || world.scene_id != "S04" || it == world.actors.end()) return;
  Node3D& figure = *it->second;
  Node3D* eye = node3d_at(scene, "Anchors/Eye");
  if (!eye) return;

  if (Node3D* quad = node3d_at(&figure, "CharacterVisual")) quad->hide();
  if (Node3D* chair = node3d_at(scene, "Geometry/Seating/HanMuChair")) chair->hide();

  // The registration was measured in the 640 × 400 view: the same rays as the 1280 × 800 view
  // of this memory, at half the pixel scale.
  Camera3D camera("FloorPoseCamera");
  camera.viewport_size = {640, 400};
  camera.set_global_transform(eye->global_transform());
  camera.fov_degrees = static_cast<float>(eye->meta("fov_degrees").as_double(46.0));

  if (Node* old = figure.find_child("FloorVisual", false)) figure.remove_child(old);
  auto* visual = figure.add<MeshInstance3D>("FloorVisual", sheet_mesh(camera, glm::inverse(figure.global_transform())));
  visual->cast_shadow = false;

  VariantArray polygons;
  // Inverted limits, so the first head band sets all four. If no band qualifies, top stays above
  // bottom and the test after the loop leaves the head outline unwritten.
  float head_top = 1e9f, head_bottom = -1e9f, head_left = 1e9f, head_right = -1e9f;
  for (const auto& [top, bottom, left, right] : silhouette_bands(world)) {
    polygons.emplace_back(point_list(box_quad(camera, top, bottom, left, right)));
    // Bands that start above row 343 are merged into one box around the head. The others only go
    // into the full polygon list.
    if (top < 343.0f) {
      head_top = std::min(head_top, top);
      head_bottom = std::max(head_bottom, bottom);
      head_left = std::min(head_left, left);
      head_right = std::max(head_right, right);
    }
  }
  figure.set_meta("floor_actor_polygons", polygons);
  if (head_top < head_bottom)
    figure.set_meta("floor_speech_head", point_list(box_quad(camera, head_top, head_bottom, head_left, head_right)));
  // Rows 66 to 1210 and columns 158 to 1174, fixed here, so a body outline exists even when the
  // band file could not be read.
  figure.set_meta("floor_speech_body", point_list(box_quad(camera, 66.0f, 66.0f + 1144.0f, 158.0f, 158.0f + 1016.0f)));

  // The row decides the surface: the controller at 730 and the hair at 67 are on the upright
  // plane, while the hip at 930 and both soles are on the rug.
  const std::pair<const char*, glm::vec2> marks[] = {{"hip", {764, 930}}, {"left_sole", {310, 1090}},
                                                     {"right_sole", {833, 1202}}, {"controller", {720, 730}},
                                                     {"hair", {714, 67}}};
  VariantDict mark_points;
  for (const auto& [name, pixel] : marks) mark_points[name] = image_point(camera, pixel);

  // The prop is found through the item id stored on the hand anchor. It goes 0.02 below the
  // "controller" mark, and its pixel is written out again here, so the two must be changed
  // together.
  if (Node* hand = scene->get_node("Anchors/Actors/HanMu/HandController"))
    if (auto prop = world.props.find(hand->meta("item_id").as_string()); prop != world.props.end())
      prop->second->set_global_position(image_point(camera, {720, 730}) - glm::vec3(0, 0.02f, 0));

  VariantDict registration;
  registration["path"] = std::string(IMAGE);
  registration["flip_h"] = false;
  registration["marks"] = mark_points;
  // Spells out the numbers used by image_point and must be edited along with them.
  registration["method"] =
      "image pixel p -> view pixel (178, 121) + 0.12 p; along the eye's ray to the plane z = 0.25 for rows up to 780, "
      "to the rug y = 0.015 from row 930, the distance blended by a smooth step between";
  registration["chair_hidden"] = true;
  registration["source_edited"] = false;
  figure.set_meta("floor_registration", registration);
}

}  // namespace yt::game::S04FloorPose
