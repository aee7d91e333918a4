/*
 * Writes small node trees as GLB, parses them back and checks that names, transforms, geometry and
 * materials survive, and that bad input ends in an error. The round trip goes through a file in
 * the fixture's temporary directory, using write_glb, read_file and parse_glb in that order. The
 * failure test cuts up bytes from glb_bytes in memory and uses the directory only as an empty
 * resource root. Failures show in the return value and in the error string handed to the call.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/gltf.h"
#include "engine/scene/visual_instance.h"

namespace {

class GlbRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    // Tests within one process can reuse the path because TearDown removes it.
    dir = std::filesystem::temp_directory_path() / ("yetan_glb_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(GlbRoundTrip, WrittenTreeLoadsBackWithNamesTransformsGeometryAndMaterials) {
  yt::Node3D root("Prop");
  auto* shell = root.add<yt::Node3D>("VisualShell");
  shell->set_position({0.1f, 0.2f, 0.3f});
  shell->set_rotation_degrees({0, 90, 0});
  auto wood = yt::make_color_material(yt::Color::hex("755642"), 0.6f);
  wood->name = "Wood";
  auto* top = yt::add_box(*shell, {0, 0.5f, 0}, {1, 0.1f, 0.5f}, wood, "Top");
  // The scale sits on the node, not in the vertices. The checks below expect scale 2 with a mesh
  // still 1 wide, so baking it into the geometry would fail.
  top->set_scale({2, 1, 1});
  auto paper = std::make_shared<yt::StandardMaterial>();
  paper->name = "PaperTopPrint";
  paper->shading = yt::Shading::unshaded;
  paper->transparency = yt::Transparency::alpha_scissor;
  paper->alpha_scissor_threshold = 0.4f;
  paper->cull = yt::CullMode::none;
  paper->filter = yt::Filter::nearest;
  auto img = std::make_shared<yt::Image>();
  img->width = 2;
  img->height = 1;
  // One opaque red pixel and one blue pixel with alpha 0. The exact comparison later also requires
  // the colour under the transparent pixel to survive.
  img->rgba = {255, 0, 0, 255, 0, 0, 255, 0};
  paper->albedo_image = img;
  auto* sheet = root.add<yt::MeshInstance3D>("Sheet", yt::make_quad_mesh({0.3f, 0.2f}));
  sheet->mesh->surfaces[0].colors.assign(4, yt::Color::hex("e2d9ba"));
  // The material is set as an override here but read back through active_material, so the test
  // does not fix where the loader stores it.
  sheet->material_override = paper;

  const auto path = dir / "prop.glb";
  std::string error;
  ASSERT_TRUE(yt::write_glb(path, root, &error)) << error;
  std::string bytes;
  ASSERT_TRUE(yt::read_file(path, &bytes, &error));
  auto loaded = yt::parse_glb(bytes, "prop.glb", &error);
  ASSERT_TRUE(loaded) << error;

  // The written root comes back as a node beneath the one parse_glb returns, so it is looked up by
  // name.
  yt::Node3D* prop = loaded->get_node_as<yt::Node3D>("Prop");
  ASSERT_TRUE(prop);
  auto* top2 = prop->get_node_as<yt::MeshInstance3D>("VisualShell/Top");
  ASSERT_TRUE(top2);
  const glm::vec3 gp = top2->global_position();
  // The top's offset (0, 0.5, 0) lies on the axis of the shell's 90 degree turn and is unchanged
  // by it. Adding the shell's position gives (0.1, 0.2 + 0.5, 0.3).
  EXPECT_NEAR(gp.x, 0.1f, 1e-5f);
  EXPECT_NEAR(gp.y, 0.7f, 1e-5f);
  EXPECT_NEAR(gp.z, 0.3f, 1e-5f);
  EXPECT_NEAR(prop->get_node_as<yt::Node3D>("VisualShell")->rotation_degrees().y, 90.0f, 1e-3f);
  EXPECT_NEAR(top2->scale().x, 2.0f, 1e-5f);
  ASSERT_TRUE(top2->mesh);
  EXPECT_EQ(top2->mesh->triangle_count(), 12u);
  const yt::Aabb box = top2->mesh->aabb();
  EXPECT_NEAR(box.size.x, 1.0f, 1e-5f);
  EXPECT_NEAR(box.size.y, 0.1f, 1e-5f);
  auto* m = dynamic_cast<yt::StandardMaterial*>(top2->active_material(0).get());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "Wood");
  EXPECT_EQ(m->albedo.to_hex(), "755642");  // sRGB survives the linear factor in the file
  EXPECT_NEAR(m->roughness, 0.6f, 1e-5f);

  auto* sheet2 = prop->get_node_as<yt::MeshInstance3D>("Sheet");
  ASSERT_TRUE(sheet2);
  auto* pm = dynamic_cast<yt::StandardMaterial*>(sheet2->active_material(0).get());
  ASSERT_TRUE(pm);
  EXPECT_EQ(pm->shading, yt::Shading::unshaded);
  EXPECT_EQ(pm->transparency, yt::Transparency::alpha_scissor);
  EXPECT_NEAR(pm->alpha_scissor_threshold, 0.4f, 1e-5f);
  EXPECT_EQ(pm->cull, yt::CullMode::none);
  EXPECT_EQ(pm->filter, yt::Filter::nearest);
  // The test never sets this flag on the paper material; it is expected on for a mesh that was
  // written with vertex colours.
  EXPECT_TRUE(pm->vertex_color_as_albedo);
  ASSERT_TRUE(pm->albedo_image);
  EXPECT_EQ(pm->albedo_image->rgba, img->rgba);
  ASSERT_EQ(sheet2->mesh->surfaces[0].colors.size(), 4u);
  EXPECT_EQ(sheet2->mesh->surfaces[0].colors[0].to_hex(), "e2d9ba");
  // Twelve triangles are a box's six faces of two, which tells the table top from the quad of the
  // sheet.
  EXPECT_EQ(yt::first_mesh(*loaded)->triangle_count(), 12u);
}

TEST_F(GlbRoundTrip, CorruptFilesAreErrorsNamingTheFile) {
  std::string error;
  EXPECT_FALSE(yt::parse_glb("glTF\x02\0\0\0garbage", "broken.glb", &error));
  EXPECT_NE(error.find("broken.glb"), std::string::npos);
  // Truncating a good file anywhere never crashes and never loads.
  yt::Node3D root("R");
  yt::add_box(root, {0, 0, 0}, {1, 1, 1}, yt::make_color_material(yt::Color(1, 0, 0)), "Box");
  const std::string good = yt::glb_bytes(root, &error);
  ASSERT_FALSE(good.empty());
  // The cuts leave nothing, one byte less than the 12-byte file header, just the file header and
  // the first 8-byte chunk header, half the file, and all but the last byte.
  for (size_t cut : {size_t(0), size_t(11), size_t(20), good.size() / 2, good.size() - 1}) {
    EXPECT_FALSE(yt::parse_glb(good.substr(0, cut), "cut.glb", &error)) << cut;
  }
  // By resource path: missing is an error and an empty node, not a crash.
  yt::ResourceRoots roots({dir});
  // A failed load still returns a node, so a caller learns of the failure from the error text and
  // not from a null pointer.
  auto node = yt::load_glb("models/missing.glb", roots, &error);
  ASSERT_TRUE(node);
  EXPECT_EQ(node->child_count(), 0u);
  // The string still held text from the cuts above; finding this path in it shows that the load
  // wrote its own message.
  EXPECT_NE(error.find("models/missing.glb"), std::string::npos);
}

}  // namespace
