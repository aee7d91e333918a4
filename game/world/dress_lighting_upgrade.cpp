/*
 * Changes a room's lighting as one all-or-nothing step. The apply function checks required nodes,
 * adds a container node, adjusts or adds lights for the scene id, and converts some surfaces to
 * partly lit materials. Each step saves the old values first and writes problems to a shared list
 * of missing things. If that list is not empty at the end, everything is put back from the saved
 * state. The state lives in the root's metadata and the container, which is also how a later
 * revert or screen switch finds what was done.
 */
#include "game/world/dress_lighting_upgrade.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/scene/lights.h"
#include "engine/scene/material.h"
#include "engine/scene/visual_instance.h"
#include "game/world/dress_audit_text.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game::LightingUpgrade {
namespace {

constexpr float kShadowBias = 0.04f;
constexpr float kShadowNormalBias = 0.6f;
// Positions of two lights the study already has, used to find them rather than to place them.
constexpr glm::vec3 kStudyWarm{-2.2f, 2.4f, 1.4f};
constexpr glm::vec3 kStudyCool{-3.2f, 2.0f, -0.8f};

// The node holding everything the pass added; it also keeps the material overrides it
// replaced, which metadata cannot hold.
class AddedFixtures : public Node3D {
 public:
  using Node3D::Node3D;
  struct SavedMaterial {
    std::string path;
    std::shared_ptr<Material> previous;
  };
  // The previous override may be null, which means the mesh was showing its own material;
  // restoring null brings that back.
  std::vector<SavedMaterial> materials;
};

// The working state of one run. The steps append to it, and an entry in the missing list makes the
// whole run roll back.
struct Pass {
  Pass(Node3D& r, std::string s) : root(r), scene(std::move(s)) {}
  Node3D& root;
  const std::string scene;
  // Null until the required nodes have been checked; the helpers that add lights and meshes use it
  // without a test.
  AddedFixtures* added = nullptr;
  VariantArray saved_lights;  // {"path", "values"}
  VariantArray lights;
  VariantArray receivers;
  VariantArray fixtures;
  VariantArray missing;
  // Filled by the S04 branch.
  Variant screen;
};

std::string path_of(const Node3D& root, const Node& node) { return node.path_from(&root); }

// Takes the world position back through the root's transform. With an unrotated, unscaled root at
// x = 10, a node at world x = 12 gives 2.
glm::vec3 root_position(const Node3D& root, const Node3D& node) {
  return glm::vec3(glm::inverse(root.global_transform()) * glm::vec4(node.global_position(), 1.0f));
}

// The box of a mesh in root space.
Aabb root_bounds(const Node3D& root, const MeshInstance3D& mesh) {
  return mesh.local_aabb().transformed(glm::inverse(root.global_transform()) * mesh.global_transform());
}

// Rows for the audit, with vectors and colour written as text. Undoing a change uses the typed
// values from light_values instead.
VariantDict describe(const Node3D& root, const Light3D& light) {
  VariantDict d;
  d["path"] = path_of(root, light);
  d["type"] = light.type_name();
  d["position"] = vec3_text(light.position());
  d["rotation_degrees"] = vec3_text(light.rotation_degrees());
  d["color"] = light.color.to_hex();
  d["energy"] = static_cast<double>(light.energy);
  d["shadow"] = light.shadow;
  d["bias"] = static_cast<double>(light.shadow_bias);
  d["normal_bias"] = static_cast<double>(light.shadow_normal_bias);
  if (auto* omni = dynamic_cast<const OmniLight3D*>(&light)) d["range"] = static_cast<double>(omni->range);
  if (auto* spot = dynamic_cast<const SpotLight3D*>(&light)) {
    d["range"] = static_cast<double>(spot->range);
    d["angle"] = static_cast<double>(spot->angle_degrees);
  }
  return d;
}

// The properties a change may touch, as they are now.
VariantDict light_values(const Light3D& light) {
  // Colour and range are left out because no change here touches them. A change that does must add
  // them both here and in restore_light_values, or a revert will leave them altered.
  VariantDict v;
  v["position"] = light.position();
  v["rotation_degrees"] = light.rotation_degrees();
  v["energy"] = static_cast<double>(light.energy);
  v["shadow"] = light.shadow;
  v["bias"] = static_cast<double>(light.shadow_bias);
  v["normal_bias"] = static_cast<double>(light.shadow_normal_bias);
  if (auto* spot = dynamic_cast<const SpotLight3D*>(&light)) v["angle"] = static_cast<double>(spot->angle_degrees);
  return v;
}

void restore_light_values(Light3D& light, const VariantDict& v) {
  // Each read passes the light's present value as the fallback for an entry that is absent.
  const Variant values(v);
  light.set_position(values["position"].as_vec3(light.position()));
  light.set_rotation_degrees(values["rotation_degrees"].as_vec3(light.rotation_degrees()));
  light.energy = static_cast<float>(values["energy"].as_double(light.energy));
  light.shadow = values["shadow"].as_bool(light.shadow);
  light.shadow_bias = static_cast<float>(values["bias"].as_double(light.shadow_bias));
  light.shadow_normal_bias = static_cast<float>(values["normal_bias"].as_double(light.shadow_normal_bias));
  if (auto* spot = dynamic_cast<SpotLight3D*>(&light))
    spot->angle_degrees = static_cast<float>(values["angle"].as_double(spot->angle_degrees));
}

// Saves the light's values, lets `change` set the new ones and records the row.
template <class Change>
void change_light(Pass& pass, Light3D* light, Change&& change) {
  // An absent light is not skipped quietly: this entry makes the run roll back.
  if (!light) {
    pass.missing.emplace_back("required light");
    return;
  }
  // The values must be saved before the change runs, since a revert has no other source for them.
  VariantDict saved;
  saved["path"] = path_of(pass.root, *light);
  saved["values"] = light_values(*light);
  pass.saved_lights.emplace_back(saved);
  VariantDict row;
  row["before"] = describe(pass.root, *light);
  change(*light);
  row["after"] = describe(pass.root, *light);
  pass.lights.emplace_back(row);
}

// Sets the shadow flag together with both biases, so the lights given shadows by this pass share
// the same settings.
void shadowed(Light3D& light) {
  light.shadow = true;
  light.shadow_bias = kShadowBias;
  light.shadow_normal_bias = kShadowNormalBias;
}

void record_added(Pass& pass, const Light3D& light) {
  VariantDict row;
  // A null "before" marks a new light. It needs no saved values, because a revert removes it along
  // with the container.
  row["before"] = nullptr;
  row["after"] = describe(pass.root, light);
  pass.lights.emplace_back(row);
}

// The position is given in root space and turned into a world position, so the container's own
// transform does not matter.
OmniLight3D* add_omni(Pass& pass, const std::string& name, glm::vec3 position, const char* color, float energy,
                      float range, bool shadow) {
  auto* light = pass.added->add<OmniLight3D>(name);
  light->set_global_position(glm::vec3(pass.root.global_transform() * glm::vec4(position, 1.0f)));
  light->color = Color::hex(color);
  light->energy = energy;
  light->range = range;
  if (shadow) shadowed(*light);
  record_added(pass, *light);
  return light;
}

Node3D* find_node(Pass& pass, const std::string& path) { return dynamic_cast<Node3D*>(pass.root.get_node(path)); }

std::shared_ptr<StandardMaterial> unshaded(const char* hex) {
  auto m = std::make_shared<StandardMaterial>();
  m->albedo = Color::hex(hex);
  m->shading = Shading::unshaded;
  return m;
}

// An omni light that is a direct child of the root, within 1 cm of `point`.
OmniLight3D* omni_near(Node3D& root, glm::vec3 point) {
  // A direct child's local position is already in root space, so it can be compared with the point
  // as it is. The first match wins.
  for (auto& child : root.children())
    if (auto* omni = dynamic_cast<OmniLight3D*>(child.get()))
      if (glm::distance(omni->position(), point) <= 0.01f) return omni;
  return nullptr;
}

void study_pendant(Pass& pass, Room& world, OmniLight3D* warm) {
  // A missing warm light has already been recorded by change_light.
  if (!warm) return;
  Node3D* shell = world.study_visual ? world.study_visual->room_shell : nullptr;
  auto* ceiling = shell ? dynamic_cast<MeshInstance3D*>(shell->get_node("Architecture/Ceiling")) : nullptr;
  if (!ceiling) {
    pass.missing.emplace_back("S00 Architecture/Ceiling for physical fixture");
    return;
  }
  // The low corner of the box gives the underside of the ceiling.
  const float ceiling_bottom = root_bounds(pass.root, *ceiling).position.y;
  // With the light at y = 2.40 the shade's centre is 2.53, so the 0.12 m shade spans 2.47 to 2.59
  // and the cord starts at its top. The face, centred at 2.463, closes the shade's underside just
  // above the light.
  const glm::vec3 centre = warm->position() + glm::vec3(0, 0.13f, 0);
  const float cord_low = centre.y + 0.06f;
  // A ceiling at or below the cord's start would give the cord no length, or a negative one.
  if (ceiling_bottom <= cord_low) {
    pass.missing.emplace_back("S00 ceiling above existing warm source");
    return;
  }
  auto* shade = add_cylinder(*pass.added, centre, 0.18f, 0.12f, unshaded("6c6250"), 12, "StudyLampShade");
  auto* face = add_cylinder(*pass.added, centre - glm::vec3(0, 0.067f, 0), 0.15f, 0.014f, unshaded("d9c193"), 12,
                            "StudyLampFace");
  // A cylinder is placed by its centre, hence the half span. With the ceiling at 2.80 the cord is
  // 0.21 m long and centred at 2.695.
  const float span = ceiling_bottom - cord_low;
  auto* cord = add_cylinder(*pass.added, {centre.x, cord_low + span * 0.5f, centre.z}, 0.008f, span,
                            unshaded("393b34"), 12, "StudyLampCord");
  shade->cast_shadow = true;
  face->cast_shadow = false;
  cord->cast_shadow = false;
  VariantDict row;
  row["path"] = std::string(ADDED) + "/StudyLampShade";
  row["source"] = "existing S00 warm key, now backed by a plain ceiling pendant";
  row["centre"] = vec3_text(centre);
  row["emitter"] = vec3_text(warm->position());
  row["ceiling_bottom_y"] = static_cast<double>(ceiling_bottom);
  row["mesh_parts"] = 3;
  row["emissive_or_glow"] = false;
  pass.fixtures.emplace_back(row);
}

void study_lights(Pass& pass, Room& world) {
  // The light is kept for the pendant, which is built around its position; the change alters its
  // energy alone.
  OmniLight3D* warm = omni_near(pass.root, kStudyWarm);
  change_light(pass, warm, [](Light3D& l) { l.energy = 1.5f; });
  change_light(pass, omni_near(pass.root, kStudyCool), [](Light3D& l) { l.energy = 0.5f; });
  study_pendant(pass, world, warm);
}

Light3D* light_at(Pass& pass, const std::string& path) { return dynamic_cast<Light3D*>(pass.root.get_node(path)); }

void s04_screen(Pass& pass) {
  auto* screen = find_node(pass, "Geometry/Television/SelectionScreen");
  auto* console = find_node(pass, "Geometry/S04Foreground/ConsoleBase");
  if (!screen || !console) return;  // required paths: checked before anything changed
  const glm::vec3 forward = glm::normalize(screen->global_forward() * -1.0f);
  // The screen faces along its own +Z (quads face +Z); the spill leaves it that way.
  auto* screen_mesh = dynamic_cast<MeshInstance3D*>(screen);
  // The node's origin serves when the screen is not a mesh; otherwise the centre of its world box
  // is used.
  glm::vec3 centre = screen->global_position();
  if (screen_mesh) centre = screen_mesh->local_aabb().transformed(screen->global_transform()).center();
  auto* spill = pass.added->add<SpotLight3D>("CRTScreenSpill");
  // The spill starts 2.8 cm in front of the screen, and the look-at target lies one metre further
  // along the same line.
  const glm::vec3 at = centre + forward * 0.028f;
  spill->look_at_from_position(at, at + forward);
  spill->color = Color::hex("8aa9bd");
  spill->energy = 0.18f;
  spill->range = 2.1f;
  spill->angle_degrees = 55.0f;
  spill->shadow = false;
  // Spill and indicator start in the screen's present state; set_screen_power updates them later.
  const bool on = screen->is_visible_in_tree();
  spill->set_visible(on);
  record_added(pass, *spill);
  auto* indicator = add_box(*pass.added, {0, 0, 0}, {0.008f, 0.004f, 0.001f}, unshaded("789e70"),
                            "ConsolePowerIndicator");
  indicator->cast_shadow = false;
  // The offset is in the console's own space, so the indicator keeps its place on the console
  // however that is moved or turned.
  indicator->set_global_position(glm::vec3(console->global_transform() * glm::vec4(-0.105f, 0.015f, 0.111f, 1.0f)));
  indicator->set_global_rotation_degrees(console->global_rotation_degrees());
  indicator->set_visible(on);
  // The front normal is the one computed value in this record; the other entries are fixed
  // statements that must be edited by hand when the code changes.
  VariantDict s;
  s["source"] = "Geometry/Television/SelectionScreen";
  s["existing_self_lit_screen_and_text"] = "unchanged unshaded artwork; no additive white overlay";
  s["front_normal"] = vec3_text(forward);
  s["spill"] = std::string(ADDED) + "/CRTScreenSpill";
  s["back_emission"] = false;
  s["bloom_or_flicker"] = false;
  s["indicator"] = std::string(ADDED) + "/ConsolePowerIndicator";
  s["indicator_metres"] = vec3_text({0.008f, 0.004f, 0.001f});
  s["console_body_material"] = "unchanged";
  s["actor_sprites_relit"] = false;
  pass.screen = s;
}

// Both lamp lights are placed from the warm underside of the lamp: the fill 14.5 cm above it and
// the spot 2.5 cm below it.
void s04_lights(Pass& pass) {
  auto* underside = find_node(pass, "S04RoomDetail/LampWarmUnderside");
  // The zero fallback is not reached through apply, which requires this node beforehand.
  const glm::vec3 lamp = underside ? root_position(pass.root, *underside) : glm::vec3(0.0f);
  change_light(pass, light_at(pass, "Lighting/PendantFill"), [&](Light3D& l) {
    l.energy = 0.6f;
    l.set_global_position(glm::vec3(pass.root.global_transform() * glm::vec4(lamp + glm::vec3(0, 0.145f, 0), 1)));
  });
  auto* pool = dynamic_cast<SpotLight3D*>(pass.root.find_child("LampWarmPool", false));
  change_light(pass, pool, [&](Light3D& l) {
    // The cast holds because the light passed in was found as a spot, and change_light does not
    // call this for null.
    auto& spot = static_cast<SpotLight3D&>(l);
    spot.energy = 1.0f;
    const glm::vec3 from = glm::vec3(pass.root.global_transform() * glm::vec4(lamp + glm::vec3(0, -0.025f, 0), 1));
    // Straight down is the aim if the table top is a node without a mesh, which the required check
    // allows; otherwise the spot points at the centre of the top.
    glm::vec3 target = from - glm::vec3(0, 1, 0);
    if (auto* top = dynamic_cast<MeshInstance3D*>(pass.root.get_node("Geometry/GameTable/Top")))
      target = top->local_aabb().transformed(top->global_transform()).center();
    spot.look_at_from_position(from, target);
    spot.angle_degrees = 58.0f;
    shadowed(spot);
  });
  s04_screen(pass);
}

// The soft-lit shader, loaded once per folder.
std::shared_ptr<Shader> soft_lit_shader(Room& world, const std::string& folder) {
  std::string code;
  // Null tells apply that the file could not be read, which it records as missing. The returned
  // shader is shared by the surfaces converted in that run.
  if (!world.roots().read_text(folder + "/" + SOFT_LIT_SHADER, &code)) return nullptr;
  auto shader = std::make_shared<Shader>();
  shader->name = "surface-soft-lit";
  shader->code = std::move(code);
  return shader;
}

// Recognised by part of the shader's name. The replacement is named "surface-soft-lit", so a
// converted material does not match again.
bool is_surface_unlit(const Material& m) {
  auto* shader = dynamic_cast<const ShaderMaterial*>(&m);
  return shader && shader->shader && shader->shader->name.find("surface-unlit") != std::string::npos;
}

// Gives one mesh a partly lit copy of its unlit material. A missing mesh or an unexpected material
// is recorded, which undoes the whole run and not just this surface.
void convert_receiver(Pass& pass, const std::string& path, const std::shared_ptr<Shader>& soft_lit) {
  auto* mesh = dynamic_cast<MeshInstance3D*>(pass.root.get_node(path));
  if (!mesh) {
    pass.missing.emplace_back(path);
    return;
  }
  // The material actually showing on surface 0 decides which conversion applies.
  std::shared_ptr<Material> active = mesh->active_material(0);
  std::shared_ptr<Material> converted;
  std::string change;
  if (active && is_surface_unlit(*active)) {
    auto& from = static_cast<const ShaderMaterial&>(*active);
    // Works on a copy, so other meshes sharing the original material stay unlit.
    auto to = std::make_shared<ShaderMaterial>(from);
    to->shader = soft_lit;
    to->shading = Shading::lit;
    // Only the listed parameters are carried over, and one the source does not have stays unset.
    to->params.clear();
    for (const char* key : {"surface_map", "base_color", "mean_luma", "mean_luma_srgb", "repeat_metres", "strength",
                            "use_vertex_color"})
      if (const ShaderParam* value = from.param(key)) to->params[key] = *value;
    converted = to;
    change = "surface-unlit -> palette-preserving partial light";
  } else if (auto* standard = dynamic_cast<const StandardMaterial*>(active.get());
             standard && standard->shading == Shading::unshaded) {
    // Splits the flat colour into a part that light can raise and a part that is there without
    // light. A red of 0.8 becomes 0.4 albedo and 0.68 emission, so the surface cannot fall to
    // black.
    auto to = std::make_shared<StandardMaterial>(*standard);
    to->shading = Shading::lit;
    to->albedo = Color(standard->albedo.r * 0.5f, standard->albedo.g * 0.5f, standard->albedo.b * 0.5f,
                       standard->albedo.a);
    to->emission_enabled = true;
    to->emission = Color(standard->albedo.r * 0.85f, standard->albedo.g * 0.85f, standard->albedo.b * 0.85f, 1.0f);
    // A textured surface needs its texture in the emitted part too, or a flat colour would wash
    // over the pattern.
    to->emission_uses_albedo_texture = standard->has_albedo_texture();
    converted = to;
    change = "unshaded flat -> palette-preserving partial light";
  } else {
    // Reached with no material at all, or with one that is already lit.
    pass.missing.emplace_back(path + " expected original unlit material");
    return;
  }
  // Saves the override rather than the active material, since the active one may belong to the
  // mesh itself.
  pass.added->materials.push_back({path, mesh->material_override});
  mesh->material_override = converted;
  VariantDict row;
  row["path"] = path;
  row["change"] = change;
  // Written as constants, so keep them in step with the 0.85 and 0.5 factors above.
  row["palette_floor"] = 0.85;
  row["diffuse_share"] = 0.5;
  pass.receivers.emplace_back(row);
}

// Nodes that must exist before anything is changed. The S01 and S05 branches of scene_lights
// dereference theirs without a test, so removing an entry here can crash them. Scenes that are not
// listed report absent lights through change_light instead.
const std::map<std::string, std::vector<std::string>>& required_paths() {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"S01", {"Geometry/SconceWarmFace", "Geometry/NightWindow"}},
      {"S04",
       {"S04RoomDetail/LampWarmUnderside", "Geometry/GameTable/Top", "Geometry/Television/SelectionScreen",
        "Geometry/S04Foreground/ConsoleBase"}},
      {"S05", {"Geometry/Corridor/CeilingFixtureFace"}},
  };
  return table;
}

// Surfaces to convert in full or not at all. The shader file is read just for scenes listed here.
const std::map<std::string, std::vector<std::string>>& receiver_paths() {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"S01",
       {"Geometry/Floor", "Geometry/BackWall", "Geometry/LeftWall", "Geometry/RightWall", "Geometry/Table/Top",
        "Geometry/Table/TopMiddleColor", "Geometry/Table/Apron"}},
      {"S05",
       {"Geometry/Floor", "Geometry/Corridor/Floor", "Geometry/Corridor/FarWall", "Geometry/Corridor/RightWall",
        "Geometry/DoorWallLeft", "Geometry/DoorWallRight", "Geometry/DoorWallAbove"}},
  };
  return table;
}

// A scene id with no branch changes no light and records nothing missing, so its run still counts
// as ok.
void scene_lights(Pass& pass, Room& world) {
  const std::string& s = pass.scene;
  if (s == "S00") {
    study_lights(pass, world);
  } else if (s == "S01") {
    auto* sconce = find_node(pass, "Geometry/SconceWarmFace");
    auto* window = find_node(pass, "Geometry/NightWindow");
    // The offset is in root axes: 4 cm down and 6 cm along +z from the sconce's origin.
    add_omni(pass, "SconceKey", root_position(pass.root, *sconce) + glm::vec3(0, -0.04f, 0.06f), "f1cc94", 0.95f,
             5.0f, true);
    add_omni(pass, "WindowBounce", root_position(pass.root, *window) + glm::vec3(0, 0, 0.25f), "7d9ebe", 0.22f,
             4.5f, false);
  } else if (s == "S02") {
    change_light(pass, light_at(pass, "Lighting/WindowWarmFill"), [](Light3D& l) {
      l.energy = 1.55f;
      shadowed(l);
    });
  } else if (s == "S03") {
    change_light(pass, light_at(pass, "Lighting/OverheadWarm"), [](Light3D& l) {
      l.energy = 1.7f;
      shadowed(l);
    });
  } else if (s == "S04") {
    s04_lights(pass);
  } else if (s == "S05") {
    auto* face = find_node(pass, "Geometry/Corridor/CeilingFixtureFace");
    add_omni(pass, "CorridorKey", root_position(pass.root, *face) + glm::vec3(0, -0.055f, 0), "ead9b8", 1.1f, 4.8f,
             true);
  } else if (s == "S06") {
    change_light(pass, light_at(pass, "Lighting/WindowFill"), [](Light3D& l) {
      l.energy = 0.68f;
      shadowed(l);
    });
  }
}

VariantDict audit_of(const Pass& pass) {
  VariantDict audit;
  // Success means nothing was recorded as missing, so this must be called after the last step that
  // can add an entry.
  audit["ok"] = pass.missing.empty();
  audit["scene"] = pass.scene;
  audit["lights"] = pass.lights;
  audit["receivers"] = pass.receivers;
  audit["added_fixtures"] = pass.fixtures;
  audit["missing"] = pass.missing;
  audit["sprites_relit"] = false;
  audit["environment_changed"] = false;
  if (pass.scene == "S04") audit["screen"] = pass.screen;
  return audit;
}

// Undoes a run from its stored state, and does nothing without one. Lights and meshes are looked
// up again by path, so one that has since gone is skipped.
void revert_root(Node3D& root) {
  if (!root.has_meta(STATE)) return;
  const Variant state = root.meta(STATE);
  for (const Variant& saved : state["saved_lights"].as_array())
    if (auto* light = dynamic_cast<Light3D*>(root.get_node(saved["path"].as_string())))
      restore_light_values(*light, saved["values"].as_dict());
  // The container owns the saved overrides, so they must be put back before it is removed.
  if (auto* added = dynamic_cast<AddedFixtures*>(root.find_child(ADDED, false))) {
    for (const auto& saved : added->materials)
      if (auto* mesh = dynamic_cast<MeshInstance3D*>(root.get_node(saved.path))) mesh->material_override = saved.previous;
    root.remove_child(added);
  }
  // With the mark gone, apply can run again from the restored scene.
  root.remove_meta(STATE);
}

}  // namespace

// The study has its own root; other scene ids use the memory scene. Null when that root does not
// exist.
Node3D* scene_root(Room& world) {
  if (world.scene_id == "S00") return world.study_visual;
  return world.memory_scene;
}

VariantDict apply(Room& world, const std::string& folder) {
  Node3D* root = scene_root(world);
  if (!root) {
    VariantDict audit;
    audit["ok"] = false;
    audit["missing"] = VariantArray{Variant("actual StudyVisual/MemoryVisual root")};
    return audit;
  }
  // A second run would save the already changed values as the originals, so the stored audit is
  // returned instead.
  if (root->has_meta(STATE)) return root->meta(STATE)["audit"].as_dict();

  Pass pass(*root, world.scene_id);
  if (auto it = required_paths().find(pass.scene); it != required_paths().end()) {
    // Every required node is placed in space; a node of another type counts as missing,
    // since the light changes read its position.
    for (const std::string& path : it->second)
      if (!dynamic_cast<Node3D*>(root->get_node(path))) pass.missing.emplace_back(path);
    // Nothing has been touched at this point, so returning is enough and no revert is needed.
    if (!pass.missing.empty()) {
      VariantDict audit;
      audit["ok"] = false;
      audit["scene"] = pass.scene;
      audit["missing"] = pass.missing;
      audit["rolled_back"] = true;
      return audit;
    }
  }
  // Must exist before scene_lights, whose helpers put new lights and meshes under it.
  pass.added = root->add<AddedFixtures>(ADDED);
  scene_lights(pass, world);
  if (auto it = receiver_paths().find(pass.scene); it != receiver_paths().end()) {
    if (std::shared_ptr<Shader> shader = soft_lit_shader(world, folder)) {
      for (const std::string& path : it->second) convert_receiver(pass, path, shader);
    } else {
      pass.missing.emplace_back(SOFT_LIT_SHADER);
    }
  }
  VariantDict audit = audit_of(pass);
  VariantDict state;
  state["saved_lights"] = pass.saved_lights;
  state["audit"] = audit;
  // Stored even when something is missing, because revert_root takes the light values from here.
  root->set_meta(STATE, state);
  // The returned audit still lists the changes that were tried, with the reasons in "missing".
  if (!pass.missing.empty()) {
    revert_root(*root);
    audit["rolled_back"] = true;
  }
  return audit;
}

// Makes the spill and indicator follow the screen. Call it after changing the screen's visibility:
// with the screen hidden, both stay off even when `on` is true. Scenes without these nodes are
// unaffected.
void set_screen_power(Room& world, bool on) {
  Node3D* root = scene_root(world);
  if (!root || !root->has_meta(STATE)) return;
  Node* added = root->find_child(ADDED, false);
  if (!added) return;
  auto* screen = dynamic_cast<Node3D*>(root->get_node("Geometry/Television/SelectionScreen"));
  const bool visible = on && screen && screen->is_visible_in_tree();
  for (const char* name : {"CRTScreenSpill", "ConsolePowerIndicator"})
    if (auto* node = dynamic_cast<Node3D*>(added->find_child(name, false))) node->set_visible(visible);
}

// Has no effect when no upgrade is in place, so repeated calls do no harm.
void revert(Room& world) {
  if (Node3D* root = scene_root(world)) revert_root(*root);
}

}  // namespace yt::game::LightingUpgrade
