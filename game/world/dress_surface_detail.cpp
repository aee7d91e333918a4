/*
 * Gives small furniture parts a coarse three-band grain by swapping their plain materials for a
 * shader derived from the surface shader's source. Each target ends as applied, reused, skipped or
 * missing, and only a missing one, or a run with nothing applied or reused, fails the pass. Meshes
 * are changed while the targets are still being walked, so a failure restores the ones already
 * done. Success is recorded in the root's metadata, which stops a second run and tells revert
 * which paths to undo.
 */
#include "game/world/dress_surface_detail.h"

#include "engine/scene/visual_instance.h"
#include "game/world/dress_surface_common.h"
#include "game/world/shader_cache.h"
#include "game/world/world.h"

namespace yt::game::SurfaceDetail {
namespace {

// The metadata on the scene root holding the changed paths and the audit; the replaced
// overrides are kept on each changed mesh under the same name.
constexpr const char* kStateKey = "scene_surface_detail_v1";
// These three lines must match the surface shaders' text character for character, spaces included.
// Editing a shader there without editing its anchor here makes detail_source return empty and the
// pass fail.
constexpr const char* kModulationLine = "vec3 modulation = mix(vec3(1.0),texel/max(mean_value,0.001),strength);";
constexpr const char* kVertexColorLine = "uniform bool use_vertex_color = false;";
constexpr const char* kTilingLine = "vec3 p = surface_world / repeat_metres;";

// Changes the first occurrence only; on false the string is untouched.
bool replace(std::string* s, const std::string& from, const std::string& to) {
  const size_t at = s->find(from);
  if (at == std::string::npos) return false;
  s->replace(at, from.size(), to);
  return true;
}

// The three numbers are repeat_metres, cell_metres and strength. Repeat over cell gives the steps
// in one texture repeat: 0.65 / 0.025 = 26 for wood, 0.45 / 0.015 = 30 for fabric, 0.32 / 0.02 =
// 16 for metal.
Category wood(std::vector<std::string> paths) { return {"wood", "furniture-grain", 0.65f, 0.025f, 0.7f, std::move(paths)}; }
Category fabric(std::vector<std::string> paths) { return {"fabric", "fabric-weave", 0.45f, 0.015f, 0.65f, std::move(paths)}; }
Category metal(std::vector<std::string> paths) {
  return {"painted_metal", "wall-plaster", 0.32f, 0.02f, 0.35f, std::move(paths)};
}

VariantDict entry(const std::string& path, const char* reason) { return {{"path", path}, {"reason", reason}}; }

}  // namespace

// Paths are relative to the scene root and must match node names exactly: a renamed node counts as
// missing and fails the whole pass for its scene. An unknown scene has no targets, which apply
// also reports as not ok.
std::vector<Category> targets(const std::string& s) {
  if (s == "S00") return {wood({"LowCabinet/Body", "LowCabinet/Top", "Bookshelf/Shelf3", "Bookshelf/Shelf4"})};
  if (s == "S01") return {wood({"Geometry/ClosedDoor/Frame", "Geometry/ClosedDoor/Leaf"})};
  if (s == "S02")
    return {wood({"Geometry/PracticeTable/FrontApron"}), fabric({"Geometry/OldSofa/Arm-1_34", "Geometry/OldSofa/Arm1_34"})};
  if (s == "S03") return {wood({"Geometry/LeftShelf/Backing", "Geometry/LeftShelf/Shelf1_5"}), metal({"Geometry/GlassCounter/TopRail0_49"})};
  if (s == "S04")
    return {wood({"Geometry/GameTable/LowerShelf", "Geometry/GameTable/Leg-0_350_3", "Geometry/GameTable/Leg0_350_3"})};
  if (s == "S05") return {wood({"Geometry/Doorway/FrameLeft", "Geometry/Doorway/FrameRight", "Geometry/Doorway/FrameTop"})};
  if (s == "S06") return {wood({"Geometry/Seating/SuQingChair/Seat", "Geometry/Seating/SuQingChair/Back", "Geometry/Bed/Frame"})};
  return {};
}

std::string detail_source(const std::string& surface_source) {
  std::string code = surface_source;
  if (code.find(kModulationLine) == std::string::npos) return {};
  // The known uniform line marks a spot among the declarations where the new uniform can go; apply
  // fills it through set_param under the same name.
  if (!replace(&code, kVertexColorLine, std::string(kVertexColorLine) + "\nuniform float cell_metres = 0.025;")) return {};
  // Snaps the position to the corner of its cell before scaling. With cells of 0.025, positions
  // 0.05 up to 0.075 all become 0.05 and so read the same texture spot. The max() keeps a cell
  // size of zero from dividing by zero.
  if (!replace(&code, kTilingLine,
               "vec3 p = floor(surface_world / max(cell_metres, 0.0001)) * max(cell_metres, 0.0001) / repeat_metres;"))
    return {};
  // The result needs no check, since this anchor was found at the top and the two edits above
  // leave it in place. Grain is the sample's luminance relative to the mean: below 0.97 darkens,
  // above 1.03 brightens, and anything between keeps the base colour. Strength 0.7 turns the bands
  // 0.94 and 1.05 into factors 0.958 and 1.035.
  replace(&code, kModulationLine,
          "float grain = dot(texel, vec3(0.2126, 0.7152, 0.0722)) / max(mean_value, 0.001);\n"
          "  float band = grain < 0.97 ? 0.94 : (grain > 1.03 ? 1.05 : 1.0);\n"
          "  vec3 modulation = vec3(mix(1.0, band, strength));");
  return code;
}

Variant apply(Node* root, const std::string& scene_id, const std::string& folder, ShaderCache& shaders) {
  VariantArray applied, reused, skipped, missing;
  // Captures the lists by reference, so the audit shows them as they stand when it is called; call
  // it after the last row is added.
  auto audit = [&](bool ok) {
    return Variant(VariantDict{{"ok", ok},         {"scene", scene_id},     {"applied", applied},
                               {"reused", reused}, {"skipped", skipped},    {"missing", missing},
                               {"new_images", 0},  {"new_geometry", 0},     {"lighting_changed", false}});
  };
  if (!root) {
    missing.emplace_back("actual scene root");
    return audit(false);
  }
  // Without this, a second run would meet the shader materials it put on itself and report them as
  // reused.
  if (root->has_meta(kStateKey)) return root->meta(kStateKey)["audit"];
  const dress::TextureMetrics& metrics = shaders.texture_metrics(folder);
  auto detail_shader = [&](bool unlit) {
    const std::string path = dress::surface_shader_path(folder, unlit);
    // Lit and unlit sources differ, so each derived shader has its own name. The builder yields
    // null when the base shader is unavailable or lacks an anchor, and the loop below counts a
    // null shader as missing.
    return shaders.derived(std::string("SceneSurfaceDetailV1_") + (unlit ? "unlit" : "lit"),
                           [&]() -> std::shared_ptr<Shader> {
                             std::shared_ptr<Shader> base = shaders.file(path);
                             std::string code = base ? detail_source(base->code) : std::string();
                             if (code.empty()) return nullptr;
                             return std::make_shared<Shader>(
                                 Shader{std::string("SceneSurfaceDetailV1_") + (unlit ? "unlit" : "lit"), code});
                           });
  };
  std::vector<MeshInstance3D*> changes;
  VariantArray changed_paths;
  for (const Category& category : targets(scene_id)) {
    for (const std::string& path : category.paths) {
      auto* mesh = dress::mesh_at(root, path);
      if (!mesh) {
        missing.emplace_back(path);
        continue;
      }
      // Visibility is read at the time of the run. A hidden mesh does not fail the pass, but it
      // does not count towards success either.
      if (!mesh->is_visible_in_tree()) {
        skipped.emplace_back(entry(path, "hidden by current staging; do not alter"));
        continue;
      }
      std::shared_ptr<Material> active = mesh->active_material(0);
      auto standard = std::dynamic_pointer_cast<StandardMaterial>(active);
      // Surfaces that already carry a shader or a picture keep it, yet count as success: a scene
      // where every target is reused still passes.
      if (std::dynamic_pointer_cast<ShaderMaterial>(active) || (standard && standard->has_albedo_texture())) {
        reused.emplace_back(entry(path, "existing texture/shader retained exactly"));
        continue;
      }
      // A mesh with no material, or one of another type, also lands here, because the null test
      // comes first and guards the reads after it.
      if (!standard || standard->metallic > 0.1f || standard->roughness < 0.65f || standard->emission_enabled ||
          standard->transparency != Transparency::opaque) {
        skipped.emplace_back(entry(path, "preserve authored reflective/emissive/transparent material"));
        continue;
      }
      const bool unlit = standard->shading == Shading::unshaded;
      std::shared_ptr<Shader> shader = detail_shader(unlit);
      if (!shader) {
        missing.emplace_back("existing surface shader contract");
        continue;
      }
      const dress::TextureMetric metric = dress::metric_of(metrics, category.texture);
      auto material = std::make_shared<ShaderMaterial>();
      material->name = shader->name;
      material->shader = shader;
      material->shading = standard->shading;
      material->cull = standard->cull;
      // Nearest filtering keeps the steps hard-edged instead of blending neighbouring texels.
      material->filter = Filter::nearest;
      material->roughness = standard->roughness;
      material->set_param("surface_map", dress::surface_texture_path(folder, category.texture));
      material->set_param("base_color", standard->albedo);
      material->set_param("mean_luma", static_cast<float>(metric.linear));
      material->set_param("mean_luma_srgb", static_cast<float>(metric.srgb));
      material->set_param("repeat_metres", category.repeat_metres);
      material->set_param("cell_metres", category.cell_metres);
      material->set_param("strength", category.strength);
      material->set_param("use_vertex_color", standard->vertex_color_as_albedo);
      changes.push_back(mesh);
      changed_paths.emplace_back(path);
      // Keeps the old override under kStateKey, the same key that the rollback below and revert
      // use.
      dress::replace_override(*mesh, kStateKey, material);
      // 0.06 and 0.05 are the distances of the shader's bands 0.94 and 1.05 from 1.0; change them
      // together with detail_source or the audit will misreport the range.
      applied.emplace_back(VariantDict{{"path", path},
                                       {"category", category.name},
                                       {"texture", category.texture},
                                       {"base_color", dress::hex_rgb(standard->albedo)},
                                       {"original_shading", dress::shading_name(standard->shading)},
                                       {"bands", 3},
                                       {"cell_metres", category.cell_metres},
                                       {"modulation_min", 1.0 - 0.06 * category.strength},
                                       {"modulation_max", 1.0 + 0.05 * category.strength}});
    }
  }
  // One missing target is enough to fail, however many others were applied. Skipped targets alone
  // also fail, as nothing was dressed.
  const bool ok = missing.empty() && (!applied.empty() || !reused.empty());
  if (!ok) {
    // A failed pass leaves the scene as it was, so it may run again.
    for (MeshInstance3D* mesh : changes) dress::restore_override(*mesh, kStateKey);
    return audit(false);
  }
  const Variant result = audit(true);
  // Stores paths rather than mesh pointers, so revert looks each mesh up again and passes over any
  // that has gone.
  root->set_meta(kStateKey, VariantDict{{"changed", changed_paths}, {"audit", result}});
  return result;
}

// Removing the state last matters: the path list is read from it, and while it exists apply only
// returns the old audit.
void revert(Node* root) {
  if (!root || !root->has_meta(kStateKey)) return;
  for (const Variant& path : root->meta(kStateKey)["changed"].as_array())
    if (MeshInstance3D* mesh = dress::mesh_at(root, path.as_string())) dress::restore_override(*mesh, kStateKey);
  root->remove_meta(kStateKey);
}

Variant apply(Room& world) {
  return apply(dress::scene_root(world), world.scene_id, dress::SURFACE_TEXTURES, world.shaders());
}

void revert(Room& world) { revert(dress::scene_root(world)); }

}  // namespace yt::game::SurfaceDetail
