// Room patterns: all or nothing over the scene's targets, stored once per scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "game/world/dress_patterns_room.h"
#include "game/world/dress_surface_common.h"
#include "game/world/dress_surface_textures.h"
#include "game/world/shader_cache.h"
#include "tests/dressing_surfaces/scene_builder.h"

namespace yt::test {
namespace {

using game::RoomPatterns::apply;

// One shader cache serves both the texture pass and the pattern pass within a test, as both take
// it as an argument.
class RoomPatterns : public ::testing::Test {
 protected:
  // The S02 targets with a plain sofa back and table top, then textured as the build does.
  std::unique_ptr<Node3D> practice_room(bool textured) {
    auto root = std::make_unique<Node3D>("S02");
    add_mesh_at(*root, "Geometry/OldSofa/Back", plain(Color::hex("5a4a3a")), {1.6f, 0.5f, 0.2f});
    add_mesh_at(*root, "Geometry/PracticeTable/TableTop", plain(Color::hex("6b4a30")), {1.2f, 0.05f, 0.8f});
    // The texture pass puts a ShaderMaterial in material_override. Without it the meshes have only
    // the plain material on their surface and a null override, which is the state the failure test
    // needs.
    if (textured) game::SurfaceFit::apply(root.get(), "S02", game::dress::SURFACE_TEXTURES, ResourceRoots::standard(), shaders);
    return root;
  }
  game::ShaderCache shaders{ResourceRoots::standard()};
};

TEST_F(RoomPatterns, PatternsEveryTargetOnceAndKeepsTheSurfaceTexture) {
  auto root = practice_room(true);
  auto* top = root->get_node_as<MeshInstance3D>("Geometry/PracticeTable/TableTop");
  // Taken before the pattern pass runs, because that pass replaces the override and the old
  // parameters are compared with the new ones below.
  auto textured = std::dynamic_pointer_cast<ShaderMaterial>(top->material_override);
  const Variant audit = apply(root.get(), "S02", shaders);
  ASSERT_TRUE(audit["ok"].as_bool()) << audit.to_json().dump();
  ASSERT_EQ(audit["applied"].as_array().size(), 2u);
  // Rows follow the order of the targets, so index 1 is the table top and index 0 the sofa back.
  const Variant& row = audit["applied"].as_array()[1];
  EXPECT_EQ(row["pattern"].as_string(), "练牌桌浅裂纹");
  EXPECT_EQ(row["kind"].as_int(), 0);
  EXPECT_TRUE(row["preserves_original_texture"].as_bool());
  auto patterned = std::dynamic_pointer_cast<ShaderMaterial>(top->material_override);
  ASSERT_NE(patterned, nullptr);
  EXPECT_NE(patterned, textured);
  // The pattern is laid over the surface texture, not put in its place: the new material has to
  // carry the same surface_map as the one it replaces.
  EXPECT_EQ(std::get<std::string>(*patterned->param("surface_map")), std::get<std::string>(*textured->param("surface_map")));
  EXPECT_EQ(std::get<int>(*patterned->param("rp_kind")), 0);
  EXPECT_NE(patterned->shader->code.find("rp_factor()"), std::string::npos);
  // The pattern is placed by the vertex position before any transform, so the marks stay fixed to
  // the mesh when the node is moved.
  EXPECT_NE(patterned->shader->code.find("rp_local = VERTEX;"), std::string::npos);
  // A second call returns the stored audit and changes nothing.
  EXPECT_EQ(apply(root.get(), "S02", shaders), audit);
  EXPECT_EQ(top->material_override, patterned);
}

TEST_F(RoomPatterns, RevertPutsTheSurfaceTexturesBack) {
  auto root = practice_room(true);
  auto* top = root->get_node_as<MeshInstance3D>("Geometry/PracticeTable/TableTop");
  auto* back = root->get_node_as<MeshInstance3D>("Geometry/OldSofa/Back");
  // The shared pointers are kept so that the comparison after the revert is by identity: the very
  // same materials must return, not equal copies.
  const auto top_textured = top->material_override, back_textured = back->material_override;
  ASSERT_TRUE(apply(root.get(), "S02", shaders)["ok"].as_bool());
  ASSERT_NE(top->material_override, top_textured);
  game::RoomPatterns::revert(root.get());
  EXPECT_EQ(top->material_override, top_textured);
  EXPECT_EQ(back->material_override, back_textured);
  // The stored audit is what makes a second call return early. If a revert left it behind, the
  // next apply would hand back the old audit and the room would stay without patterns.
  EXPECT_FALSE(root->has_meta("room_patterns_v1"));
  EXPECT_TRUE(apply(root.get(), "S02", shaders)["ok"].as_bool()) << "the pass runs again after a revert";
  EXPECT_NE(top->material_override, top_textured);
}

TEST_F(RoomPatterns, APlainTargetFailsThePassAndChangesNothing) {
  auto root = practice_room(false);
  auto* back = root->get_node_as<MeshInstance3D>("Geometry/OldSofa/Back");
  const Variant audit = apply(root.get(), "S02", shaders);
  EXPECT_FALSE(audit["ok"].as_bool());
  // The entry is the path followed by a reason, because the mesh exists but its material is of no
  // use. A target that is absent or hidden is listed by its path alone, as in the next test.
  EXPECT_EQ(audit["missing"].as_array().at(0).as_string(), "Geometry/OldSofa/Back supported original material");
  EXPECT_EQ(back->material_override, nullptr);
  // A failed run stores nothing, so a later call tries again instead of returning the failure.
  EXPECT_FALSE(root->has_meta("room_patterns_v1"));
}

TEST_F(RoomPatterns, AMissingOrHiddenTargetLeavesTheOthersUntouched) {
  auto root = practice_room(true);
  auto* back = root->get_node_as<MeshInstance3D>("Geometry/OldSofa/Back");
  auto before = back->material_override;
  // The sofa back comes first and is ready, while the later table top is hidden. The back stays
  // untouched only if all targets are checked before the first material is replaced.
  root->get_node_as<MeshInstance3D>("Geometry/PracticeTable/TableTop")->hide();
  const Variant audit = apply(root.get(), "S02", shaders);
  EXPECT_FALSE(audit["ok"].as_bool());
  EXPECT_EQ(audit["missing"].as_array().at(0).as_string(), "Geometry/PracticeTable/TableTop");
  EXPECT_EQ(back->material_override, before) << "nothing changes before every target is ready";
  // A null root is accepted and gives a failed audit.
  EXPECT_FALSE(apply(nullptr, "S02", shaders)["ok"].as_bool());
}

TEST(RoomPatternSource, NeedsBothEntriesAndScalesEmissionWhenWritten) {
  // The source has no vertex(), where the local position would be taken, so there is nothing to
  // extend and the result is empty.
  EXPECT_TRUE(game::RoomPatterns::patterned_source("void fragment() { ALBEDO = vec3(1.0); }").empty());
  const std::string out = game::RoomPatterns::patterned_source(
      "uniform float a;\nvoid vertex() {\n}\nvoid fragment() {\n  EMISSION = vec3(a);\n}\n");
  EXPECT_NE(out.find("EMISSION *= rp_shade;"), std::string::npos);
  // The new uniforms must be declared ahead of the functions that use them. A missing text is
  // caught as well: find then gives npos, the largest value, and the comparison fails.
  EXPECT_LT(out.find("uniform vec3 rp_min"), out.find("void vertex() {"));
  // The factor is applied before the closing brace of fragment(), the last one in this source, so
  // that it acts on the colour the original code has already written.
  EXPECT_LT(out.find("ALBEDO *= rp_shade;"), out.rfind('}'));
}

}  // namespace
}  // namespace yt::test
