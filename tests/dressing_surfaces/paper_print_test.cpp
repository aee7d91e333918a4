// Paper print and document clarity over the real study and S02: what gets printed, the switch
// of the newspaper's print once it has been read, and repeated runs that replace prints.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/resources.h"
#include "engine/scene/visual_instance.h"
#include "game/world/dress_paper_print.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::test {
namespace {

using game::DocumentClarity::apply;

// Starts at the given material itself and follows next_pass to the end, so a plain base material
// with one print pass on it gives 1, and a null material gives 0. A pass counts only if it is a
// ShaderMaterial that carries a print_texture parameter; other overlays in the chain are passed
// over.
int overlay_count(const Material* m) {
  int n = 0;
  for (; m; m = m->next_pass.get())
    if (auto* s = dynamic_cast<const ShaderMaterial*>(m); s && s->param("print_texture")) ++n;
  return n;
}

// The texture of the last print overlay on the first printed surface of the mesh.
std::string printed_texture(const MeshInstance3D& mesh) {
  // A surface with no print leaves the string empty, and the search goes on to the next one.
  // Within one chain each later print overwrites the earlier, so a stacked pair would report the
  // one drawn last. An empty result means that no surface of the mesh is printed.
  for (size_t i = 0; i < mesh.surface_count(); ++i) {
    std::string texture;
    for (const Material* m = mesh.active_material(i).get(); m; m = m->next_pass.get())
      if (auto* s = dynamic_cast<const ShaderMaterial*>(m); s && s->param("print_texture"))
        texture = std::get<std::string>(*s->param("print_texture"));
    if (!texture.empty()) return texture;
  }
  return {};
}

// Each test gets its own freshly built study, so a flag such as newspaper_read or papers_spread
// set in one test does not reach the next.
class StudyPrints : public ::testing::Test {
 protected:
  void SetUp() override { world.build("S00", {}, {}); }
  // The mesh `path` of a prop; a shell's glTF root may sit between the shell and the part.
  MeshInstance3D* mesh(const std::string& prop, const std::string& path) {
    if (!world.props.count(prop)) return nullptr;
    Node* p = world.props.at(prop);
    // The exact path is tried first; only when it fails is the last part searched for below its
    // parent. "VisualShell/Cover" is then split into the shell "VisualShell" and the name "Cover".
    // An unknown prop, a missing shell or a node that is not a mesh all give null, which callers
    // have to check.
    if (auto* exact = p->get_node_as<MeshInstance3D>(path)) return exact;
    const size_t slash = path.rfind('/');
    Node* shell = p->get_node(path.substr(0, slash));
    return shell ? dynamic_cast<MeshInstance3D*>(shell->find_child(path.substr(slash + 1))) : nullptr;
  }
  std::vector<std::string> applied(const Variant& audit) {
    std::vector<std::string> out;
    for (const Variant& v : audit["applied"].as_array()) out.push_back(v.as_string());
    return out;
  }
  game::Room world{ResourceRoots::standard()};
};

TEST_F(StudyPrints, TheBuildPrintsEveryDocumentOnTheTable) {
  const Variant audit = world.study_visual->meta("document_clarity_audit");
  EXPECT_EQ(audit["scene"].as_string(), "S00");
  // The audit names meshes by their path from the room, so each mesh found below is turned into
  // the same form with path_from before it is looked up in this list.
  const std::vector<std::string> printed = applied(audit);
  for (const auto& [prop, path] : {std::pair{"newspaper", "VisualShell/Cover"}, {"case", "VisualShell/Cover"},
                                   {"medical", "VisualShell/Cover"}, {"paper", "UpperSheet/PaperBody"},
                                   {"paper", "LowerSheet/PaperBody"}, {"case", "VisualShell/PaperStack"}}) {
    MeshInstance3D* m = mesh(prop, path);
    ASSERT_NE(m, nullptr) << prop << "/" << path;
    EXPECT_NE(std::find(printed.begin(), printed.end(), m->path_from(&world)), printed.end()) << prop << "/" << path;
  }
  auto* news = mesh("newspaper", "VisualShell/Cover");
  ASSERT_NE(news, nullptr);
  // The meta holds the name of the print in use, which is also the stem of its texture file:
  // "newspaper-cover" goes with newspaper-cover.png. Both are checked, so the mark and the drawn
  // texture cannot drift apart.
  EXPECT_EQ(news->meta("document_prop_clarity_v2").as_string(), "newspaper-cover");
  EXPECT_EQ(printed_texture(*news), "assets/document_readability_v3/textures/newspaper-cover.png");
  EXPECT_EQ(printed_texture(*mesh("paper", "LowerSheet/PaperBody")),
            "assets/document_readability_v3/textures/practice-lower-covered.png");
  // The modelled content of the upper sheet may be absent, which is accepted; where it exists it
  // has to be hidden, or it would show together with the print.
  auto* content = world.props.at("paper")->get_node_as<Node3D>("UpperSheet/Content");
  if (content) {
    EXPECT_FALSE(content->visible());
  }
  EXPECT_FALSE(world.study_visual->meta("paper_print_audit").is_null());
}

TEST_F(StudyPrints, ReadingTheNewspaperSwitchesItsPrintWithoutStacking) {
  world.newspaper_read = true;
  // The flag is set on the room and the pass is called directly, without a rebuild. The second
  // call is there only to give prints a chance to pile up; the audit compared below comes from the
  // first.
  const Variant again = apply(world, game::DocumentClarity::FOLDER, true);
  apply(world, game::DocumentClarity::FOLDER, true);
  EXPECT_EQ(applied(again), applied(world.study_visual->meta("document_clarity_audit")));
  auto* news = mesh("newspaper", "VisualShell/Cover");
  EXPECT_EQ(printed_texture(*news), "assets/document_readability_v3/textures/newspaper-content.png");
  for (const auto& [prop, path] : {std::pair{"newspaper", "VisualShell/Cover"}, {"paper", "UpperSheet/PaperBody"},
                                   {"case", "VisualShell/PaperStack"}}) {
    MeshInstance3D* m = mesh(prop, path);
    ASSERT_NE(m, nullptr) << prop << "/" << path;
    for (size_t i = 0; i < m->surface_count(); ++i) {
      const int n = overlay_count(m->active_material(i).get());
      // Zero is allowed because not every surface of a mesh has to be printed. Two would mean that
      // a repeated run added a print on top of the old one instead of replacing it.
      EXPECT_LE(n, 1) << prop << "/" << path << " surface " << i;
    }
  }
  // A rebuild after reading keeps the content print.
  world.build("S00", {}, {});
  // The mesh is looked up again rather than taken from the pointer above, since the rebuild may
  // have replaced the node. The read flag lives on the room and survives the build.
  EXPECT_EQ(printed_texture(*mesh("newspaper", "VisualShell/Cover")),
            "assets/document_readability_v3/textures/newspaper-content.png");
}

TEST_F(StudyPrints, SpreadPapersShowTheWholeLowerRecord) {
  // The spread state is read from this meta on the paper prop, so it has to be set before the pass
  // runs. Without it the same sheet gets "practice-lower-covered", as the build test shows.
  world.props.at("paper")->set_meta("papers_spread", true);
  apply(world);
  EXPECT_EQ(mesh("paper", "LowerSheet/PaperBody")->meta("document_prop_clarity_v2").as_string(), "practice-lower");
}

TEST(PaperPrints, MissingTargetsAreListedAndNothingElseChanges) {
  game::Room world(ResourceRoots::standard());
  // The room is never built: it has only a scene id and a newspaper prop without any mesh below
  // it. Both passes must cope with that and report what they could not find. The counts 4 and 7
  // are fixed here, so changing the S00 targets of either pass means updating them.
  world.scene_id = "S00";
  auto* newspaper = world.add<Node3D>("newspaper");
  world.props["newspaper"] = newspaper;
  const Variant print = game::PaperPrint::apply(world);
  EXPECT_TRUE(print["applied"].as_array().empty());
  EXPECT_EQ(print["missing"].as_array().size(), 4u);
  const Variant clarity = apply(world);
  EXPECT_TRUE(clarity["applied"].as_array().empty());
  EXPECT_EQ(clarity["missing"].as_array().size(), 7u);
  // The props stay the same and only the scene id changes, yet nothing is reported missing any
  // more: the id decides which targets are looked for.
  world.scene_id = "S03";
  EXPECT_TRUE(apply(world)["missing"].as_array().empty());
  EXPECT_TRUE(game::PaperPrint::apply(world)["applied"].as_array().empty());
}

TEST(PaperPrints, PracticeSheetsInS02KeepTheirFirstRecordState) {
  game::Room world(ResourceRoots::standard());
  world.build("S02", {}, "P05A");
  ASSERT_NE(world.memory_scene, nullptr);
  // The sheet keeps record_revealed from the first run, false for P05A and true for P05B, and the
  // print follows that stored value. This is why showing the record node later and running the
  // pass again still leaves the covered print.
  Node* lower = world.memory_scene->get_node("Geometry/PracticePapers/LowerSheet");
  ASSERT_NE(lower, nullptr);
  EXPECT_FALSE(lower->meta("record_revealed").as_bool());
  auto* body = lower->get_node_as<MeshInstance3D>("PaperBody");
  EXPECT_EQ(body->meta("document_prop_clarity_v2").as_string(), "practice-lower-covered");
  // Showing the record afterwards does not change what the first run saw.
  if (auto* record = lower->get_node_as<Node3D>("AccurateRecord")) record->show();
  apply(world);
  EXPECT_EQ(body->meta("document_prop_clarity_v2").as_string(), "practice-lower-covered");

  // A new build starts from a fresh state, so the value kept for P05A does not carry over. The
  // sheet is fetched again for the same reason.
  world.build("S02", {}, "P05B");
  lower = world.memory_scene->get_node("Geometry/PracticePapers/LowerSheet");
  EXPECT_TRUE(lower->meta("record_revealed").as_bool());
  EXPECT_EQ(lower->get_node("PaperBody")->meta("document_prop_clarity_v2").as_string(), "practice-lower");
}

}  // namespace
}  // namespace yt::test
