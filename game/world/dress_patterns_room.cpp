/*
 * Darkens and lightens the albedo of chosen furniture surfaces in patterns such as cracks, boards
 * and bands, by writing extra code into a copy of each surface's own shader. The work has two
 * phases: all targets of the scene are checked and their materials prepared, and only then are the
 * overrides replaced, so a failure leaves the scene as it was. The state stored on the scene root
 * makes a second call return the first audit and tells revert which meshes to restore.
 */
#include "game/world/dress_patterns_room.h"

#include <cstdio>

#include "engine/scene/visual_instance.h"
#include "game/world/dress_surface_common.h"
#include "game/world/shader_cache.h"
#include "game/world/world.h"

namespace yt::game::RoomPatterns {
namespace {

// The metadata on the scene root holding the patterned paths and the audit; the replaced
// overrides are kept on each patterned mesh under the same name.
constexpr const char* kStateKey = "room_patterns_v1";
// Both entry lines are searched for literally, so a shader that spaces or breaks them differently
// counts as unsupported.
constexpr const char* kVertexEntry = "void vertex() {";
constexpr const char* kFragmentEntry = "void fragment() {";

// Parameters and functions of the pattern, put before the vertex stage.
constexpr const char* kPatternHead = R"(
uniform vec3 rp_min = vec3(0.0);
uniform vec3 rp_size = vec3(1.0);
uniform int rp_axis = 0;
uniform int rp_kind = 0;
varying vec3 rp_local;
varying vec3 rp_local_normal;

float rp_strip(float x, float c, float w) { return abs(x - c) < w ? 1.0 : 0.0; }
float rp_between(float x, float a, float b) { return (x >= a && x <= b) ? 1.0 : 0.0; }
float rp_segment(vec2 p, vec2 a, vec2 b) {
  vec2 ab = b - a;
  float t = clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
  return length(p - (a + ab * t));
}
// Dark marks in x, light marks in y, at pattern coordinates uv (0..1 across the box).
vec2 rp_marks(vec2 uv) {
  float u = uv.x;
  float v = uv.y;
  if (rp_kind == 0) {
    float d = min(rp_segment(uv, vec2(0.11, 0.82), vec2(0.21, 0.79)),
                  min(rp_segment(uv, vec2(0.21, 0.79), vec2(0.30, 0.81)),
                      rp_segment(uv, vec2(0.21, 0.79), vec2(0.225, 0.72))));
    return vec2(d < 0.0035 ? 1.0 : 0.0, (d >= 0.0035 && d < 0.0055) ? 1.0 : 0.0);
  }
  if (rp_kind == 1) {
    float rows = rp_between(v, 0.08, 0.92);
    float dark = max(max(rp_strip(u, 0.333, 0.013), rp_strip(u, 0.667, 0.013)) * rows,
                     rp_strip(v, 0.76, 0.020) * rp_between(u, 0.06, 0.94));
    float light = max(rp_strip(u, 0.355, 0.007), rp_strip(u, 0.689, 0.007)) * rows;
    return vec2(dark, light);
  }
  if (rp_kind == 2) return vec2(max(rp_strip(v, 0.66, 0.035), rp_strip(v, 0.80, 0.018)), rp_strip(v, 0.72, 0.012));
  return vec2(max(rp_strip(u, 0.30, 0.022), rp_strip(u, 0.70, 0.022)),
              max(rp_strip(u, 0.336, 0.010), rp_strip(u, 0.736, 0.010)));
}
float rp_factor() {
  vec3 q = clamp((rp_local - rp_min) / max(rp_size, vec3(0.00001)), 0.0, 1.0);
  vec3 n = normalize(rp_local_normal);
  float facing = rp_axis == 0 ? abs(n.y) : abs(n.z);
  if (facing < 0.60) return 1.0;
  vec2 m = rp_marks(rp_axis == 0 ? q.xz : q.xy);
  return (1.0 - 0.24 * m.x) * (1.0 + 0.12 * m.y);
}

)";

// Text form of a box for the audit, rounded to three decimals; snprintf cuts off anything beyond
// the buffer.
std::string bounds_text(const Aabb& b) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "[P: (%.3f, %.3f, %.3f), S: (%.3f, %.3f, %.3f)]", b.position.x, b.position.y,
                b.position.z, b.size.x, b.size.y, b.size.z);
  return buf;
}

// Has the same keys as a successful audit, with `applied` empty because nothing has been changed
// at the point where it is returned.
Variant failure(const std::string& scene, const std::string& missing) {
  return VariantDict{{"ok", false}, {"scene", scene}, {"applied", VariantArray{}}, {"missing", VariantArray{missing}},
                     {"new_geometry", 0}, {"new_images", 0}};
}

}  // namespace

// Each row holds path, axis, kind and a description for the audit. Axis 0 draws in the xz plane on
// faces turned along y, such as table tops; axis 1 draws in xy on faces turned along z, such as
// doors. Kinds 0, 1 and 2 have their own branch in rp_marks, and any other value, here 4, falls
// through to the two lengthwise bands. An unknown scene gives an empty list.
std::vector<Target> targets(const std::string& s) {
  if (s == "S00") return {{"MainTable/TableTop", 0, 0, "桌面少量浅分叉裂纹"}};
  if (s == "S01") return {{"Geometry/ClosedDoor/Leaf", 1, 1, "门扇木拼板分区"}};
  if (s == "S02")
    return {{"Geometry/OldSofa/Back", 1, 2, "沙发靠背双织带"}, {"Geometry/PracticeTable/TableTop", 0, 0, "练牌桌浅裂纹"}};
  if (s == "S03") return {{"Geometry/RearCabinet/DrawerPlane", 1, 1, "后柜抽屉面分区"}};
  if (s == "S04") return {{"Geometry/OldBed/Blanket", 0, 2, "床毯横向织带"}};
  if (s == "S05") return {{"Geometry/Bed/BodyQuilt", 0, 4, "被毯两侧纵向织带"}};
  if (s == "S06") return {{"Geometry/TallCabinet/Front", 1, 1, "衣柜正面木板分区"}};
  return {};
}

// Builds the patterned shader text, or returns an empty string if an entry line or a closing brace
// after vertex() cannot be found. The last brace of the source is taken as the end of fragment(),
// so fragment() has to be the final block.
std::string patterned_source(const std::string& source) {
  const size_t vertex = source.find(kVertexEntry);
  if (vertex == std::string::npos || source.find(kFragmentEntry) == std::string::npos) return {};
  const size_t last_brace = source.rfind('}');
  if (last_brace == std::string::npos || last_brace < vertex) return {};
  // A surface that emits light needs its emission scaled too, otherwise the glow would wash out
  // the marks.
  const bool writes_emission = source.find("EMISSION") != std::string::npos;
  // Added at the very end of the fragment stage, so it scales the finished colour. A dark mark
  // gives 1 - 0.24 = 0.76, a light one 1.12, and faces turned away from the pattern axis get 1.0
  // and keep their colour.
  std::string tail = "  float rp_shade = rp_factor();\n  ALBEDO *= rp_shade;\n";
  if (writes_emission) tail += "  EMISSION *= rp_shade;\n";
  // Text is inserted from the back to the front: tail, then vertex body, then head. Each insertion
  // shifts what follows it, so the offsets found earlier stay valid.
  std::string out = source.substr(0, last_brace) + tail + source.substr(last_brace);
  const size_t vertex_body = vertex + std::string(kVertexEntry).size();
  // Placed first in vertex() to capture the position and normal in model space before the shader's
  // own code can alter them.
  out.insert(vertex_body, "\n  rp_local = VERTEX;\n  rp_local_normal = NORMAL;");
  out.insert(vertex, kPatternHead);
  return out;
}

Variant apply(Node* root, const std::string& scene_id, ShaderCache& shaders) {
  if (!root) return failure(scene_id, "actual scene root");
  // Already patterned: hands back the stored audit and leaves the overrides alone, so the pattern
  // is not multiplied in twice.
  if (root->has_meta(kStateKey)) return root->meta(kStateKey)["audit"];
  struct Prepared {
    MeshInstance3D* mesh;
    std::shared_ptr<Material> material;
  };
  // Collects the finished materials while any target can still fail; no mesh is touched inside the
  // loop below.
  std::vector<Prepared> prepared;
  VariantArray rows, nodes;
  for (const Target& t : targets(scene_id)) {
    auto* mesh = dynamic_cast<MeshInstance3D*>(root->get_node(t.path));
    // A target that is absent or hidden fails the whole scene, not just its own row.
    if (!mesh || !mesh->is_visible_in_tree()) return failure(scene_id, t.path);
    auto current = std::dynamic_pointer_cast<ShaderMaterial>(mesh->active_material(0));
    std::shared_ptr<Shader> shader;
    if (current && current->shader) {
      const std::shared_ptr<Shader> base = current->shader;
      // The key comes from the base shader's name, so surfaces with the same base ask for the same
      // derived shader. What differs between them, the bounds, axis and kind, is set on the
      // material copy.
      shader = shaders.derived("RoomPatternsV1:" + base->name, [&]() -> std::shared_ptr<Shader> {
        std::string code = patterned_source(base->code);
        // Unsupported source gives no shader, which ends in the failure below.
        if (code.empty()) return nullptr;
        return std::make_shared<Shader>(Shader{"RoomPatternsV1_" + base->name, std::move(code)});
      });
    }
    if (!shader) return failure(scene_id, t.path + " supported original material");
    auto copy = std::static_pointer_cast<ShaderMaterial>(current->duplicate());
    copy->shader = shader;
    const Aabb box = mesh->local_aabb();
    // The shader divides the model position by this box to get coordinates from 0 to 1, so marks
    // scale with the mesh: a band at 0.30 sits at 0.6 on a side of length 2.
    copy->set_param("rp_min", box.position);
    copy->set_param("rp_size", box.size);
    copy->set_param("rp_axis", t.axis);
    copy->set_param("rp_kind", t.kind);
    prepared.push_back({mesh, copy});
    nodes.emplace_back(t.path);
    rows.emplace_back(VariantDict{{"path", t.path},
                                  {"pattern", t.description},
                                  {"axis", t.axis},
                                  {"kind", t.kind},
                                  {"bounds", bounds_text(box)},
                                  {"dark_factor", 0.76},
                                  {"light_factor", 1.12},
                                  {"original_class", current->class_name()},
                                  {"preserves_original_texture", true}});
  }
  // A scene without targets also arrives here and yields ok with an empty `applied` list.
  const Variant audit = VariantDict{{"ok", true},          {"scene", scene_id},   {"applied", rows},
                                    {"missing", VariantArray{}}, {"new_geometry", 0}, {"new_images", 0}};
  root->set_meta(kStateKey, VariantDict{{"nodes", nodes}, {"audit", audit}});
  // The override each mesh had is kept on it under the state key, which is what revert reads back.
  for (Prepared& p : prepared) dress::replace_override(*p.mesh, kStateKey, p.material);
  return audit;
}

// Restores the meshes listed in the stored state, passing over paths that no longer lead to a
// mesh. Removing the state afterwards lets apply run again on the same root.
void revert(Node* root) {
  if (!root || !root->has_meta(kStateKey)) return;
  for (const Variant& path : root->meta(kStateKey)["nodes"].as_array())
    if (MeshInstance3D* mesh = dress::mesh_at(root, path.as_string())) dress::restore_override(*mesh, kStateKey);
  root->remove_meta(kStateKey);
}

// A world without a scene root passes null on: apply reports it as a failure and revert does
// nothing.
Variant apply(Room& world) { return apply(dress::scene_root(world), world.scene_id, world.shaders()); }

void revert(Room& world) { revert(dress::scene_root(world)); }

}  // namespace yt::game::RoomPatterns
