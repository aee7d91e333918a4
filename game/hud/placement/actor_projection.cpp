/*
 * Works out which screen rectangles actors, props and focus objects cover, and keeps the results
 * while the view stays the same. `prepare` must run before the queries: it stores the inputs and
 * empties both caches when its key changes. `actor_rects` and `interactive_rects` then fill their
 * cache on first request, while `speech_rect` is computed on every call. An actor's rectangles
 * come from floor polygons, a silhouette or the bounds of its geometry, depending on what it has.
 */
#include "game/hud/placement/actor_projection.h"

#include <cstdint>
#include <limits>

#include "engine/scene/collision.h"
#include "engine/scene/visual_instance.h"
#include "game/hud/placement/layout_rects.h"

namespace yt::game {

namespace {

// Takes the first node of that name that really is a Sprite3D; one of another type leaves the
// search running. The const_cast is only there to call `visit`, and nothing is modified.
const Sprite3D* find_image(const Node3D& actor, const char* name) {
  const Sprite3D* found = nullptr;
  const_cast<Node3D&>(actor).visit([&](Node& n) {
    if (!found && n.name() == name) found = dynamic_cast<const Sprite3D*>(&n);
  });
  return found;
}

// The address tells living nodes apart but differs between runs, so it must not be stored.
std::string node_id(const Node& node) { return std::to_string(reinterpret_cast<std::uintptr_t>(&node)); }

// A floor figure's polygons: a list of point lists, each point a vector or three numbers.
std::vector<std::vector<glm::vec3>> floor_polygons(const Variant& value) {
  std::vector<std::vector<glm::vec3>> out;
  for (const Variant& polygon : value.as_array()) {
    std::vector<glm::vec3> points;
    for (const Variant& p : polygon.as_array()) {
      if (p.type() == Variant::Type::vec3) {
        points.push_back(p.as_vec3());
      } else if (p.as_array().size() == 3) {
        const auto& a = p.as_array();
        points.emplace_back(a[0].as_double(), a[1].as_double(), a[2].as_double());
      }
    }
    // Fewer than three points enclose no area, so such a polygon is dropped; points in neither
    // format were already skipped.
    if (points.size() >= 3) out.push_back(std::move(points));
  }
  return out;
}

}  // namespace

// A seated image wins when both exist. Null means the figure has no painted image, and callers use
// that to treat it as built from plain shapes.
const Sprite3D* figure_image(const Node3D& actor) {
  if (const Sprite3D* s = find_image(actor, "SeatedVisual")) return s;
  return find_image(actor, "CharacterVisual");
}

// This is the key into `silhouettes_`. A non-empty path in the meta value wins over the texture,
// so the lookup then doesn't depend on which texture is showing.
std::string image_lookup_path(const Sprite3D& image) {
  const Variant& mouth = image.meta("mouth_source_path");
  if (mouth.type() == Variant::Type::string && !mouth.as_string().empty()) return mouth.as_string();
  return image.texture;
}

void ActorProjection::prepare(const ProjectionInputs& inputs) {
  Key key;
  key.frame = inputs.frame;
  if (inputs.camera) {
    key.camera = inputs.camera->global_transform();
    key.fov = inputs.camera->fov_degrees;
  }
  key.room = inputs.world.room;
  key.view_size = inputs.view_size;
  key.display = inputs.display;
  // Stored before the early return, so the pointers and callbacks are current even when the cached
  // rectangles are kept.
  inputs_ = inputs;
  // Without a camera `view_` keeps its old value; this flag stops the speech, actor and
  // interactive queries from using it.
  ready_ = inputs.camera != nullptr;
  // The frame is part of the key, so cached rectangles serve repeated calls within one frame and
  // are dropped when the frame number changes.
  if (key_ && *key_ == key) return;
  key_ = key;
  actor_rects_.clear();
  interactive_.reset();
  if (inputs.camera) view_ = make_projection_view(*inputs.camera, inputs.view_size, inputs.display);
}

Rect2 ActorProjection::project_box(const Node3D& node, const Aabb& box) const {
  return yt::game::project_box(view_, node.global_transform(), box);
}

std::vector<glm::vec3> ActorProjection::speech_points(const std::string& actor, bool whole) const {
  if (!inputs_.world.speech_bounds) return {};
  return inputs_.world.speech_bounds(actor, whole);
}

// Points from the world's callback come first. Without them only a figure of plain shapes gets a
// rectangle; a painted one gets an empty one.
Rect2 ActorProjection::speech_rect(const std::string& actor, bool whole) const {
  if (!ready_) return {};
  const std::vector<glm::vec3> points = speech_points(actor, whole);
  if (!points.empty()) return project_speech_points(view_, points);
  return shape_figure_speech_rect(actor, whole);
}

Rect2 ActorProjection::shape_figure_speech_rect(const std::string& id, bool whole) const {
  const auto* actors = inputs_.world.actors;
  if (!actors) return {};
  auto it = actors->find(id);
  if (it == actors->end() || !it->second || !it->second->is_visible_in_tree() || figure_image(*it->second)) return {};
  const Rect2 r = geometry_rect(*it->second);
  // For a figure 100 wide and 200 high, the head area starts 28 in from the left and is 44 by 48.
  if (whole || !r.has_area()) return r;
  // The head area in the same proportions as a painted figure's: the top quarter, inset.
  return Rect2(r.left() + 0.28f * r.size.x, r.top(), 0.44f * r.size.x, 0.24f * r.size.y);
}

// An empty result is cached too. The reference points into the cache, so don't hold it across the
// next `prepare`, which may clear it.
const std::vector<Rect2>& ActorProjection::actor_rects(const std::string& actor) {
  auto it = actor_rects_.find(actor);
  if (it == actor_rects_.end()) it = actor_rects_.emplace(actor, project_actor_rects(actor)).first;
  return it->second;
}

std::vector<Rect2> ActorProjection::project_actor_rects(const std::string& id) {
  std::vector<Rect2> out;
  const auto* actors = inputs_.world.actors;
  if (!ready_ || !actors) return out;
  auto it = actors->find(id);
  if (it == actors->end() || !it->second) return out;
  const Node3D& actor = *it->second;
  // Counts actual projections; cache hits and the early exits above don't reach it.
  ++projections_run_;

  // Floor polygons take precedence over any image, and the branch returns even if none of them has
  // area on screen.
  if (actor.has_meta("floor_actor_polygons")) {
    for (const auto& polygon : floor_polygons(actor.meta("floor_actor_polygons"))) {
      const Rect2 r = yt::game::project_polygon(view_, polygon);
      if (r.has_area()) out.push_back(r);
    }
    return out;
  }
  const Sprite3D* image = figure_image(actor);
  if (!image) {
    // A figure built from plain shapes has no painted outline: its whole shape is its body.
    const Rect2 whole = actor.is_visible_in_tree() ? geometry_rect(actor) : Rect2();
    if (whole.has_area()) out.push_back(whole);
    return out;
  }
  if (!image->is_visible_in_tree()) return out;
  auto entry = silhouettes_.find(image_lookup_path(*image));
  // Without a silhouette for this image, the whole speech rectangle stands in for the outline.
  if (entry == silhouettes_.end()) {
    const Rect2 whole = speech_rect(id, true);
    if (whole.has_area()) out.push_back(whole);
    return out;
  }
  FigureImage shown;
  shown.region = image->shown_rect();
  shown.mirrored = image->look.flip_h;
  shown.pixel_size = image->look.pixel_size;
  shown.global = image->global_transform();
  // Only scene S00 has a floor height; minus infinity lies below every point and so sets no limit
  // elsewhere.
  const float floor_y = inputs_.world.scene_id == "S00" ? kStudyTableTop : -std::numeric_limits<float>::infinity();
  // Each quad gives its own rectangle, so the list follows the outline more closely than one box
  // around the figure would.
  for (const auto& quad : band_quads(entry->second, shown, floor_y)) {
    const Rect2 r = yt::game::project_polygon(view_, quad);
    if (r.has_area()) out.push_back(r);
  }
  return out;
}

// Returns a copy, so a caller may change the map without touching the cache.
std::map<std::string, Rect2> ActorProjection::interactive_rects() {
  if (!interactive_) interactive_ = project_interactive_rects();
  return *interactive_;
}

// Joins the boxes of visible meshes and sprites only. Hidden parts add nothing, so a fully hidden
// root gives a rectangle without area.
Rect2 ActorProjection::geometry_rect(const Node3D& root) const {
  std::vector<Rect2> parts;
  const_cast<Node3D&>(root).visit([&](Node& n) {
    auto* g = dynamic_cast<const GeometryInstance3D*>(&n);
    if (!g || !g->is_visible_in_tree()) return;
    if (!dynamic_cast<const MeshInstance3D*>(g) && !dynamic_cast<const SpriteBase3D*>(g)) return;
    parts.push_back(project_box(*g, g->local_aabb()));
  });
  return union_with_area(parts);
}

std::map<std::string, Rect2> ActorProjection::project_interactive_rects() {
  std::map<std::string, Rect2> out;
  if (!ready_) return out;
  ++projections_run_;
  if (const auto* props = inputs_.world.props) {
    for (const auto& entry : *props) {
      const std::string& id = entry.first;
      const auto& prop = entry.second;
      if (!prop || !prop->is_visible_in_tree()) continue;
      std::vector<Rect2> parts;
      bool has_shape = false;
      prop->visit([&](Node& n) {
        auto* shape = dynamic_cast<const CollisionShape3D*>(&n);
        if (!shape || shape->disabled || !shape->parent()) return;
        // The shape's parent must carry this prop's own id, so shapes of another item nested
        // inside it are not counted.
        const Variant& item = shape->parent()->meta("item_id");
        if (item.type() != Variant::Type::string || item.as_string() != id) return;
        has_shape = true;
        parts.push_back(project_box(*shape, shape->shape.local_aabb()));
      });
      // A prop without an enabled shape of its own gets no entry, even if it is visible.
      if (!has_shape) continue;
      // The drawn geometry is joined with the shapes, so the rectangle covers both where they
      // differ.
      parts.push_back(geometry_rect(*prop));
      const Rect2 r = union_with_area(parts);
      // Area is tested before the margin is added; growing first could give an empty rectangle an
      // area.
      if (r.has_area()) out[id] = r.grow(kInteractiveMargin);
    }
  }
  // These nodes are found by fixed paths rather than by item id, so their keys are built from the
  // node's address. A missing node simply adds nothing.
  std::vector<const Node3D*> focus;
  if (const Node3D* room = inputs_.world.room) {
    if (auto* cards = dynamic_cast<const Node3D*>(room->get_node("DrawCards")); cards && cards->is_visible_in_tree())
      for (const auto& c : cards->children())
        if (auto* card = dynamic_cast<const Node3D*>(c.get())) focus.push_back(card);
    if (auto* note = dynamic_cast<const Node3D*>(room->get_node("BorrowNoteBase"))) focus.push_back(note);
  }
  if (const Node3D* scene = inputs_.world.memory_scene)
    if (auto* card = dynamic_cast<const Node3D*>(scene->get_node("Geometry/PracticeCard"))) focus.push_back(card);
  for (const Node3D* node : focus) {
    const Rect2 r = geometry_rect(*node);
    if (r.has_area()) out["focus_" + node_id(*node)] = r.grow(kInteractiveMargin);
  }
  return out;
}

}  // namespace yt::game
