/*
 * Lays paper textures over document meshes by adding a see-through shader pass at the end of a
 * copied material chain. Both entry points choose targets by scene id, resolve them to meshes
 * below a prop, the room or the memory scene, and return an audit of what was printed and what was
 * not found. The paper print pass leaves existing overlays in place and skips a mesh it has
 * marked, while the clarity pass strips earlier overlays before adding its own. The clarity pass
 * therefore has to run second, or the paper print overlay would land on top of the clearer one.
 */
#include "game/world/dress_paper_print.h"

#include <vector>

#include "engine/scene/visual_instance.h"
#include "game/world/node_helpers.h"
#include "game/world/shader_cache.h"
#include "game/world/world.h"

namespace yt::game {
namespace {

// Both stems serve twice: to build the path a shader is loaded from and to recognise an overlay
// already sitting in a material chain.
constexpr const char* kPrintShader = "print_overlay";
constexpr const char* kClarityShader = "document_surface";

std::string shader_path(const std::string& folder, const char* name) { return folder + "/" + name + ".shader"; }

// Compares the end of the shader's name, so an overlay is recognised whichever folder it was
// loaded from. The leading slash keeps a name such as "my_print_overlay.shader" from matching.
bool is_print_overlay(const Material* m) {
  auto* sm = dynamic_cast<const ShaderMaterial*>(m);
  if (!sm || !sm->shader) return false;
  const std::string& name = sm->shader->name;
  auto ends_with = [&](const std::string& suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the suffix.
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  return ends_with(std::string("/") + kPrintShader + ".shader") || ends_with(std::string("/") + kClarityShader + ".shader");
}

// A copy of the chain base -> next passes (without print overlays when `strip`) with `overlay`
// as its last pass; the materials of `base` are left as they are.
std::shared_ptr<Material> chain_with_overlay(const std::shared_ptr<Material>& base, std::shared_ptr<Material> overlay,
                                             bool strip) {
  // With `strip`, a chain A -> old print -> B becomes copy of A -> copy of B -> overlay. The list
  // holds at least the overlay, so front() is valid even when `base` is null or consists of
  // overlays alone.
  std::vector<std::shared_ptr<Material>> links;
  for (const Material* m = base.get(); m; m = m->next_pass.get())
    if (!(strip && is_print_overlay(m))) links.push_back(m->duplicate());
  links.push_back(std::move(overlay));
  // Relinks every copy to its new successor, since a duplicate may still point into the original
  // chain or at a stripped overlay.
  for (size_t i = links.size() - 1; i > 0; --i) links[i - 1]->next_pass = links[i];
  return links.front();
}

// Tells the shader which way the print lies: `wall` and `side_edges` each set a flag of their own,
// `top` leaves both false.
enum class Face { top, wall, side_edges };

// Builds a fresh material for each call, because the bounds in it belong to one mesh and sharing
// it would place the print wrongly on another.
std::shared_ptr<ShaderMaterial> overlay(std::shared_ptr<Shader> shader, const std::string& texture,
                                        const MeshInstance3D& mesh, Face face) {
  auto m = std::make_shared<ShaderMaterial>();
  m->name = "PrintOverlay";
  m->shader = std::move(shader);
  m->transparency = Transparency::alpha;
  m->filter = Filter::nearest;
  m->repeat = false;
  // A print belongs to its sheet: drawn before every other see-through thing, so text and
  // labels lying on the sheet stay on top of it.
  m->render_priority = -1;
  const Aabb box = mesh.local_aabb();
  m->set_param("print_texture", texture);
  m->set_param("bounds_min", box.position);
  m->set_param("bounds_size", box.size);
  m->set_param("wall_face", face == Face::wall);
  m->set_param("side_edges", face == Face::side_edges);
  return m;
}

// Outcome of one pass: node paths of printed meshes in `applied`, labels of targets that could not
// be printed in `missing`.
struct Audit {
  std::string scene;
  VariantArray applied, missing;
  Variant record() const { return VariantDict{{"scene", scene}, {"applied", applied}, {"missing", missing}}; }
};

// The node at `path` below `base`. A model instanced as "VisualShell" keeps its glTF root as a
// child, so "VisualShell/Cover" also finds a "Cover" anywhere below "VisualShell".
Node* find_target(Node* base, const std::string& path) {
  // The exact path wins. Otherwise the path is cut at its last slash; the part before it must
  // still match exactly, and only the final name is searched for at any depth. A path without a
  // slash has no such second try.
  if (!base) return nullptr;
  if (Node* exact = base->get_node(path)) return exact;
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return nullptr;
  Node* shell = base->get_node(path.substr(0, slash));
  return shell ? shell->find_child(path.substr(slash + 1)) : nullptr;
}

// The mesh at `path` below `base`, or null after noting `label` as missing.
MeshInstance3D* target_mesh(Node* base, const std::string& path, const std::string& label, Audit* audit) {
  // An absent prop, an absent node, a node of another type and a mesh instance without a mesh all
  // end up here as one case, so callers can pass a null `base`.
  auto* mesh = dynamic_cast<MeshInstance3D*>(find_target(base, path));
  if (!mesh || !mesh->mesh) {
    audit->missing.emplace_back(label);
    return nullptr;
  }
  return mesh;
}

Node3D* prop(Room& world, const std::string& id) {
  auto it = world.props.find(id);
  return it == world.props.end() ? nullptr : it->second;
}

// --- paper print -------------------------------------------------------------------------------

void print_target(Room& world, const std::string& folder, Node* base, const std::string& path,
                  const std::string& label, const std::string& texture, Audit* audit) {
  MeshInstance3D* mesh = target_mesh(base, path, label, audit);
  // This pass adds without stripping, so the mark is what stops a second run from stacking another
  // print. A marked mesh is listed neither as applied nor as missing.
  if (!mesh || mesh->has_meta("paper_print_v1")) return;
  std::shared_ptr<Shader> shader = world.shaders().file(shader_path(folder, kPrintShader));
  if (!shader) {
    audit->missing.emplace_back(label + ": no print overlay shader");
    return;
  }
  const Aabb box = mesh->local_aabb();
  // The thinner of depth and height decides: a sheet 0.2 x 0.3 x 0.002 has z below y and counts as
  // a wall print, one of 0.2 x 0.002 x 0.3 lies flat and prints on top. Equal sizes count as top.
  const Face face = box.size.z < box.size.y ? Face::wall : Face::top;
  const std::string texture_path = folder + "/textures/" + texture + ".png";
  // A material override stands for the whole mesh, so one chain is enough; without it each surface
  // gets a chain built on its own active material.
  if (mesh->material_override) {
    mesh->material_override = chain_with_overlay(mesh->material_override, overlay(shader, texture_path, *mesh, face), false);
  } else {
    for (size_t s = 0; s < mesh->surface_count(); ++s) {
      std::shared_ptr<Material> base_material = mesh->active_material(s);
      if (!base_material) continue;
      mesh->set_surface_override(s, chain_with_overlay(base_material, overlay(shader, texture_path, *mesh, face), false));
    }
  }
  mesh->set_meta("paper_print_v1", texture);
  audit->applied.emplace_back(mesh->path_from(&world));
}

// --- document clarity --------------------------------------------------------------------------

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Unlike print_target this has no early return for a marked mesh: the chain is rebuilt with old
// overlays stripped, so a rerun can swap the texture, for example from the newspaper's cover to
// its content. The caller names the face instead of having it derived from the box.
void clarity_target(Room& world, const std::string& folder, Node* base, const std::string& path,
                    const std::string& label, const std::string& texture, Face face, Audit* audit) {
  MeshInstance3D* mesh = target_mesh(base, path, label, audit);
  if (!mesh) return;
  std::shared_ptr<Shader> shader = world.shaders().file(shader_path(folder, kClarityShader));
  if (!shader) {
    audit->missing.emplace_back(label + ": no document surface shader");
    return;
  }
  const std::string texture_path = folder + "/textures/" + texture + ".png";
  if (mesh->material_override) {
    mesh->material_override = chain_with_overlay(mesh->material_override, overlay(shader, texture_path, *mesh, face), true);
  } else {
    // On a mesh with several surfaces just those whose material name contains "TopPrint" take the
    // print. PaperBody and side-edge prints are exempt and use every surface that has a material.
    const bool only_top_prints = mesh->surface_count() > 1 && mesh->name() != "PaperBody" && face != Face::side_edges;
    for (size_t s = 0; s < mesh->surface_count(); ++s) {
      std::shared_ptr<Material> base_material = mesh->active_material(s);
      if (!base_material) continue;
      if (only_top_prints && !contains(base_material->name, "TopPrint")) continue;
      mesh->set_surface_override(s, chain_with_overlay(base_material, overlay(shader, texture_path, *mesh, face), true));
    }
  }
  mesh->set_meta("document_prop_clarity_v2", texture);
  audit->applied.emplace_back(mesh->path_from(&world));
}

void hide(Node* node) {
  if (auto* n = dynamic_cast<Node3D*>(node)) n->hide();
}

// Prints the study's documents; the state of the props picks the texture. The sheets' Content
// nodes are hidden so they do not show together with the print on PaperBody, and the lower
// practice sheet uses its covered version until "papers_spread" is set on the paper prop.
void clarity_study(Room& world, const std::string& folder, bool newspaper_read, Audit* audit) {
  Node3D* paper = prop(world, "paper");
  if (paper) {
    hide(paper->get_node("UpperSheet/Content"));
    hide(paper->get_node("LowerSheet/Content"));
  }
  const bool spread = paper && paper->meta("papers_spread").as_bool();
  struct Target {
    const char* prop;
    const char* path;
    std::string texture;
    Face face;
  };
  const Target targets[] = {
      {"paper", "UpperSheet/PaperBody", "practice-upper", Face::top},
      {"paper", "LowerSheet/PaperBody", spread ? "practice-lower" : "practice-lower-covered", Face::top},
      {"newspaper", "VisualShell/Cover", newspaper_read ? "newspaper-content" : "newspaper-cover", Face::top},
      {"case", "VisualShell/Cover", "case-cover", Face::top},
      {"medical", "VisualShell/Cover", "medical-shortpage", Face::top},
      {"bill", "VisualShell/PaperStack", "bill-top", Face::top},
      {"case", "VisualShell/PaperStack", "page-edges", Face::side_edges},
  };
  // A prop that is not in the world gives a null base, which is recorded under a label such as
  // "case/VisualShell/Cover".
  for (const Target& t : targets)
    clarity_target(world, folder, prop(world, t.prop), t.path, std::string(t.prop) + "/" + t.path, t.texture, t.face,
                   audit);
}

void clarity_practice_memory(Room& world, const std::string& folder, Audit* audit) {
  Node* papers = world.memory_scene ? world.memory_scene->get_node("Geometry/PracticePapers") : nullptr;
  for (const char* name : {"UpperSheet", "LowerSheet"}) {
    const std::string sheet_path = std::string("Geometry/PracticePapers/") + name;
    Node* sheet = papers ? papers->get_node(name) : nullptr;
    if (!sheet) {
      audit->missing.emplace_back(sheet_path + "/PaperBody");
      continue;
    }
    auto* record = dynamic_cast<Node3D*>(sheet->get_node("AccurateRecord"));
    // Visibility is stored before the record is hidden and only on the first run. A later run
    // would find the record hidden by this very function and wrongly take it as not revealed.
    if (!sheet->has_meta("record_revealed")) sheet->set_meta("record_revealed", record && record->visible());
    if (record) record->hide();
    const bool revealed = sheet->meta("record_revealed").as_bool();
    // The first letter tells the two sheets apart. The upper one has a single texture; the lower
    // one shows "practice-lower" if its record was visible at first, otherwise the covered
    // version.
    const std::string texture = name[0] == 'U' ? "practice-upper" : revealed ? "practice-lower" : "practice-lower-covered";
    clarity_target(world, folder, sheet, "PaperBody", sheet_path + "/PaperBody", texture, Face::top, audit);
  }
}

}  // namespace

Variant PaperPrint::apply(Room& world, const std::string& folder) {
  Audit audit{world.scene_id, {}, {}};
  if (world.scene_id == "S00") {
    // Each row gives the prop id, the path below that prop and the texture name without folder or
    // extension.
    const char* targets[][3] = {{"newspaper", "VisualShell/Cover", "newspaper"},
                                {"bill", "VisualShell/PaperStack", "bill"},
                                {"case", "VisualShell/Cover", "case-cover"},
                                {"medical", "VisualShell/Cover", "medical-cover"}};
    for (const auto& t : targets)
      print_target(world, folder, prop(world, t[0]), t[1], std::string(t[0]) + "/" + t[1], t[2], &audit);
  } else if (world.scene_id == "S04") {
    for (const char* path : {"S04RoomDetail/FloorPaperA", "S04RoomDetail/FloorPaperB"})
      print_target(world, folder, world.memory_scene, path, path, "note-edge", &audit);
  } else if (world.scene_id == "S06") {
    print_target(world, folder, world.memory_scene, "Geometry/WallShapes/UnprintedNote",
                 "Geometry/WallShapes/UnprintedNote", "note-edge", &audit);
  }
  return audit.record();
}

Variant DocumentClarity::apply(Room& world, const std::string& folder, bool newspaper_read) {
  Audit audit{world.scene_id, {}, {}};
  if (world.scene_id == "S00") {
    clarity_study(world, folder, newspaper_read, &audit);
  } else if (world.scene_id == "S01") {
    // The note is looked up first, so a room without it gives an empty record and not an entry in
    // `missing`.
    if (world.room && world.room->get_node("BorrowNoteBase"))
      clarity_target(world, folder, world.room, "BorrowNoteBase", "BorrowNoteBase", "note-blank", Face::top, &audit);
  } else if (world.scene_id == "S02") {
    clarity_practice_memory(world, folder, &audit);
  }
  return audit.record();
}

}  // namespace yt::game
