/*
 * Builds small box and cylinder fixtures for scenes S00, S04 and S06, placed from the transforms
 * and world boxes of nodes already in the scene. apply picks the scene root, adds one props node
 * under it and gives both to a Builder, whose material cache and group helper the build functions
 * share. Fixture groups are direct children of the props node, so audit_of can list them
 * afterwards. The finished audit stays on that node for repeated calls, while a failed build
 * removes the node again.
 */
#include "game/world/dress_electric_props_a.h"

#include <cmath>
#include <algorithm>
#include <map>
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/visual_instance.h"
#include "game/world/dress_electric_parts.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game::ElectricPropsA {
namespace {

constexpr const char* kWire = "3f493e";
constexpr float kWireRadius = 0.003f;
constexpr float kPlateHalfDepth = 0.006f;  // the switch and outlet plates are 0.012 deep

class Builder {
 public:
  Builder(Node3D& root, Node3D& props) : root_(root), props_(props) {}

  // Parts with the same colour and grille flag share one material object, so a change made to a
  // returned material shows on all of them. The suffix in the key keeps the grille variant apart
  // from the plain colour.
  std::shared_ptr<StandardMaterial> material(const char* hex, bool grille = false) {
    auto& slot = materials_[std::string(hex) + (grille ? "#grille" : "")];
    if (!slot) {
      slot = std::make_shared<StandardMaterial>();
      slot->albedo = Color::hex(hex);
      slot->roughness = 1.0f;
      slot->specular = 0.0f;
      slot->filter = Filter::nearest;
      if (grille) slot->albedo_image = grille_image();
    }
    return slot;
  }

  // A fixture group at a world position, turned by a world rotation.
  Node3D* group(const std::string& name, glm::vec3 world_position, glm::vec3 world_rotation = glm::vec3(0.0f)) {
    auto* g = props_.add<Node3D>(name);
    g->set_meta("interactive", false);
    // The node is already under its parent here, because a world position or rotation can only be
    // turned into a local one against the parent's transform.
    g->set_global_position(world_position);
    g->set_global_rotation_degrees(world_rotation);
    return g;
  }

  // A chain of wires through points of `g`'s frame.
  void path(Node3D& g, const std::string& name, const std::vector<glm::vec3>& points) {
    // Starts at the second point and joins it to the one before, so three points give wires 0 and
    // 1, and a list of one point or none gives nothing. Points closer than a millimetre add no
    // wire and leave a gap in the numbering.
    for (size_t i = 1; i < points.size(); ++i)
      add_wire(g, name + std::to_string(i - 1), points[i - 1], points[i], kWireRadius, material(kWire));
  }

  // The group's origin is the centre of the switch plate. outlet_height is a world height, turned
  // into the offset h; this works because the group turns only about Y. A switch at 1.2 and an
  // outlet at 0.32 give h = -0.88.
  void wall_set(const std::string& name, glm::vec3 switch_point, float yaw, float outlet_height) {
    Node3D* g = group(name, switch_point, {0, yaw, 0});
    const float h = outlet_height - switch_point.y;
    add_part(*g, "SwitchPlate", {0, 0, 0}, {0.086f, 0.086f, 0.012f}, material("9a9882"));
    add_part(*g, "PassiveRocker", {0, 0, 0.008f}, {0.045f, 0.057f, 0.008f}, material("7c836e"));
    add_part(*g, "OutletPlate", {0, h, 0}, {0.086f, 0.086f, 0.012f}, material("92937d"));
    // The plate's front is at z 0.006 and a slot spans 0.0058 to 0.0078, so it starts just inside
    // the plate and no two faces coincide.
    for (float x : {-0.016f, 0.016f})
      add_part(*g, x < 0 ? "SocketSlotLeft" : "SocketSlotRight", {x, h + 0.006f, 0.0068f}, {0.006f, 0.02f, 0.002f},
               material("434d42"));
    add_part(*g, "EarthSlot", {0, h - 0.019f, 0.0068f}, {0.007f, 0.012f, 0.002f}, material("434d42"));
  }

  Node3D& root() { return root_; }

 private:
  static std::shared_ptr<const Image> grille_image() {
    // Painted on the first call only; later calls, also from other builders, share the same
    // read-only image.
    static const std::shared_ptr<const Image> image = [] {
      Image img;
      img.width = 32;
      img.height = 24;
      img.rgba.resize(32 * 24 * 4);
      const Color light = Color::hex("68715b"), dark = Color::hex("374538");
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
          // Each third column and each fourth row is light, which leaves dark cells two pixels
          // wide and three high: (1, 1) is dark, (3, 1) and (1, 4) are light.
          const Color c = (x % 3 == 0 || y % 4 == 0) ? light : dark;
          // Four bytes per pixel, row after row: pixel (2, 1) starts at byte (1 * 32 + 2) * 4 =
          // 136.
          std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 32 + x) * 4];
          p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
          p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
          p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
          p[3] = 255;
        }
      return std::make_shared<const Image>(std::move(img));
    }();
    return image;
  }

  Node3D& root_;
  Node3D& props_;
  std::map<std::string, std::shared_ptr<StandardMaterial>> materials_;
};

// The result is aligned to the world axes, so for a turned mesh it encloses the mesh and its sides
// can lie outside the real surface.
Aabb world_box(const MeshInstance3D& mesh) { return mesh.local_aabb().transformed(mesh.global_transform()); }

// The fourth component is 1 so that the frame's translation applies: p is a point, not a
// direction.
glm::vec3 in_frame(const Node3D& frame, glm::vec3 p) { return glm::vec3(frame.global_transform() * glm::vec4(p, 1)); }

// The cabinet top is required, and its absence is reported before any group is made. The right
// wall is optional and only refines the switch position.
bool build_study(Builder& b, Room& world, VariantArray& missing) {
  Node3D* shell = world.study_visual ? world.study_visual->room_shell : nullptr;
  auto* top = shell ? dynamic_cast<MeshInstance3D*>(shell->get_node("LowCabinet/Top")) : nullptr;
  if (!top) {
    missing.emplace_back("LowCabinet/Top");
    return false;
  }
  const Aabb box = world_box(*top);
  // The origin lies on the top's upper face. The case is 0.3 wide and 0.12 deep around it, so it
  // starts 0.155 - 0.15 = 0.005 from the low x edge and 0.09 - 0.06 = 0.03 from the low z edge.
  Node3D* radio = b.group("CabinetRadio", {box.position.x + 0.155f, box.end().y, box.position.z + 0.09f});
  add_part(*radio, "Case", {0, 0.09f, 0}, {0.3f, 0.18f, 0.12f}, b.material("696f5b"));
  add_part(*radio, "Speaker", {-0.047f, 0.096f, 0.0615f}, {0.155f, 0.11f, 0.003f}, b.material("414b40", true));
  add_part(*radio, "TuningBand", {0.096f, 0.131f, 0.062f}, {0.055f, 0.012f, 0.003f}, b.material("92917b"));
  add_part(*radio, "PlainKnobLow", {0.096f, 0.065f, 0.069f}, {0.022f, 0.022f, 0.013f}, b.material("454e43"));
  add_part(*radio, "PlainKnobHigh", {0.096f, 0.105f, 0.069f}, {0.022f, 0.022f, 0.013f}, b.material("454e43"));
  // The switch and outlet sit flat on the right wall's face, wherever the room shell puts it.
  glm::vec3 switch_point{3.706f, 1.2f, -1.9f};
  // The plate is centred on the group's origin, so the origin stands half a plate depth off the
  // wall's low x face: a face at 3.712 gives 3.706.
  if (auto* wall = dynamic_cast<MeshInstance3D*>(shell->get_node("Architecture/RightWall")))
    switch_point.x = world_box(*wall).position.x - kPlateHalfDepth;
  // The yaw of -90 turns the plate's front from +z to -x, away from the right wall.
  b.wall_set("StudyWallElectrical", switch_point, -90.0f, 0.32f);
  return true;
}

bool build_game_night(Builder& b, VariantArray& missing) {
  auto* tv = dynamic_cast<Node3D*>(b.root().get_node("Geometry/Television"));
  if (!tv) {
    missing.emplace_back("Geometry/Television");
    return false;
  }
  // Given in the television's own frame, and the strip also takes its rotation, so both stay
  // together wherever the television stands at build time.
  const glm::vec3 strip_at = in_frame(*tv, {0.4f, 0.03f, -0.25f});
  Node3D* strip = b.group("TVSupplyStrip", strip_at, tv->global_rotation_degrees());
  add_part(*strip, "StripBody", {0, 0, 0}, {0.24f, 0.045f, 0.07f}, b.material("8a8874"));
  // Two sockets of two slots each. The name holds the slot's x in thousandths: -0.065 - 0.012
  // gives "Recess-77".
  for (float x : {-0.065f, 0.025f})
    for (float dx : {-0.012f, 0.012f})
      add_part(*strip, "Recess" + std::to_string(static_cast<int>(std::lround((x + dx) * 1000))),
               {x + dx, 0.0236f, 0}, {0.006f, 0.002f, 0.015f}, b.material("454b42"));
  add_part(*strip, "Plug", {-0.065f, 0.044f, 0}, {0.033f, 0.04f, 0.03f}, b.material("555e50"));

  // Kept at the world origin without rotation, so that the world points computed below can be used
  // directly as points of this group's frame.
  Node3D* leads = b.group("ConnectedPowerLeads", {0, 0, 0});
  b.path(*leads, "TVLead",
         {strip_at + glm::vec3(0, 0.045f, 0), in_frame(*tv, {0.4f, 0.12f, -0.25f}), in_frame(*tv, {0.4f, 0.73f, -0.25f})});
  // The console is optional: without it the strip and the television's lead still count as a
  // complete build.
  if (auto* console = dynamic_cast<MeshInstance3D*>(b.root().get_node("Geometry/S04Foreground/ConsoleBase"))) {
    const glm::vec3 s = strip_at + glm::vec3(0.03f, 0.025f, 0);
    const glm::vec3 e = in_frame(*console, {0, 0, console->local_aabb().position.z});
    // From the strip down to y 0.024, across at that height 0.1 beyond the console's low z side,
    // then to the console itself: four points, three wires.
    b.path(*leads, "ConsolePowerLead", {s, {s.x, 0.024f, e.z - 0.1f}, {e.x, 0.024f, e.z - 0.1f}, e});
  }
  return true;
}

// The world box of the mesh at `path` under the root, if there is one.
std::optional<Aabb> box_at(Builder& b, const char* path) {
  // The cast of a null pointer is null, so an absent node and a node that is no mesh both end in
  // nullopt.
  if (auto* mesh = dynamic_cast<MeshInstance3D*>(b.root().get_node(path))) return world_box(*mesh);
  return std::nullopt;
}

// Returns nothing because no support is required: an absent wall or ceiling just leaves the usual
// coordinates in force.
void build_packing_room(Builder& b) {
  // The fixtures keep to the room's side of its walls and under its ceiling: where the built
  // room is smaller than the fixtures' usual places, they move onto the wall faces.
  glm::vec3 switch_point{-2.726f, 1.18f, -0.58f};
  // The room is on the wall's high x side, so max can only move the switch inward. A face at -2.70
  // gives -2.694, while one at -2.80 leaves -2.726.
  if (auto wall = box_at(b, "Geometry/RoomShell/LeftWall"))
    switch_point.x = std::max(switch_point.x, wall->end().x + 0.006f);
  glm::vec3 fan_point{0.35f, 2.65f, -2.99f};
  // The mount reaches 0.111 + 0.022 / 2 = 0.122 behind the fan's origin, so its back just touches
  // the wall when this limit applies.
  if (auto wall = box_at(b, "Geometry/RoomShell/BackWall")) fan_point.z = std::max(fan_point.z, wall->end().z + 0.122f);
  // The cage rim reaches about 0.163 above the origin, so 0.19 keeps it clear of the ceiling.
  if (auto ceiling = box_at(b, "Geometry/RoomShell/Ceiling"))
    fan_point.y = std::min(fan_point.y, ceiling->position.y - 0.19f);
  b.wall_set("DoorWallElectrical", switch_point, 90.0f, 0.32f);
  Node3D* fan = b.group("StaticWallFan", fan_point);
  add_part(*fan, "WallMount", {0, -0.08f, -0.111f}, {0.075f, 0.2f, 0.022f}, b.material("666e5b"));
  add_part(*fan, "Support", {0, -0.095f, -0.05f}, {0.035f, 0.04f, 0.12f}, b.material("666e5b"));
  auto* housing = add_cylinder(*fan, {0, 0, 0}, 0.1f, 0.035f, b.material("636c58"), 12, "MotorHousing");
  // Lays the cylinder's axis along z, so the housing points out from the wall like the rest of the
  // fan.
  housing->set_rotation_degrees({90, 0, 0});
  for (int k = 0; k < 3; ++k) {
    const float a = glm::radians(120.0f * static_cast<float>(k));
    auto* blade = add_part(*fan, "StoppedBlade" + std::to_string(k * 120), {0.055f * std::cos(a), 0.055f * std::sin(a), 0.025f},
                           {0.13f, 0.036f, 0.006f}, b.material("92917a"));
    // Each blade is skewed by 0.35 radians, about 20 degrees, from the direction it sits in: k = 1
    // gives about 140 degrees.
    blade->set_rotation_degrees({0, 0, glm::degrees(a + 0.35f)});
  }
  for (int i = 0; i < 12; ++i) {
    auto on_rim = [](int step) {
      const float a = glm::radians(30.0f * static_cast<float>(step));
      return glm::vec3(0.16f * std::cos(a), 0.16f * std::sin(a), 0.041f);
    };
    // The last piece ends at step 12, which is 360 degrees and so meets step 0 again; the ring
    // closes without a special case.
    add_wire(*fan, "CageRim" + std::to_string(i), on_rim(i), on_rim(i + 1), 0.0035f, b.material(kWire));
  }
  for (float y : {-0.08f, 0.0f, 0.08f})
    add_part(*fan, "CageBar" + std::to_string(static_cast<int>(std::lround(y * 100))), {0, y, 0.046f},
             {0.275f, 0.004f, 0.004f}, b.material("505d4c"));
  add_part(*fan, "Hub", {0, 0, 0.052f}, {0.034f, 0.034f, 0.018f}, b.material("636c58"));
}

VariantDict audit_of(Node3D& props, const std::string& scene) {
  VariantArray groups;
  for (auto& child : props.children()) {
    auto* g = dynamic_cast<Node3D*>(child.get());
    if (!g) continue;
    VariantDict row;
    row["node"] = g->name();
    row["position_world"] = number_list(g->global_position());
    row["rotation_degrees"] = number_list(g->global_rotation_degrees());
    groups.emplace_back(row);
  }
  VariantDict audit;
  audit["ok"] = true;
  audit["applied"] = true;
  audit["scene"] = scene;
  audit["root"] = ROOT_NAME;
  audit["groups"] = groups;
  audit["meshes"] = count_meshes(props);
  audit["base_triangles"] = count_triangles(props);
  // This flag and the zero counts below are fixed statements, not measurements; a build function
  // that starts to add lights, timers or colliders has to change them here.
  audit["interactive"] = false;
  audit["lights_added"] = 0;
  audit["timers_added"] = 0;
  audit["collision_added"] = 0;
  audit["original_procedural"] = true;
  return audit;
}

}  // namespace

VariantDict apply(Room& world, const std::string&) {
  const std::string& scene = world.scene_id;
  VariantDict audit;
  audit["scene"] = scene;
  if (scene != "S00" && scene != "S04" && scene != "S06") {
    audit["ok"] = true;
    audit["applied"] = false;
    return audit;
  }
  // The study hangs from its own visual node and the other two scenes from memory_scene; the cast
  // gives both branches one pointer type.
  Node3D* root = scene == "S00" ? static_cast<Node3D*>(world.study_visual) : world.memory_scene;
  if (!root) {
    audit["ok"] = false;
    audit["reason"] = "scene root missing";
    return audit;
  }
  // apply leaves a node of this name behind only after storing the audit on it, so the meta can be
  // read directly.
  if (Node* existing = root->find_child(ROOT_NAME, false)) return existing->meta("audit").as_dict();

  auto* props = root->add<Node3D>(ROOT_NAME);
  props->set_meta("interactive", false);
  props->set_meta("source", "procedural boxes and thin cylinders with a generated 32x24 pixel speaker grille");
  Builder builder(*root, *props);
  VariantArray missing;
  bool built = true;
  if (scene == "S00") built = build_study(builder, world, missing);
  if (scene == "S04") built = build_game_night(builder, missing);
  if (scene == "S06") build_packing_room(builder);
  if (!built) {
    // Without its support nothing is added; the pass may run again on a completed root.
    root->remove_child(props);
    audit["ok"] = false;
    audit["applied"] = false;
    audit["missing"] = missing;
    return audit;
  }
  audit = audit_of(*props, scene);
  props->set_meta("audit", audit);
  return audit;
}

}  // namespace yt::game::ElectricPropsA
