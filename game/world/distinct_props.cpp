/*
 * Replaces the shapes of paper props and cards with models from the asset folder. A paper prop
 * loses its whole VisualShell child to a model instance that takes over its transform and cover
 * colour, while a card keeps its nodes and only gets new meshes on them. Where a model does not
 * exist, the old shape stays. The "distinct_geometry" metadata marks finished work, so a repeated
 * pass neither rebuilds a shell nor lowers a card body again.
 */
#include "game/world/distinct_props.h"

#include "engine/scene/gltf.h"
#include "engine/scene/visual_instance.h"
#include "game/world/model_cache.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game::DistinctProps {
namespace {

constexpr float kBodyDrop = 0.000175f;

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The cover colour of the shell being replaced: its node "Cover", else the first node whose
// name begins with "Cover".
std::optional<Color> cover_colour(Node3D& shell) {
  MeshInstance3D* cover = dynamic_cast<MeshInstance3D*>(shell.find_child("Cover"));
  if (!cover)
    shell.visit([&](Node& n) {
      // A matching node that is not a mesh leaves `cover` null, so the search goes on to the next
      // match.
      if (!cover && starts_with(n.name(), "Cover")) cover = dynamic_cast<MeshInstance3D*>(&n);
    });
  if (!cover) return std::nullopt;
  auto m = std::dynamic_pointer_cast<StandardMaterial>(cover->active_material(0));
  if (!m) return std::nullopt;
  return m->albedo;
}

// Does nothing when the prop, its shell or the model is missing, or when the shell already carries
// this id.
void reshape_paper_prop(Room& world, const std::string& id, const char* model_name) {
  auto it = world.props.find(id);
  if (it == world.props.end()) return;
  Node3D& prop = *it->second;
  Node3D* old = node3d_at(&prop, "VisualShell");
  if (!old || old->meta("distinct_geometry").as_string() == id) return;
  const std::string path = std::string(ROOT) + model_name;
  if (!world.models().exists(path)) return;
  // Colour and transform have to be taken from the old shell before remove_child; `old` must not
  // be used after that.
  const std::optional<Color> colour = cover_colour(*old);
  std::unique_ptr<Node3D> model = world.models().instance(path);
  model->set_transform(old->transform());
  prop.remove_child(old);
  model->set_name("VisualShell");
  model->set_meta("distinct_geometry", id);
  model->visit([&](Node& n) {
    auto* mesh = dynamic_cast<MeshInstance3D*>(&n);
    if (!mesh) return;
    const std::string& name = mesh->name();
    // Brings the model's part names back to fixed ones, so a "Cover" with any suffix is again
    // found by the exact name that cover_colour tries first.
    if (starts_with(name, "Cover")) mesh->set_name("Cover");
    else if (starts_with(name, "BottomCover")) mesh->set_name("BottomCover");
    else if (starts_with(name, "Spine")) mesh->set_name("Spine");
    else if (name == "LowerLeaf" || name == "PageLayersAndBlankTab") mesh->set_name("PaperStack");
    const std::string& renamed = mesh->name();
    if (renamed != "Cover" && renamed != "BottomCover" && renamed != "Spine") return;
    for (size_t s = 0; s < mesh->surface_count(); ++s) {
      auto base = std::dynamic_pointer_cast<StandardMaterial>(mesh->active_material(s));
      // Tints a duplicate, because the material may be shared: "case" and "medical" use the same
      // model but can have different cover colours. A part without a StandardMaterial gets a fresh
      // one, and with no old colour found the albedo stays as it is.
      auto copy = base ? std::static_pointer_cast<StandardMaterial>(base->duplicate()) : std::make_shared<StandardMaterial>();
      if (colour) copy->albedo = *colour;
      copy->filter = Filter::nearest;
      mesh->set_surface_override(s, copy);
    }
  });
  prop.add_child(std::move(model));
}

}  // namespace

// The model instance is temporary and goes at the end of the function; the returned shared_ptr
// keeps the mesh alive beyond it.
std::shared_ptr<Mesh> model_mesh(Room& world, const std::string& name) {
  const std::string path = std::string(ROOT) + name + ".glb";
  if (!world.models().exists(path)) return nullptr;
  std::unique_ptr<Node3D> model = world.models().instance(path);
  return first_mesh(*model);
}

void apply(Room& world) {
  if (world.scene_id == "S00") {
    reshape_paper_prop(world, "newspaper", "FoldedNewspaper_v2.glb");
    reshape_paper_prop(world, "case", "RecordFolder_v2.glb");
    reshape_paper_prop(world, "medical", "RecordFolder_v2.glb");
    return;
  }
  if (world.scene_id != "S02" || !world.memory_scene) return;
  Node3D* card = node3d_at(world.memory_scene, "Geometry/PracticeCard");
  if (!card) return;
  auto rounded = model_mesh(world, "S02_RoundedCard_v2");
  auto face = model_mesh(world, "S02_CardFaceTemplate_v2");
  // The guard matters because the drop is relative to the current height: a second run would lower
  // the body by another 0.000175.
  if (auto* body = dynamic_cast<MeshInstance3D*>(card->get_node("CardBody")); body && rounded && !card->has_meta("distinct_geometry")) {
    body->mesh = rounded;
    body->set_position(body->position() - glm::vec3(0, kBodyDrop, 0));
    body->set_scale(glm::vec3(1.0f));
  }
  // No guard is needed here, as setting the same mesh and scale again changes nothing.
  for (const char* name : {"FaceSuccess", "FaceFailure", "Back"})
    if (auto* m = dynamic_cast<MeshInstance3D*>(card->get_node(name)); m && face) {
      m->mesh = face;
      m->set_scale(glm::vec3(1.0f));
    }
  card->set_meta("distinct_geometry", "rounded-card");
}

// Goes through the parts of each card in the set: "Back" and "Face" take the face template, and
// any other mesh counts as the card's body. Either model may be missing without holding back the
// other.
void draw_cards(Room& world, Node3D& set) {
  auto rounded = model_mesh(world, "S02_RoundedCard_v2");
  auto face = model_mesh(world, "S02_CardFaceTemplate_v2");
  for (auto& c : set.children())
    for (auto& part : c->children()) {
      auto* m = dynamic_cast<MeshInstance3D*>(part.get());
      if (!m) continue;
      if (m->name() == "Back" || m->name() == "Face") {
        if (!face) continue;
        m->mesh = face;
        m->set_scale(glm::vec3(1.0f));
      } else if (rounded) {
        m->mesh = rounded;
        // The height is set outright, not lowered from its current value, so repeated calls end at
        // the same y.
        m->set_position({m->position().x, -kBodyDrop, m->position().z});
      }
    }
}

}  // namespace yt::game::DistinctProps
