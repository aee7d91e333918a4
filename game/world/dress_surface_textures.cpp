/*
 * Converts a scene's large surfaces to tiled shader materials while keeping their authored colour.
 * The scene id selects paths and settings per category; apply then looks up each mesh, works out a
 * tint from its albedo and any albedo picture, and installs the new material. Meshes are handled
 * one by one, so a missing mesh or shader is reported and the others are still converted. A mark
 * on each converted mesh keeps later runs from converting it again.
 */
#include "game/world/dress_surface_textures.h"

#include <algorithm>
#include <map>

#include <glm/vec4.hpp>

#include "engine/render/image.h"
#include "engine/scene/visual_instance.h"
#include "game/world/dress_surface_common.h"

namespace yt::game::SurfaceFit {
namespace {

// Metres covered by one repeat of the scene's floor texture. A new scene needs an entry here as
// well as in scene_paths, or its floor repeats every 1.6.
float floor_repeat(const std::string& scene) {
  static const std::map<std::string, float> repeats = {{"S00", 1.6f}, {"S01", 1.4f}, {"S02", 1.92f}, {"S03", 0.8f},
                                                       {"S04", 1.76f}, {"S05", 1.2f}, {"S06", 1.68f}};
  auto it = repeats.find(scene);
  return it == repeats.end() ? 1.6f : it->second;
}

// scene_paths fills these lists by position, so a category without meshes still needs its empty
// braces: S05 has none for wood, and leaving them out would turn its quilt into wood.
struct ScenePaths {
  std::vector<std::string> floor, wall, wood, fabric;
};

ScenePaths scene_paths(const std::string& s) {
  if (s == "S00")
    return {{"Architecture/Floor"},
            {"Architecture/BackWall", "Architecture/RightWall", "Architecture/LeftWallLower", "Architecture/LeftWallUpper",
             "Architecture/LeftWallBack", "Architecture/LeftWallFront"},
            {"MainTable/TableTop", "Bookshelf/LeftSide", "Bookshelf/RightSide", "Bookshelf/BackPanel"},
            {}};
  if (s == "S01")
    return {{"Geometry/Floor"},
            {"Geometry/BackWall", "Geometry/LeftWall", "Geometry/RightWall"},
            {"Geometry/Table/Top", "Geometry/Table/TopMiddleColor", "Geometry/Table/Apron", "Geometry/BookShelf/Back",
             "Geometry/BookShelf/Side-0_53", "Geometry/BookShelf/Side0_53"},
            {}};
  if (s == "S02")
    return {{"Geometry/Architecture/Floor"},
            {"Geometry/Architecture/BackWall", "Geometry/Architecture/LeftWall", "Geometry/Architecture/RightWall"},
            {"Geometry/PracticeTable/TableTop"},
            {"Geometry/Architecture/LeftWindow/CurtainLeft", "Geometry/Architecture/LeftWindow/CurtainRight",
             "Geometry/OldSofa/Back", "Geometry/OldSofa/Seat", "Geometry/FloorRug"}};
  if (s == "S03")
    return {{"Geometry/Architecture/Floor"},
            {"Geometry/Architecture/BackWall", "Geometry/Architecture/LeftWall", "Geometry/Architecture/RightWall"},
            {"Geometry/RearCabinet/Body", "Geometry/RearCabinet/Top", "Geometry/RearCabinet/DrawerPlane",
             "Geometry/GlassCounter/LowerCabinet"},
            {}};
  if (s == "S04")
    return {{"Geometry/RoomShell/Floor"},
            {"Geometry/RoomShell/BackWall", "Geometry/RoomShell/LeftWall", "Geometry/RoomShell/RightWall"},
            {"Geometry/GameTable/Top", "Geometry/Bookshelf/Bookcase/LeftSide", "Geometry/Bookshelf/Bookcase/RightSide",
             "Geometry/Bookshelf/Bookcase/BackPanel"},
            {"Geometry/Sofa/Seat", "Geometry/Sofa/Back", "Geometry/Sofa/LeftArm", "Geometry/Sofa/RightArm",
             "Geometry/OldBed/Blanket", "Geometry/OldBed/BlanketWideFold", "S04RoomDetail/FoldedCloth"}};
  if (s == "S05")
    return {{"Geometry/Floor", "Geometry/Corridor/Floor"},
            {"Geometry/LeftWall", "Geometry/RightWall", "Geometry/Corridor/RightWall"},
            {},
            {"Geometry/Bed/BodyQuilt"}};
  if (s == "S06")
    return {{"Geometry/RoomShell/Floor"},
            {"Geometry/RoomShell/BackWall", "Geometry/RoomShell/LeftWall", "Geometry/RoomShell/RightWall"},
            {"Geometry/TallCabinet/Body", "Geometry/TallCabinet/Front", "Geometry/TallCabinet/Top",
             "Geometry/TallCabinet/UpperDrawer", "Geometry/PackingTable/Top", "Geometry/PackingTable/Apron"},
            {"Geometry/Window/CurtainLeft", "Geometry/Window/CurtainRight"}};
  return {};
}

// Mean colour of a 16 by 16 bilinear reduction of the image (sRGB, as stored).
glm::vec4 reduced_mean(const Image& image) {
  // White is neutral here: multiplied into the albedo, it leaves the colour as it was.
  if (image.empty()) return glm::vec4(1.0f);
  // Clamping repeats the edge pixels, since samples near the border reach one pixel outside the
  // image.
  auto at = [&](int x, int y, int c) {
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + c] / 255.0f;
  };
  glm::vec4 sum(0.0f);
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      // Centre of sample i in pixel coordinates. A 32-pixel side gives 0.5 for i = 0, the midpoint
      // of pixels 0 and 1; a 16-pixel side lands exactly on pixel i. Sides above 32 are sampled
      // sparsely: at 64, the first sample blends pixels 1 and 2 and does not read 0 or 3.
      const float fx = (i + 0.5f) * image.width / 16.0f - 0.5f, fy = (j + 0.5f) * image.height / 16.0f - 0.5f;
      // floor rather than a plain cast, which rounds towards zero: on an 8-pixel side the first
      // sample is at -0.25 and needs x0 = -1 with weight 0.75, not 0 with a negative weight.
      const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
      const float tx = fx - x0, ty = fy - y0;
      for (int c = 0; c < 4; ++c) {
        const float top = at(x0, y0, c) * (1 - tx) + at(x0 + 1, y0, c) * tx;
        const float bottom = at(x0, y0 + 1, c) * (1 - tx) + at(x0 + 1, y0 + 1, c) * tx;
        sum[c] += top * (1 - ty) + bottom * ty;
      }
    }
  // 256 is the 16 by 16 samples.
  return sum / 256.0f;
}

// Average colours of albedo textures, by path, for one run of the pass.
class TextureMeans {
 public:
  explicit TextureMeans(const ResourceRoots& roots) : roots_(roots) {}
  // An image held by the material wins over its texture path and is averaged anew on each call;
  // only means of path textures are remembered.
  glm::vec4 of(const StandardMaterial& m) {
    if (m.albedo_image) return reduced_mean(*m.albedo_image);
    auto it = means_.find(m.albedo_texture);
    if (it != means_.end()) return it->second;
    Image image;
    std::string error;
    auto path = roots_.resolve(m.albedo_texture, &error);
    glm::vec4 mean(1.0f);
    if (path && load_image(*path, &image, &error)) mean = reduced_mean(image);
    // A texture that fails to resolve or load is remembered as white, so the tint stays the plain
    // albedo and the file is not tried again in this run.
    return means_[m.albedo_texture] = mean;
  }

 private:
  // Held by reference, so the roots must outlive this object; apply keeps it on its own stack.
  const ResourceRoots& roots_;
  std::map<std::string, glm::vec4> means_;
};

// Empty when the mesh had no override, meaning that its look came from elsewhere than the override
// slot.
VariantDict original_description(const MeshInstance3D& mesh) {
  if (!mesh.material_override) return {};
  return {{"class", mesh.material_override->class_name()}, {"name", mesh.material_override->name}};
}

}  // namespace

std::vector<Category> targets(const std::string& scene_id) {
  const ScenePaths p = scene_paths(scene_id);
  std::vector<Category> out;
  auto add = [&](const char* name, std::string texture, float repeat, float strength, const std::vector<std::string>& paths) {
    if (!paths.empty()) out.push_back({name, std::move(texture), repeat, strength, paths});
  };
  // The floor texture is named after the scene: S03 gives "S03-floor" at a repeat of 0.8. The
  // other categories share one texture across scenes. The order of these calls is the order of the
  // result and of the audit rows.
  add("floor", scene_id + "-floor", floor_repeat(scene_id), 1.0f, p.floor);
  add("wall", "wall-plaster", 3.2f, 0.55f, p.wall);
  add("wood", "furniture-grain", 0.9f, 0.8f, p.wood);
  add("fabric", "fabric-weave", 0.9f, 0.4f, p.fabric);
  return out;
}

Variant apply(Node* scene_root, const std::string& scene_id, const std::string& folder, const ResourceRoots& roots,
              ShaderCache& shaders) {
  VariantArray applied, missing;
  if (!scene_root) {
    missing.emplace_back("actual scene root");
    return VariantDict{{"applied", applied}, {"missing", missing}};
  }
  const dress::TextureMetrics& metrics = shaders.texture_metrics(folder);
  TextureMeans means(roots);
  for (const Category& category : targets(scene_id)) {
    for (const std::string& path : category.paths) {
      MeshInstance3D* mesh = dress::mesh_at(scene_root, path);
      if (!mesh) {
        missing.emplace_back(path);
        continue;
      }
      // Passed over without an audit row. A hidden mesh stays unmarked, so a later run can still
      // convert it. The mark has to be tested before the cast below, because a converted mesh
      // carries a ShaderMaterial and would be reported as missing.
      if (!mesh->is_visible_in_tree() || mesh->meta("surface_textures_v1").as_bool()) continue;
      auto authored = std::dynamic_pointer_cast<StandardMaterial>(mesh->active_material(0));
      if (!authored) {
        missing.emplace_back(path + ": no StandardMaterial3D to texture");
        continue;
      }
      const bool unlit = authored->shading == Shading::unshaded;
      std::shared_ptr<Shader> shader = shaders.file(dress::surface_shader_path(folder, unlit));
      if (!shader) {
        missing.emplace_back(path + ": no surface shader");
        continue;
      }
      Color tint = authored->albedo;
      // The old picture is not carried over, so its average colour is folded into the tint: albedo
      // 0.8 with a mean of 0.5 gives 0.4. Alpha comes from the albedo alone.
      if (authored->has_albedo_texture()) {
        const glm::vec4 mean = means.of(*authored);
        tint = Color(tint.r * mean.r, tint.g * mean.g, tint.b * mean.b, tint.a);
      }
      // A texture without metrics gets 0.5 for both means.
      const dress::TextureMetric metric = dress::metric_of(metrics, category.texture);
      auto material = std::make_shared<ShaderMaterial>();
      material->name = scene_id + "_" + category.name + "_surface_v1";
      material->shader = shader;
      material->shading = authored->shading;
      material->cull = authored->cull;
      material->filter = Filter::nearest;
      material->roughness = authored->roughness;
      material->set_param("surface_map", dress::surface_texture_path(folder, category.texture));
      material->set_param("base_color", tint);
      material->set_param("mean_luma", static_cast<float>(metric.linear));
      material->set_param("mean_luma_srgb", static_cast<float>(metric.srgb));
      material->set_param("repeat_metres", category.repeat_metres);
      material->set_param("strength", category.strength);
      material->set_param("use_vertex_color", authored->vertex_color_as_albedo);

      // Must come before replace_override, or it would describe the new material instead of the
      // authored one.
      mesh->set_meta("surface_textures_v1_original", original_description(*mesh));
      mesh->set_meta("surface_textures_v1", true);
      // The key matches the metadata name, but this store is separate: it holds the material
      // itself. restore_override with this key brings the material back and leaves both metadata
      // entries, so apply would still pass over the mesh until "surface_textures_v1" is cleared.
      dress::replace_override(*mesh, "surface_textures_v1_original", material);
      applied.emplace_back(VariantDict{{"path", path},
                                       {"category", category.name},
                                       {"texture", category.texture},
                                       {"original_shading", dress::shading_name(authored->shading)},
                                       {"original_color", dress::hex_rgb(authored->albedo)},
                                       {"fitted_base_color", dress::hex_rgb(tint)}});
    }
  }
  return VariantDict{{"applied", applied}, {"missing", missing}};
}

}  // namespace yt::game::SurfaceFit
