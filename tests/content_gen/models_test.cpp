// The generated .glb models: each file is a valid binary glTF whose node names, hierarchy and
// sizes are the ones the world builder looks for.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/scene/gltf.h"
#include "engine/scene/mesh.h"
#include "tests/content_gen/generated_files.h"

namespace yt::test {
namespace {

// Reads the JSON chunk of a binary glTF after checking the container: magic, version, the
// declared length and the binary chunk that the buffer views point into.
struct Glb {
  nlohmann::json json;
  // Stays 0 when no binary chunk follows the JSON chunk; read_glb accepts that, and the test that
  // needs the data asserts on it.
  size_t bin_size = 0;
};

// Each way of failing records its own message and returns nullopt, so callers only need to assert
// that they got a value.
std::optional<Glb> read_glb(const std::string& relative) {
  std::string bytes, error;
  if (!read_file(gen_root() / relative, &bytes, &error)) {
    ADD_FAILURE() << relative << " was not generated: " << error;
    return std::nullopt;
  }
  // Reads past the end give 0 instead of touching memory outside the string. memcpy is used
  // because an offset need not be aligned; glTF integers are little-endian, so the value is right
  // on a little-endian host.
  auto u32 = [&](size_t at) {
    std::uint32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  // Twenty bytes are the 12-byte file header plus the 8-byte header of the first chunk, so a
  // shorter file cannot hold the fields read next. The third header field must equal the real
  // size, which catches a truncated file.
  if (bytes.size() < 20 || u32(0) != 0x46546C67u || u32(4) != 2 || u32(8) != bytes.size()) {
    ADD_FAILURE() << relative << ": not a binary glTF 2.0 file of the declared length";
    return std::nullopt;
  }
  const std::uint32_t json_len = u32(12);
  if (u32(16) != 0x4E4F534Au || 20 + json_len > bytes.size()) {
    ADD_FAILURE() << relative << ": first chunk is not JSON";
    return std::nullopt;
  }
  Glb glb;
  // The JSON text starts at byte 20. glTF pads this chunk with spaces, which the parser accepts.
  glb.json = nlohmann::json::parse(bytes.substr(20, json_len), nullptr, false);
  if (glb.json.is_discarded()) {
    ADD_FAILURE() << relative << ": JSON chunk does not parse";
    return std::nullopt;
  }
  // The next chunk header follows the JSON directly. With json_len 1000, its length is at byte
  // 1020, its type at 1024 and its data at 1028.
  const size_t bin_at = 20 + json_len;
  if (bin_at + 8 <= bytes.size() && u32(bin_at + 4) == 0x004E4942u) glb.bin_size = u32(bin_at);
  return glb;
}

// Returns the first node with that name, or -1 if there is none.
int node_index(const nlohmann::json& gltf, const std::string& name) {
  const auto& nodes = gltf["nodes"];
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].value("name", "") == name) return static_cast<int>(i);
  return -1;
}

// glTF nodes list their children but not their parent, so the parent is found by scanning every
// children array. A root node gives -1.
int parent_of(const nlohmann::json& gltf, int child) {
  const auto& nodes = gltf["nodes"];
  for (size_t i = 0; i < nodes.size(); ++i)
    for (const auto& c : nodes[i].value("children", nlohmann::json::array()))
      if (c.get<int>() == child) return static_cast<int>(i);
  return -1;
}

// Bounds of the POSITION accessor of a node's mesh.
bool mesh_bounds(const nlohmann::json& gltf, int node, std::vector<double>* lo, std::vector<double>* hi) {
  // Accepts the -1 of node_index, so callers can pass its result straight in. On false, lo and hi
  // are left untouched.
  if (node < 0 || !gltf["nodes"][node].contains("mesh")) return false;
  const auto& mesh = gltf["meshes"][gltf["nodes"][node]["mesh"].get<int>()];
  // glTF requires min and max on a POSITION accessor, so the bounds come without decoding
  // vertices. They cover the first primitive only and are in the mesh's own space, with no node
  // transform applied.
  const auto& acc = gltf["accessors"][mesh["primitives"][0]["attributes"]["POSITION"].get<int>()];
  *lo = acc["min"].get<std::vector<double>>();
  *hi = acc["max"].get<std::vector<double>>();
  return true;
}

// The names are those a model must have; further nodes in the file are allowed.
struct ModelContract {
  const char* path;
  std::vector<std::string> nodes;
};

// Two tests walk this table, one over the raw file and one through the game's loader, so a model
// added here gets both checks.
const ModelContract kModels[] = {
    {"assets/study_visual/window/window-module-v2-best.glb", {"Frame", "Glass", "Mullions", "Sill"}},
    {"assets/study_visual/props/photo-frame-v4.glb", {"Frame", "Mat", "Backing", "Stand"}},
    {"assets/models/phone-shell-game-v3.glb", {"Shell", "Screen"}},
    {"assets/models/headphones-v1.glb", {"EarCupLeft", "EarCupRight", "Headband"}},
    {"assets/models/cup-v4-local-rebuild.glb", {"Body", "Handle", "Rim"}},
    {"assets/models/controller-v1-game-candidate.glb", {"Body", "GripLeft", "GripRight", "DPad"}},
    {"assets/models/card-tin-v1.glb", {"Body", "Hinge", "LidPivot", "Lid", "InnerPanel"}},
    {"assets/models/wallet-v1-closed-game.glb", {"Leather"}},
    {"assets/models/wallet-v1-open-local.glb", {"NearLeaf", "RaisedLeaf", "Tickets"}},
    {"assets/models/keys-tray-v1/keys-v1-game.glb", {"Ring", "KeyLong"}},
    {"assets/models/watch/quartz-watch-tabletop-flat-v1.glb", {"Case", "Dial", "Crown", "Strap"}},
    {"assets/models/watch/quartz-watch-game-v3.glb", {"Case", "Dial", "Crown", "Strap"}},
    {"assets/paper_geometry_blender_v1/S01_BorrowNote.glb", {"BorrowNote"}},
    {"assets/paper_geometry_blender_v1/S02_UpperSheet.glb", {"PaperBody"}},
    {"assets/paper_geometry_blender_v1/S02_LowerSheet.glb", {"PaperBody"}},
    {"assets/distinct_props_blender_v2/FoldedNewspaper_v2.glb", {"LowerLeaf"}},
    {"assets/distinct_props_blender_v2/RecordFolder_v2.glb", {"BottomCover", "PageLayersAndBlankTab"}},
    {"assets/distinct_props_blender_v2/S02_RoundedCard_v2.glb", {"RoundedCard"}},
    {"assets/distinct_props_blender_v2/S02_CardFaceTemplate_v2.glb", {"CardFaceTemplate"}},
    {"assets/memories/accessories/models/bedside-rug-v2.glb", {"Rug", "Border", "Field", "Fringe", "SlipperSoles", "Slippers"}},
    {"assets/memories/accessories/models/doorframe-finish-v2.glb",
     {"CasingLeft", "CasingRight", "CasingHead", "Stop", "LightSwitch", "SwitchRocker", "CardSlot", "CardSlotMouth"}},
    {"assets/memories/accessories/models/door-leaf-hardware-v2.glb",
     {"Backplate", "Lever", "PeepholeViewer", "ChainTrack", "ChainLoop"}},
};

TEST(Models, EveryModelIsAValidGlbWithItsNamedNodes) {
  for (const auto& model : kModels) {
    SCOPED_TRACE(model.path);
    const auto glb = read_glb(model.path);
    // ASSERT ends the whole test, so models after the first unreadable one are not checked in that
    // run.
    ASSERT_TRUE(glb);
    const auto& g = glb->json;
    EXPECT_EQ(g["asset"].value("version", ""), "2.0");
    ASSERT_TRUE(g.contains("nodes") && g.contains("meshes") && g.contains("scenes"));
    for (const auto& name : model.nodes) EXPECT_GE(node_index(g, name), 0) << name;
    // Every buffer view lies inside the binary chunk; every accessor inside its view.
    ASSERT_GT(glb->bin_size, 0u);
    // A view may end exactly at the chunk's end: with 1000 bytes, offset 600 and length 400 pass,
    // while length 401 fails.
    for (const auto& view : g["bufferViews"])
      EXPECT_LE(view.value("byteOffset", 0) + view["byteLength"].get<size_t>(), glb->bin_size);
    for (const auto& acc : g["accessors"]) {
      const auto& view = g["bufferViews"][acc["bufferView"].get<int>()];
      // The size sum counts 4 bytes per component and three components for whatever is not SCALAR
      // or VEC2. For example, 24 VEC3 positions need 24 * 3 * 4 = 288 bytes.
      const size_t comps = acc["type"] == "SCALAR" ? 1 : acc["type"] == "VEC2" ? 2 : 3;
      EXPECT_LE(acc["count"].get<size_t>() * comps * 4, view["byteLength"].get<size_t>());
    }
    // The first mesh node is what the passes that borrow a mesh take.
    bool has_mesh = false;
    for (const auto& n : g["nodes"]) has_mesh = has_mesh || n.contains("mesh");
    EXPECT_TRUE(has_mesh);
  }
}

TEST(Models, TheGameLoaderBuildsEveryModelWithItsNames) {
  // The generated folder is the only root given, so the relative paths are resolved against the
  // build's output.
  const ResourceRoots roots({gen_root()});
  for (const auto& model : kModels) {
    SCOPED_TRACE(model.path);
    std::string error;
    const auto root = load_glb(model.path, roots, &error);
    ASSERT_TRUE(root) << error;
    // The error text is checked even though a root came back, so a load that succeeds with a
    // message fails too.
    EXPECT_TRUE(error.empty()) << error;
    for (const auto& name : model.nodes) EXPECT_NE(root->find_child(name), nullptr) << name;
    const auto mesh = first_mesh(*root);
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->triangle_count(), 0u);
  }
}

TEST(Models, CardTinLidTurnsAboutItsPivot) {
  const auto glb = read_glb("assets/models/card-tin-v1.glb");
  ASSERT_TRUE(glb);
  const auto& g = glb->json;
  const int pivot = node_index(g, "LidPivot");
  // This has to be asserted first: a missing pivot would be -1, the same value parent_of gives for
  // a node without a parent, and the comparisons below could then match by accident.
  ASSERT_GE(pivot, 0);
  // Both parts must be direct children of the pivot, so that turning the pivot carries the lid and
  // its inner panel together.
  EXPECT_EQ(parent_of(g, node_index(g, "Lid")), pivot);
  EXPECT_EQ(parent_of(g, node_index(g, "InnerPanel")), pivot);
  // Body and Hinge share the lid pivot's parent: the model body the tin visual takes apart.
  EXPECT_EQ(parent_of(g, node_index(g, "Body")), parent_of(g, pivot));
  EXPECT_EQ(parent_of(g, node_index(g, "Hinge")), parent_of(g, pivot));
}

TEST(Models, WatchDialsTopOutWhereTheHandsAreLaid) {
  constexpr double kDialTop = 0.0035963133;
  for (const char* path : {"assets/models/watch/quartz-watch-tabletop-flat-v1.glb", "assets/models/watch/quartz-watch-game-v3.glb"}) {
    const auto glb = read_glb(path);
    ASSERT_TRUE(glb);
    std::vector<double> lo, hi;
    ASSERT_TRUE(mesh_bounds(glb->json, node_index(glb->json, "Dial"), &lo, &hi)) << path;
    // Index 1 is Y, the up axis in glTF, so this is the dial's highest point. Both watches must
    // share it within a millionth of a unit.
    EXPECT_NEAR(hi[1], kDialTop, 1e-6) << path;
  }
}

TEST(Models, PaperAndCardMeshesHaveTheSizesTheWorldScales) {
  // A y of zero or less switches the height check off, as the borrow note does with -1.
  struct Size {
    const char* path;
    const char* node;
    double x, y, z;
  };
  // The borrow note is authored at the size of the box it replaces, then scaled by the world.
  const Size sizes[] = {{"assets/paper_geometry_blender_v1/S01_BorrowNote.glb", "BorrowNote", 0.37, -1, 0.27},
                        {"assets/distinct_props_blender_v2/S02_RoundedCard_v2.glb", "RoundedCard", 0.18, 0.00035, 0.25}};
  for (const auto& s : sizes) {
    const auto glb = read_glb(s.path);
    ASSERT_TRUE(glb);
    std::vector<double> lo, hi;
    ASSERT_TRUE(mesh_bounds(glb->json, node_index(glb->json, s.node), &lo, &hi)) << s.path;
    // The extent is max minus min, so the place of the mesh's origin does not matter.
    EXPECT_NEAR(hi[0] - lo[0], s.x, 1e-4) << s.path;
    if (s.y > 0) {
      // Height needs a tighter tolerance than length and width: the card is 0.00035 thick, and a
      // tolerance of 1e-4 would let anything from 0.00025 to 0.00045 pass.
      EXPECT_NEAR(hi[1] - lo[1], s.y, 1e-6) << s.path;
    }
    EXPECT_NEAR(hi[2] - lo[2], s.z, 1e-4) << s.path;
  }
  const auto face = read_glb("assets/distinct_props_blender_v2/S02_CardFaceTemplate_v2.glb");
  ASSERT_TRUE(face);
  const auto& mesh = face->json["meshes"][0];
  EXPECT_TRUE(mesh["primitives"][0]["attributes"].contains("TEXCOORD_0")) << "the face texture needs coordinates";
}

TEST(Models, DistinctPaperModelsUseTheNamesThePassRenames) {
  const auto news = read_glb("assets/distinct_props_blender_v2/FoldedNewspaper_v2.glb");
  const auto folder = read_glb("assets/distinct_props_blender_v2/RecordFolder_v2.glb");
  ASSERT_TRUE(news && folder);
  // rfind with position 0 tests only the start of the name, so "BottomCover" does not count as a
  // "Cover". The node must also carry a mesh; an empty group with the right name is not enough.
  auto has_prefix = [](const nlohmann::json& g, const std::string& prefix) {
    for (const auto& n : g["nodes"])
      if (n.value("name", "").rfind(prefix, 0) == 0 && n.contains("mesh")) return true;
    return false;
  };
  EXPECT_TRUE(has_prefix(news->json, "Cover"));
  EXPECT_TRUE(has_prefix(news->json, "Spine"));
  EXPECT_TRUE(has_prefix(folder->json, "Cover"));
  EXPECT_TRUE(has_prefix(folder->json, "Spine"));
}

}  // namespace
}  // namespace yt::test
