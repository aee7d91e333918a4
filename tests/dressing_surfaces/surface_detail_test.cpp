// Surface detail: the cell-stepped texture on small furniture parts, with its roll-back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "game/world/dress_surface_common.h"
#include "game/world/dress_surface_detail.h"
#include "game/world/shader_cache.h"
#include "tests/dressing_surfaces/scene_builder.h"

namespace yt::test {
namespace {

using game::SurfaceDetail::apply;

// The three targets have a material on their surface and no override, so a non-null
// material_override after a run comes from the pass, unless a test has set one itself.
class SurfaceDetail : public ::testing::Test {
 protected:
  // The S06 targets: a chair seat and back and the bed frame, plain matte wood.
  std::unique_ptr<Node3D> bedroom() {
    auto root = std::make_unique<Node3D>("S06");
    for (const char* path : {"Geometry/Seating/SuQingChair/Seat", "Geometry/Seating/SuQingChair/Back", "Geometry/Bed/Frame"})
      add_mesh_at(*root, path, plain(Color::hex("7a5a3a")));
    return root;
  }
  Variant run(Node3D* root, const std::string& folder = game::dress::SURFACE_TEXTURES) {
    return apply(root, "S06", folder, shaders);
  }
  game::ShaderCache shaders{ResourceRoots::standard()};
};

TEST_F(SurfaceDetail, SteppedTextureOnEveryTargetAndTheSameAuditOnASecondCall) {
  auto root = bedroom();
  const Variant audit = run(root.get());
  ASSERT_TRUE(audit["ok"].as_bool()) << audit.to_json().dump();
  ASSERT_EQ(audit["applied"].as_array().size(), 3u);
  const Variant& row = audit["applied"].as_array()[0];
  EXPECT_EQ(row["texture"].as_string(), "furniture-grain");
  EXPECT_EQ(row["bands"].as_int(), 3);
  // The lowest factor is 1 - 0.06 * 0.7 = 0.958, so the darkest step takes away 4.2 percent of the
  // colour.
  EXPECT_NEAR(row["modulation_min"].as_double(), 1 - 0.06 * 0.7, 1e-6);
  auto* seat = root->get_node_as<MeshInstance3D>("Geometry/Seating/SuQingChair/Seat");
  auto m = std::dynamic_pointer_cast<ShaderMaterial>(seat->material_override);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader->name, "SceneSurfaceDetailV1_lit");
  EXPECT_FLOAT_EQ(std::get<float>(*m->param("cell_metres")), 0.025f);
  EXPECT_NE(m->shader->code.find("uniform float cell_metres"), std::string::npos);
  // The detail shader is made by rewriting the modulation line of the surface shader. The old line
  // must be gone and the cell size declared; if the line were still there, the smooth texture
  // would be drawn instead of the stepped one.
  EXPECT_EQ(m->shader->code.find("texel/max(mean_value,0.001)"), std::string::npos);
  EXPECT_EQ(run(root.get()), audit);
  // The same pointer shows that the second call did not convert the part again, which an equal
  // audit alone would not prove.
  EXPECT_EQ(seat->material_override, m);
}

TEST_F(SurfaceDetail, HiddenGlossyAndTexturedTargetsAreLeftAsAuthored) {
  auto root = bedroom();
  root->get_node_as<MeshInstance3D>("Geometry/Seating/SuQingChair/Seat")->hide();
  auto glossy = plain(Color::hex("7a5a3a"));
  glossy->roughness = 0.2f;
  root->get_node_as<MeshInstance3D>("Geometry/Seating/SuQingChair/Back")->material_override = glossy;
  // Even an empty ShaderMaterial is enough to be listed as reused; the pass does not count it as
  // skipped.
  auto textured = std::make_shared<ShaderMaterial>();
  root->get_node_as<MeshInstance3D>("Geometry/Bed/Frame")->material_override = textured;
  const Variant audit = run(root.get());
  // Parts left alone on purpose are no failure: ok stays true although nothing was applied. Only a
  // missing target or an unsuitable shader makes it false.
  EXPECT_TRUE(audit["ok"].as_bool()) << audit.to_json().dump();
  EXPECT_TRUE(audit["applied"].as_array().empty());
  ASSERT_EQ(audit["skipped"].as_array().size(), 2u);
  EXPECT_EQ(audit["skipped"].as_array()[0]["reason"].as_string(), "hidden by current staging; do not alter");
  EXPECT_EQ(audit["skipped"].as_array()[1]["reason"].as_string(),
            "preserve authored reflective/emissive/transparent material");
  EXPECT_EQ(audit["reused"].as_array().size(), 1u);
  EXPECT_EQ(root->get_node_as<MeshInstance3D>("Geometry/Seating/SuQingChair/Back")->material_override, glossy);
}

TEST_F(SurfaceDetail, AMissingTargetRollsEveryChangeBack) {
  auto root = bedroom();
  Node* frame = root->get_node("Geometry/Bed/Frame");
  // The node is really taken out of the tree, not hidden, because a hidden target is merely
  // skipped. The frame pointer is not used after this.
  frame->parent()->remove_child(frame);
  const Variant audit = run(root.get());
  EXPECT_FALSE(audit["ok"].as_bool());
  EXPECT_EQ(audit["missing"].as_array().at(0).as_string(), "Geometry/Bed/Frame");
  // The chair parts were fit for the pass, so a null override here shows that no half-finished
  // result is kept. With no audit stored either, the next call starts from the beginning.
  EXPECT_EQ(root->get_node_as<MeshInstance3D>("Geometry/Seating/SuQingChair/Seat")->material_override, nullptr);
  EXPECT_FALSE(root->has_meta("scene_surface_detail_v1"));
}

TEST_F(SurfaceDetail, RevertPutsBackTheOverridesItReplacedAndLetsThePassRunAgain) {
  auto root = bedroom();
  auto* seat = root->get_node_as<MeshInstance3D>("Geometry/Seating/SuQingChair/Seat");
  auto* frame = root->get_node_as<MeshInstance3D>("Geometry/Bed/Frame");
  const auto staged = plain(Color::hex("6a4a2a"));
  // The seat starts with an override and the frame without one, so the revert has to handle both:
  // put back the staged material on the seat, and clear the frame to null again.
  seat->material_override = staged;
  ASSERT_TRUE(run(root.get())["ok"].as_bool());
  ASSERT_NE(seat->material_override, staged);
  ASSERT_NE(frame->material_override, nullptr);
  game::SurfaceDetail::revert(root.get());
  EXPECT_EQ(seat->material_override, staged);
  EXPECT_EQ(frame->material_override, nullptr);
  // The saved override has to be dropped with the revert. A leftover entry could be mistaken for
  // the authored state in the next round.
  EXPECT_TRUE(seat->kept_overrides.empty());
  EXPECT_FALSE(root->has_meta("scene_surface_detail_v1"));
  // Run again from the authored state: the same audit, the detail back on.
  const Variant again = run(root.get());
  EXPECT_TRUE(again["ok"].as_bool());
  EXPECT_EQ(again["applied"].as_array().size(), 3u);
  EXPECT_NE(seat->material_override, staged);
  game::SurfaceDetail::revert(root.get());
  // The first revert has already emptied what was saved. The second must not treat that as a saved
  // null and wipe the staged material from the seat.
  game::SurfaceDetail::revert(root.get());  // a second revert has nothing left to do
  EXPECT_EQ(seat->material_override, staged);
}

TEST_F(SurfaceDetail, AShaderWithoutTheModulationLineConvertsNothing) {
  // A surface texture folder whose shaders lack the line the detail shader rewrites.
  const auto dir = std::filesystem::temp_directory_path() / ("yetan-detail-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "bare/materials");
  for (const char* name : {"surface-lit", "surface-unlit"})
    std::ofstream(dir / "bare/materials" / (std::string(name) + ".shader")) << "void fragment() { ALBEDO = vec3(1.0); }\n";
  const ResourceRoots roots({dir});
  // The cache of the fixture reads from the standard roots and would not find this folder, so the
  // test needs one over its own roots.
  game::ShaderCache own(roots);
  auto root = bedroom();
  const Variant audit = apply(root.get(), "S06", "bare", own);
  // The files are needed only while the pass runs, so they are removed before the checks and do
  // not remain when one fails.
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(audit["ok"].as_bool());
  EXPECT_EQ(audit["missing"].as_array().at(0).as_string(), "existing surface shader contract");
  EXPECT_EQ(root->get_node_as<MeshInstance3D>("Geometry/Bed/Frame")->material_override, nullptr);
}

}  // namespace
}  // namespace yt::test
