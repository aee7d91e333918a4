/*
 * Adds fixtures to S01, S02, S03 and S05 against walls and furniture found by path. apply checks
 * the needed nodes first and adds its props node only when all are there, because the Builder
 * casts them later without a test. build sets the wall before it places a fixture, since wall
 * fixtures take their z and their recorded support from it. The groups carry their kind and
 * support as meta, which apply copies into the audit it keeps on the props node.
 */
#include "game/world/dress_electric_props_b.h"

#include <cmath>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/visual_instance.h"
#include "game/world/dress_electric_parts.h"
#include "game/world/world.h"

namespace yt::game::ElectricPropsB {
namespace {

// The paths that must exist before anything is built in a scene. The wall has to come first in its
// list, because apply passes front() to build as the wall.
const std::map<std::string, std::vector<std::string>>& required() {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"S01", {"Geometry/BackWall", "Geometry/BookShelf"}},
      {"S02", {"Geometry/Architecture/BackWall"}},
      {"S03", {"Geometry/Architecture/BackWall", "Geometry/RearCabinet/Top"}},
      {"S05", {"Geometry/DoorWallLeft"}},
  };
  return table;
}

// The pattern that multiplies patterned parts: a sparse grid of dark dots and a few lighter
// diagonal flecks.
std::shared_ptr<const Image> pattern_image() {
  static const std::shared_ptr<const Image> image = [] {
    Image img;
    img.width = img.height = 16;
    img.rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Dots are tested before flecks: (4, 1) fits both, as 3 * 4 + 5 * 1 = 17, and becomes a
        // dot of 173, which is 0.68 * 255 rounded. (0, 0) is a fleck of 232. White pixels leave
        // the part's own colour unchanged.
        const float v = (x % 3 == 1 && y % 3 == 1) ? 0.68f : ((3 * x + 5 * y) % 17 == 0 ? 0.91f : 1.0f);
        std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 16 + x) * 4];
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::lround(v * 255));
        p[3] = 255;
      }
    return std::make_shared<const Image>(std::move(img));
  }();
  return image;
}

// A node that is no mesh gives a box of zero size at its origin, so a wall that is a plain 3D node
// still yields a front, namely its own z.
Aabb world_box(const Node3D& node) {
  if (auto* mesh = dynamic_cast<const MeshInstance3D*>(&node)) return mesh->local_aabb().transformed(mesh->global_transform());
  return Aabb{node.global_position(), glm::vec3(0.0f)};
}

class Builder {
 public:
  Builder(Node3D& scene, Node3D& props) : scene_(scene), props_(props) {}

  std::shared_ptr<StandardMaterial> material(const char* hex, bool patterned = false) {
    // A new key inserts an empty pointer, and slot refers to the map's entry, so filling it below
    // also fills the cache.
    auto& slot = materials_[std::string(hex) + (patterned ? "#p" : "")];
    if (!slot) {
      slot = std::make_shared<StandardMaterial>();
      slot->albedo = Color::hex(hex);
      slot->roughness = 0.95f;
      slot->specular = 0.0f;
      slot->filter = Filter::nearest;
      if (patterned) slot->albedo_image = pattern_image();
    }
    return slot;
  }

  // apply reads kind and support_source back from the children of the props node, so new fixtures
  // have to be made through this method to appear properly in the audit.
  Node3D* group(const std::string& name, const char* kind, const std::string& support, glm::vec3 world_position) {
    auto* g = props_.add<Node3D>(name);
    g->set_meta("decorative_only", true);
    g->set_meta("kind", kind);
    g->set_meta("support_source", support);
    g->set_global_position(world_position);
    return g;
  }

  // Parts made here or in cylinder get their shadow turned off; the fan's rim comes from add_ring
  // and has to do it for itself.
  MeshInstance3D* box(Node3D& g, const std::string& name, glm::vec3 at, glm::vec3 size, const char* hex,
                      bool patterned = false) {
    auto* part = add_part(g, name, at, size, material(hex, patterned));
    part->cast_shadow = false;
    return part;
  }
  // With forward the axis turns from Y to z, out from the wall, as the fan's parts need; the
  // lamp's base stays upright.
  MeshInstance3D* cylinder(Node3D& g, const std::string& name, glm::vec3 at, float radius, float height,
                           const char* hex, bool forward) {
    auto* part = add_cylinder(g, at, radius, height, material(hex), 12, name);
    part->cast_shadow = false;
    if (forward) part->set_rotation_degrees({90, 0, 0});
    return part;
  }

  // Wall fixtures stand on the wall's front face.
  void set_wall(const std::string& path) {
    wall_path_ = path;
    // The room lies on the wall's high z side, and the extra millimetre keeps fixture backs off
    // its face: a front at -2.9 gives -2.899. The cast relies on apply having checked this path.
    wall_front_ = world_box(*static_cast<Node3D*>(scene_.get_node(path))).end().z + 0.001f;
  }
  glm::vec3 on_wall(float x, float y) const { return {x, y, wall_front_}; }

  void wall_switch(float x, float y) {
    Node3D* g = group("WallSwitch", "single_switch", wall_path_, on_wall(x, y));
    // The plate spans z 0 to 0.012, so the group's origin is its back, not its centre. The rocker
    // starts at 0.0105, sunk slightly into the plate.
    box(*g, "Plate", {0, 0, 0.006f}, {0.086f, 0.086f, 0.012f}, "77796c", true);
    box(*g, "Rocker", {0, 0, 0.014f}, {0.039f, 0.054f, 0.007f}, "686e64");
  }
  void outlet(float x, float y) {
    Node3D* g = group("LowOutlet", "power_outlet", wall_path_, on_wall(x, y));
    box(*g, "Plate", {0, 0, 0.006f}, {0.086f, 0.11f, 0.012f}, "74786e", true);
    box(*g, "Slot-14", {-0.014f, 0.012f, 0.0125f}, {0.006f, 0.019f, 0.002f}, "26312f");
    box(*g, "Slot14", {0.014f, 0.012f, 0.0125f}, {0.006f, 0.019f, 0.002f}, "26312f");
    box(*g, "Ground", {0, -0.02f, 0.0125f}, {0.009f, 0.01f, 0.002f}, "26312f");
  }
  // low and high are the world heights of the trunk's ends, and the group sits halfway between
  // them: 1.223 and 1.57 give a centre at 1.3965 and a length of 0.347.
  void conduit(float x, float low, float high) {
    Node3D* g = group("ShortConduit", "surface_conduit", wall_path_, on_wall(x, (low + high) * 0.5f));
    box(*g, "Trunk", {0, 0, 0.006f}, {0.012f, high - low, 0.012f}, "555e55");
    box(*g, "EndCap", {0, (high - low) * 0.5f, 0.006f}, {0.02f, 0.018f, 0.014f}, "555e55");
  }
  void shelf_radio(const std::string& shelf_path) {
    const Aabb shelf = world_box(*static_cast<Node3D*>(scene_.get_node(shelf_path)));
    // The origin is on the shelf's upper face, 0.08 behind its front edge. The case reaches 0.055
    // forward, which leaves 0.025 of shelf before it.
    Node3D* g = group("ShelfRadio", "small_radio", shelf_path,
                      {shelf.center().x, shelf.end().y, shelf.end().z - 0.08f});
    box(*g, "Case", {0, 0.087f, 0}, {0.28f, 0.154f, 0.11f}, "4b5958", true);
    // The feet are 0.012 high and the case starts at 0.087 - 0.154 / 2 = 0.01, so they overlap and
    // no gap shows.
    box(*g, "Foot-10", {-0.1f, 0.006f, 0}, {0.035f, 0.012f, 0.07f}, "303b3b");
    box(*g, "Foot10", {0.1f, 0.006f, 0}, {0.035f, 0.012f, 0.07f}, "303b3b");
    box(*g, "Speaker", {-0.026f, 0.087f, 0.056f}, {0.19f, 0.1f, 0.003f}, "303d3c", true);
    box(*g, "Knob55", {0.105f, 0.055f, 0.062f}, {0.022f, 0.022f, 0.014f}, "777d70");
    box(*g, "Knob113", {0.105f, 0.113f, 0.062f}, {0.022f, 0.022f, 0.014f}, "777d70");
  }
  // Parts are stacked outward along z, so their depths depend on each other. The neck spans 0.01
  // to 0.1, the motor 0.045 to 0.125 and the shaft 0.1115 to 0.1465, which meets the blades at
  // 0.139 to 0.147. The spokes start at 0.1565, clear of the blades.
  void wall_fan(float x, float y) {
    Node3D* g = group("StaticWallFan", "unpowered_wall_fan", wall_path_, on_wall(x, y));
    box(*g, "Mount", {0, 0, 0.009f}, {0.09f, 0.13f, 0.018f}, "5a655c");
    box(*g, "Neck", {0, 0, 0.055f}, {0.035f, 0.048f, 0.09f}, "485750");
    cylinder(*g, "Motor", {0, 0, 0.085f}, 0.047f, 0.08f, "4a5853", true);
    cylinder(*g, "Shaft", {0, 0, 0.129f}, 0.015f, 0.035f, "4a5853", true);
    auto rim_material = material("647168");
    // This changes the cached material, so any other part of this colour would lose its culling
    // too; the rim is the only one that uses it.
    rim_material->cull = CullMode::none;
    auto* rim = add_ring(*g, "Rim", {0, 0, 0.15f}, 0.153f, 0.17f, 12, 4, rim_material);
    // add_ring builds around the Y axis, so this turn makes the rim face out from the wall.
    rim->set_rotation_degrees({90, 0, 0});
    rim->cast_shadow = false;
    for (int a : {0, 120, 240}) {
      const float r = glm::radians(static_cast<float>(a));
      auto* blade = box(*g, "Blade" + std::to_string(a), {0.054f * std::sin(r), 0.054f * std::cos(r), 0.143f},
                        {0.045f, 0.115f, 0.008f}, "6c786b");
      blade->set_rotation_degrees({0, 0, static_cast<float>(a)});
    }
    // Each spoke is a whole diameter, so four boxes give eight arms. Half of 0.31 is 0.155, just
    // past the rim's inner radius of 0.153.
    for (int a : {0, 45, 90, 135}) {
      auto* spoke = box(*g, "Spoke" + std::to_string(a), {0, 0, 0.16f}, {0.007f, 0.31f, 0.007f}, "56685d");
      spoke->set_rotation_degrees({0, 0, static_cast<float>(a)});
    }
    cylinder(*g, "Hub", {0, 0, 0.17f}, 0.026f, 0.014f, "667266", true);
  }
  void work_lamp(const std::string& top_path) {
    const Aabb top = world_box(*static_cast<Node3D*>(scene_.get_node(top_path)));
    // The shift of 0.85 is fixed and the base has a radius of 0.055, so the top must reach at
    // least 0.905 from its centre toward low x to carry the lamp.
    Node3D* g = group("UnpoweredWorkLamp", "unpowered_work_lamp", top_path,
                      {top.center().x - 0.85f, top.end().y, top.center().z});
    cylinder(*g, "Base", {0, 0.009f, 0}, 0.055f, 0.018f, "46524e", false);
    box(*g, "Stem", {0, 0.125f, 0}, {0.016f, 0.22f, 0.016f}, "46524e");
    box(*g, "Shade", {0, 0.25f, 0.025f}, {0.12f, 0.045f, 0.09f}, "626c60");
    box(*g, "DarkUnderside", {0, 0.226f, 0.025f}, {0.095f, 0.004f, 0.065f}, "454f47");
  }
  void vent(float x, float y) {
    Node3D* g = group("HighVent", "unlit_vent_grille", wall_path_, on_wall(x, y));
    box(*g, "Frame", {0, 0, 0.009f}, {0.32f, 0.16f, 0.018f}, "394644", true);
    // Subtracting 2 centres the five louvers on the frame: y runs from -0.052 to 0.052 in steps of
    // 0.026.
    for (int i = 0; i < 5; ++i)
      box(*g, "Louver" + std::to_string(i), {0, static_cast<float>(i - 2) * 0.026f, 0.019f}, {0.25f, 0.012f, 0.004f},
          "202e2e");
  }

 private:
  Node3D& scene_;
  Node3D& props_;
  std::string wall_path_;
  // Zero until set_wall runs, so a wall fixture placed before that would land at z 0.
  float wall_front_ = 0.0f;
  std::map<std::string, std::shared_ptr<StandardMaterial>> materials_;
};

// A further scene needs both an entry in required() and a branch here; with the entry alone, apply
// would report success with no groups.
void build(Builder& b, const std::string& scene, const std::string& wall) {
  b.set_wall(wall);
  if (scene == "S01") {
    b.wall_switch(1.5f, 1.18f);
    b.shelf_radio("Geometry/BookShelf/Shelf0_75");
    // Starts at the top edge of the switch plate, 1.18 + 0.086 / 2 = 1.223, so the two heights
    // have to change together.
    b.conduit(1.5f, 1.223f, 1.57f);
  } else if (scene == "S02") {
    // The practice room's window sits on this wall around x = -1.15; the fan hangs beside it.
    b.wall_fan(-2.1f, 1.78f);
    b.wall_switch(1.2f, 1.32f);
    b.outlet(1.2f, 0.3f);
  } else if (scene == "S03") {
    b.work_lamp("Geometry/RearCabinet/Top");
    b.wall_switch(1.75f, 1.25f);
    b.outlet(1.75f, 0.35f);
  } else if (scene == "S05") {
    b.outlet(-0.65f, 0.32f);
    b.vent(-0.65f, 2.05f);
    // Starts at the top edge of the outlet plate: 0.32 + 0.11 / 2 = 0.375.
    b.conduit(-0.65f, 0.375f, 0.72f);
  }
}

}  // namespace

VariantDict apply(Room& world) {
  const std::string& scene = world.scene_id;
  VariantDict audit;
  audit["scene"] = scene;
  auto it = required().find(scene);
  if (it == required().end()) {
    audit["ok"] = true;
    audit["skipped"] = true;
    return audit;
  }
  Node3D* root = world.memory_scene;
  if (!root) {
    audit["ok"] = false;
    audit["missing"] = VariantArray{Variant("memory scene root")};
    return audit;
  }
  if (Node* existing = root->find_child(ROOT_NAME, false)) return existing->meta("audit").as_dict();

  VariantArray missing;
  // Goes through the whole list instead of stopping at the first gap, so the audit names each
  // absent path at once.
  for (const std::string& path : it->second)
    if (!dynamic_cast<Node3D*>(root->get_node(path))) missing.emplace_back(path);
  // shelf_radio casts this node without a test, and it must be a mesh because the radio stands on
  // the upper face of its box.
  if (scene == "S01" && !dynamic_cast<MeshInstance3D*>(root->get_node("Geometry/BookShelf/Shelf0_75")))
    missing.emplace_back("BookShelf usable horizontal shelf");
  if (!missing.empty()) {
    audit["ok"] = false;
    audit["missing"] = missing;
    return audit;
  }

  // No step from here on returns early, so a props node found by a later call already carries its
  // audit.
  auto* props = root->add<Node3D>(ROOT_NAME);
  Builder builder(*root, *props);
  build(builder, scene, it->second.front());
  VariantArray groups;
  for (auto& child : props->children()) {
    // The static cast holds because the props node is new and build adds children to it only
    // through Builder::group, which makes Node3D nodes.
    auto* g = static_cast<Node3D*>(child.get());
    VariantDict row;
    row["node"] = g->path_from(root);
    row["kind"] = g->meta("kind");
    row["position_world"] = number_list(g->global_position());
    row["support"] = g->meta("support_source");
    groups.emplace_back(row);
  }
  audit["ok"] = true;
  audit["groups"] = groups;
  audit["runtime_dependencies"] = VariantArray{Variant("game/world/dress_electric_props_b.cpp")};
  audit["source"] = "original procedural low-poly geometry and 16x16 pixel pattern";
  audit["new_lights"] = 0;
  audit["new_colliders"] = 0;
  audit["new_interactions"] = 0;
  props->set_meta("audit", audit);
  return audit;
}

}  // namespace yt::game::ElectricPropsB
