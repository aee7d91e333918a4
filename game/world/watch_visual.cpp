/*
 * Swaps the placeholder watch shapes for a model hung under an adapter node, gives that model
 * hands copied from the shop's target watch, and sets it down on the table or pillow. The
 * adapter's name also marks that the swap has been done. Both entry points check for the model
 * before hiding anything, so without it the placeholder stays in view. On the table the
 * interaction anchor is updated after the moves, since it copies the watch's final transform.
 */
#include "game/world/watch_visual.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/scene/collision.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/visual_instance.h"
#include "game/world/memory_visual.h"
#include "game/world/model_cache.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game::WatchVisual {
namespace {

constexpr const char* kAdapter = "QuartzWatchV3";

void hide_mesh_children(Node& node) {
  for (auto& c : node.children())
    if (auto* m = dynamic_cast<MeshInstance3D*>(c.get())) m->hide();
}

// The model under a new adapter node, every surface with its own nearest-filtered material.
Node3D* add_adapter(Room& world, Node3D& parent, const char* model_path) {
  auto* adapter = parent.add<Node3D>(kAdapter);
  std::unique_ptr<Node3D> model = world.models().instance(model_path);
  nearest_materials(*model);
  adapter->add_child(std::move(model));
  return adapter;
}

// Copies of the target watch's hands, at a third of their size, just above the model's dial.
void copy_hands(const Node3D& source, Node3D& adapter) {
  // The second number lifts each hand above the dial: the hour hand lies at 0.0036 + 0.0007 =
  // 0.0043 and the minute hand at 0.0046, so the minute hand passes on top.
  const std::pair<const char*, float> hands[] = {{"HourHand", 0.0007f}, {"MinuteHand", 0.001f}};
  for (const auto& [name, lift] : hands) {
    auto* hand = dynamic_cast<MeshInstance3D*>(source.find_child(name, false));
    if (!hand) continue;
    auto* copy = adapter.add<MeshInstance3D>(name, hand->mesh);
    copy->material_override = hand->material_override;
    copy->surface_overrides = hand->surface_overrides;
    copy->cast_shadow = false;
    const glm::vec3 p = hand->position();
    copy->set_rotation_degrees(hand->rotation_degrees());
    copy->set_scale(hand->scale() / 3.0f);
    // x and z shrink with the scale so the pivots stay in proportion; the source's own height is
    // dropped, as the model's dial sets it here.
    copy->set_position({p.x / 3.0f, DIAL_TOP + lift, p.z / 3.0f});
    copy->show();
  }
}

// The shop's target watch, read from the shop scene (the practice room has none of its own).
std::unique_ptr<Node> shop_scene(Room& world) {
  std::string error;
  std::unique_ptr<Node> scene = load_scene(MemoryVisual::scene_path("S03"), world.roots(), &error);
  if (!scene) log::warn("watch: " + error + "; the watch keeps its model's dial only");
  return scene;
}

// Lowest world height of the visible meshes under `node`.
float lowest_point(Node3D& node) {
  auto box = world_mesh_bounds(node);
  return box ? box->position.y : node.global_position().y;
}

}  // namespace

void apply_tabletop(Room& world, Node3D& watch) {
  Node3D* wrist = node3d_at(&watch, "ConnectedWrist");
  // ConnectedWrist is made by Room::connect_watch_to_wrist, which runs only for an authored S02
  // scene.
  if (!wrist || wrist->find_child(kAdapter, false)) return;
  if (!world.models().exists(TABLETOP_MODEL)) return;
  hide_mesh_children(*wrist);
  Node3D* adapter = add_adapter(world, *wrist, TABLETOP_MODEL);
  adapter->set_rotation_degrees({0, 90.0f, 0});
  watch.set_global_position(watch.global_position() + glm::vec3(0.08f, 0, -0.08f));
  // The shop scene is destroyed at the end of this statement, so the hands are new nodes under the
  // adapter.
  if (std::unique_ptr<Node> shop = shop_scene(world))
    if (auto* target = dynamic_cast<Node3D*>(shop->get_node(TARGET_PATH))) copy_hands(*target, *adapter);

  if (world.memory_scene)
    if (Node3D* top = node3d_at(world.memory_scene, "Geometry/PracticeTable/TableTop"))
      if (auto table = world_mesh_bounds(*top, false)) {
        // A lowest point at 0.860 over a table top at 0.830 gives a drop of 0.0298 and leaves a
        // 0.0002 gap, so the two faces don't coincide; a negative drop raises the watch.
        const float drop = lowest_point(*adapter) - (table->end().y + 0.0002f);
        watch.set_global_position(watch.global_position() - glm::vec3(0, drop, 0));
      }
  if (world.memory_scene)
    if (Node3D* anchor = node3d_at(world.memory_scene, "Anchors/Interactions/WatchWrist"))
      anchor->set_global_transform(watch.global_transform());

  // The collider shrinks to the watch as it now lies, with a margin for the click.
  for (CollisionShape3D* shape : collect_shapes(watch)) {
    Node3D* owner = shape->body() ? static_cast<Node3D*>(shape->body()) : &watch;
    // Corners are gathered in the owner's space because the shape's position and size are set
    // relative to it.
    const glm::mat4 to_owner = glm::inverse(owner->global_transform());
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool any = false;
    adapter->visit([&](Node& n) {
      auto* m = dynamic_cast<MeshInstance3D*>(&n);
      if (!m || !m->mesh) return;
      const Aabb b = m->local_aabb();
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 p = glm::vec3(to_owner * m->global_transform() * glm::vec4(b.corner(i), 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        any = true;
      }
    });
    if (!any) continue;
    // The margin is for the whole width, 0.006 a side: a watch 0.040 wide gets a box of 0.052.
    shape->set_box(hi - lo + glm::vec3(0.012f));
    shape->set_position((lo + hi) * 0.5f);
    // The box was measured along the owner's axes, so an old tilt would misplace it.
    shape->set_rotation_degrees({0, 0, 0});
  }
  watch.set_meta("presentation", "tabletop");
}

void apply_display(Room& world, Node3D& target) {
  if (target.find_child(kAdapter, false) || !world.models().exists(DISPLAY_MODEL)) return;
  for (const char* part : {"PlainStrap", "Case", "Dial", "Crown"})
    if (Node3D* n = node3d_at(&target, part)) n->hide();
  Node3D* adapter = add_adapter(world, target, DISPLAY_MODEL);
  adapter->set_rotation_degrees({35.0f, 0, 0});
  copy_hands(target, *adapter);
  // Hidden only after copy_hands has read them; the copies under the adapter are separate nodes
  // and stay visible.
  for (const char* hand : {"HourHand", "MinuteHand"})
    if (Node3D* n = node3d_at(&target, hand)) n->hide();
  // The pillow is looked up beside the target; without one the watch keeps its height.
  if (auto* pillow = dynamic_cast<Node3D*>(target.parent() ? target.parent()->find_child("Pillow", false) : nullptr))
    if (auto top = world_mesh_bounds(*pillow, false)) {
      const float drop = lowest_point(*adapter) - (top->end().y + 0.0002f);
      target.set_global_position(target.global_position() - glm::vec3(0, drop, 0));
    }
  target.set_meta("presentation", "display");
}

}  // namespace yt::game::WatchVisual
