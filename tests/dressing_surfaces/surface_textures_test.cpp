// Surface textures: which meshes are converted, what the audit says, and what is left alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/resources.h"
#include "game/world/dress_surface_common.h"
#include "game/world/dress_surface_textures.h"
#include "game/world/shader_cache.h"
#include "tests/dressing_surfaces/scene_builder.h"

namespace yt::test {
namespace {

using game::SurfaceFit::apply;

// Each test gets a fresh fixture and so its own shader cache; calls to apply within one test share
// that cache, which lets the repeat test compare a first build with a later one.
class SurfaceTextures : public ::testing::Test {
 protected:
  game::ShaderCache shaders{ResourceRoots::standard()};
};

// The study's shell with every target present: walls cream, table and shelf wood.
std::unique_ptr<Node3D> study_shell() {
  // The tree is built from the same target table that apply reads, so a path added to the table
  // appears here by itself, while the row counts written into the tests must then be changed by
  // hand. Everything outside the wall category gets the brown, the floor included.
  auto root = std::make_unique<Node3D>("RoomShell");
  for (const auto& category : game::SurfaceFit::targets("S00"))
    for (const auto& path : category.paths)
      add_mesh_at(*root, path, plain(category.name == "wall" ? Color::hex("d8ccb0") : Color::hex("6b4a30")));
  return root;
}

// Returns null when the audit has no row for the path, so callers assert on the pointer before
// reading from it. The pointer leads into the audit's own data, which is why each caller keeps the
// audit in a named variable for as long as it uses the row.
const VariantDict* row_for(const Variant& audit, const std::string& path) {
  for (const Variant& row : audit["applied"].as_array())
    if (row["path"].as_string() == path) return &row.as_dict();
  return nullptr;
}

TEST_F(SurfaceTextures, ConvertsEveryTargetAndKeepsTheAuthoredColourAsTint) {
  auto root = study_shell();
  const Variant audit = apply(root.get(), "S00", game::dress::SURFACE_TEXTURES, ResourceRoots::standard(), shaders);
  EXPECT_TRUE(audit["missing"].as_array().empty());
  // The count is fatal on a mismatch because the checks below rely on the conversion having
  // happened. It is also the base figure for the test with missing and hidden targets.
  ASSERT_EQ(audit["applied"].as_array().size(), 11u);

  const VariantDict* floor = row_for(audit, "Architecture/Floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->at("category").as_string(), "floor");
  EXPECT_EQ(floor->at("texture").as_string(), "S00-floor");
  EXPECT_EQ(floor->at("original_shading").as_string(), "lit");

  auto* table = root->get_node_as<MeshInstance3D>("MainTable/TableTop");
  // The cast gives null when the override is still a plain material, so this one check shows that
  // the table top was really switched to a shader.
  auto material = std::dynamic_pointer_cast<ShaderMaterial>(table->material_override);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->name, "S00_wood_surface_v1");
  EXPECT_TRUE(table->meta("surface_textures_v1").as_bool());
  EXPECT_TRUE(table->has_meta("surface_textures_v1_original"));
  // The tint is the brown that study_shell gave this mesh, unchanged, because that material has no
  // albedo image whose average could alter it.
  EXPECT_EQ(std::get<Color>(*material->param("base_color")).to_hex(), "6b4a30");
  EXPECT_FLOAT_EQ(std::get<float>(*material->param("repeat_metres")), 0.9f);
  EXPECT_FLOAT_EQ(std::get<float>(*material->param("strength")), 0.8f);
  EXPECT_EQ(std::get<std::string>(*material->param("surface_map")),
            "assets/surface_textures_v1/textures/furniture-grain.png");
  // The shader carries the lines the derived detail shader is made from.
  EXPECT_NE(material->shader->code.find("vec3 modulation = mix(vec3(1.0),texel/max(mean_value,0.001),strength);"),
            std::string::npos);
  // These searches compare exact text, spaces included. Reformatting the shader source is enough
  // to fail them, and whatever derives another shader from these lines has to change along with
  // them.
  EXPECT_NE(material->shader->code.find("vec3 p = surface_world / repeat_metres;"), std::string::npos);
  EXPECT_NE(material->shader->code.find("uniform bool use_vertex_color = false;"), std::string::npos);
}

TEST_F(SurfaceTextures, EachConvertedMeshKeepsTheOverrideItHadBefore) {
  auto root = study_shell();
  auto* table = root->get_node_as<MeshInstance3D>("MainTable/TableTop");
  auto* floor = root->get_node_as<MeshInstance3D>("Architecture/Floor");
  const auto staged = plain(Color::hex("5a3a20"));  // a staging's own override
  table->material_override = staged;
  apply(root.get(), "S00", game::dress::SURFACE_TEXTURES, ResourceRoots::standard(), shaders);
  ASSERT_NE(table->material_override, staged);
  // The old override is kept in two forms under one key: the material pointer itself in
  // kept_overrides, which is what can be put back, and a description in the metadata, which names
  // its class.
  ASSERT_EQ(table->kept_overrides.count("surface_textures_v1_original"), 1u);
  EXPECT_EQ(table->kept_overrides.at("surface_textures_v1_original"), staged);
  EXPECT_EQ(table->meta("surface_textures_v1_original")["class"].as_string(), "StandardMaterial3D");
  // A mesh that had no override keeps exactly that: none, so putting it back shows the mesh's own.
  ASSERT_EQ(floor->kept_overrides.count("surface_textures_v1_original"), 1u);
  // A null entry differs from no entry at all. The count of 1 above says the mesh was converted,
  // and the null says it had no override then.
  EXPECT_EQ(floor->kept_overrides.at("surface_textures_v1_original"), nullptr);
  EXPECT_TRUE(game::dress::restore_override(*table, "surface_textures_v1_original"));
  // Pointers are compared, so the very same material object must come back, not an equal copy.
  EXPECT_EQ(table->material_override, staged);
}

TEST(TextureMetrics, AreReadOnceAndKeptForTheWorld) {
  // The process id in the directory name keeps test processes that run at the same time from
  // overwriting each other's metrics file.
  const auto dir = std::filesystem::temp_directory_path() / ("yetan-metrics-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "surfaces");
  // The stream is a temporary that is destroyed at the end of the statement, so the file is
  // flushed and closed before a cache reads it. Each call truncates the file and leaves only the
  // newest value.
  auto write = [&](double linear) {
    std::ofstream(dir / "surfaces/texture-metrics.json")
        << R"({"wall-plaster": {"mean_luma_linear": )" << linear << R"(, "mean_luma_srgb": 0.6}})";
  };
  write(0.25);
  const ResourceRoots roots({dir});
  game::ShaderCache cache(roots);
  EXPECT_DOUBLE_EQ(game::dress::metric_of(cache.texture_metrics("surfaces"), "wall-plaster").linear, 0.25);
  write(0.75);
  // The file now says 0.75 and the cache still answers 0.25. Only a new ShaderCache, made below
  // over the same roots, sees the change.
  EXPECT_DOUBLE_EQ(game::dress::metric_of(cache.texture_metrics("surfaces"), "wall-plaster").linear, 0.25)
      << "the file is not read again";
  game::ShaderCache fresh(roots);
  EXPECT_DOUBLE_EQ(game::dress::metric_of(fresh.texture_metrics("surfaces"), "wall-plaster").linear, 0.75);
  std::filesystem::remove_all(dir);
}

TEST_F(SurfaceTextures, MissingHiddenAndUnsupportedTargets) {
  auto root = study_shell();
  Node* floor = root->get_node("Architecture/Floor");
  // Three of the eleven targets are disturbed, each in its own way: one is taken out of the tree,
  // one is hidden, and one gets a shader material of its own.
  floor->parent()->remove_child(floor);
  root->get_node_as<MeshInstance3D>("Bookshelf/LeftSide")->hide();
  auto* back = root->get_node_as<MeshInstance3D>("Bookshelf/BackPanel");
  auto custom = std::make_shared<ShaderMaterial>();
  back->material_override = custom;

  const Variant audit = apply(root.get(), "S00", game::dress::SURFACE_TEXTURES, ResourceRoots::standard(), shaders);
  const VariantArray& missing = audit["missing"].as_array();
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0].as_string(), "Architecture/Floor");
  // This entry is searched for the path and not compared whole, so it may carry more text than the
  // path; the entry for the absent floor must be exactly the path.
  EXPECT_NE(missing[1].as_string().find("Bookshelf/BackPanel"), std::string::npos);
  // 11 targets less the absent floor, the hidden side and the custom back panel leave 8. The
  // hidden side counts as neither applied nor missing, which is why the missing list has only 2
  // entries.
  EXPECT_EQ(audit["applied"].as_array().size(), 8u);
  EXPECT_EQ(row_for(audit, "Bookshelf/LeftSide"), nullptr);
  EXPECT_EQ(root->get_node_as<MeshInstance3D>("Bookshelf/LeftSide")->material_override, nullptr);
  EXPECT_EQ(back->material_override, custom);
}

TEST_F(SurfaceTextures, TextureAverageEntersTheTintAndUnshadedStaysUnshaded) {
  auto root = std::make_unique<Node3D>("Scene");
  auto textured = plain(Color::hex("ffffff"));
  auto image = std::make_shared<Image>();
  image->width = image->height = 2;
  // All four pixels are the same half red, so their average is exact: white times (128, 0, 0)
  // gives 800000, as 128 is 80 in hexadecimal. The audit still reports the material's own colour,
  // ffffff, as the original.
  image->rgba = {128, 0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255};
  textured->albedo_image = image;
  textured->shading = Shading::unshaded;
  add_mesh_at(*root, "Geometry/Bed/BodyQuilt", textured);
  const Variant audit = apply(root.get(), "S05", game::dress::SURFACE_TEXTURES, ResourceRoots::standard(), shaders);
  const VariantDict* quilt = row_for(audit, "Geometry/Bed/BodyQuilt");
  ASSERT_NE(quilt, nullptr);
  EXPECT_EQ(quilt->at("original_color").as_string(), "ffffff");
  EXPECT_EQ(quilt->at("fitted_base_color").as_string(), "800000");
  EXPECT_EQ(quilt->at("original_shading").as_string(), "unshaded");
  auto m = std::dynamic_pointer_cast<ShaderMaterial>(
      root->get_node_as<MeshInstance3D>("Geometry/Bed/BodyQuilt")->material_override);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shading, Shading::unshaded);
}

TEST_F(SurfaceTextures, RunsOnceOnABuildAndAlikeOnAFreshOne) {
  auto first = study_shell();
  const Variant a = apply(first.get(), "S00", game::dress::SURFACE_TEXTURES, ResourceRoots::standard(), shaders);
  const Variant again = apply(first.get(), "S00", game::dress::SURFACE_TEXTURES, ResourceRoots::standard(), shaders);
  EXPECT_TRUE(again["applied"].as_array().empty()) << "a converted mesh is never converted twice";
  auto fresh = study_shell();
  const Variant b = apply(fresh.get(), "S00", game::dress::SURFACE_TEXTURES, ResourceRoots::standard(), shaders);
  // The whole audits are compared, so neither the shader cache already filled by the first build
  // nor the new tree may leave a trace in the result.
  EXPECT_EQ(a, b);
}

TEST_F(SurfaceTextures, SceneTables) {
  auto categories = [](const std::string& scene) {
    std::vector<std::string> names;
    for (const auto& c : game::SurfaceFit::targets(scene)) names.push_back(c.name);
    return names;
  };
  // The vectors are compared in order, so the sequence of the categories in the table is checked
  // as well as their names.
  EXPECT_EQ(categories("S00"), (std::vector<std::string>{"floor", "wall", "wood"}));
  EXPECT_EQ(categories("S05"), (std::vector<std::string>{"floor", "wall", "fabric"}));
  EXPECT_EQ(categories("S02"), (std::vector<std::string>{"floor", "wall", "wood", "fabric"}));
  EXPECT_TRUE(game::SurfaceFit::targets("S99").empty());
  // A null root is accepted and reported as a single missing entry, not one for each target.
  const Variant none = apply(nullptr, "S00", game::dress::SURFACE_TEXTURES, ResourceRoots::standard(), shaders);
  EXPECT_EQ(none["missing"].as_array().size(), 1u);
}

}  // namespace
}  // namespace yt::test
