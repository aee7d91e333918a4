// The runtime half of the memory builder: the world's figures and pickable props move onto the
// anchors of the authored scene for the current step.
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/gltf.h"
#include "engine/scene/mesh.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "game/world/memory_visual.h"
#include "game/world/model_cache.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game::MemoryVisual {
namespace {

// Uses find because operator[] would insert a null entry for an unknown id.
Node3D* prop_of(Room& world, const std::string& id) {
  auto it = world.props.find(id);
  return it == world.props.end() ? nullptr : it->second;
}

void place_actors(Room& world, Node3D& scene) {
  Node* group = scene.get_node("Anchors/Actors");
  if (!group) return;
  for (auto& child : group->children()) {
    auto* anchor = dynamic_cast<Node3D*>(child.get());
    // Markers without an actor_id, or naming an actor the world does not hold, are skipped, so one
    // scene can carry more markers than a given step has figures.
    if (!anchor || !anchor->has_meta("actor_id")) continue;
    auto it = world.actors.find(anchor->meta("actor_id").as_string());
    if (it == world.actors.end()) continue;
    Node3D& actor = *it->second;
    glm::vec3 position = anchor->global_position();
    // A seat marker is on the seat while a figure's origin is on the floor. A marker at y = 0.49
    // therefore puts the origin at y = 0; other anchor kinds are used as they are.
    if (anchor->meta("anchor_kind").as_string() == "seat_contact") position.y -= GEOMETRY_SEAT_CONTACT_Y;
    actor.set_global_rotation_degrees(anchor->global_rotation_degrees());
    actor.set_global_position(position);
    actor.set_meta("environment_pose", anchor->meta("pose").as_string());
    // The held prop goes to the hand here, but place_interactions runs later, so an interaction
    // anchor for the same item overrides this position.
    if (Node* hand = anchor->find_child("HandController", false))
      if (auto* hand3d = dynamic_cast<Node3D*>(hand))
        if (Node3D* prop = prop_of(world, hand->meta("item_id").as_string())) place_on_anchor(*prop, *hand3d);
  }
}

void run_name_role(Room& world, Node3D& anchor) {
  const std::string& name = anchor.name();
  if (name == "BorrowNote") {
    if (Node3D* base = node3d_at(world.room, "BorrowNoteBase")) {
      place_on_anchor(*base, anchor);
      // The base is lifted 0.25 mm and the note below 0.7 mm off the anchor. The 0.45 mm between
      // them keeps the layers from sharing a plane and flickering. The lift must follow
      // place_on_anchor, which sets the position without it.
      base->set_global_position(anchor.global_position() + glm::vec3(0, 0.00025f, 0));
    }
    if (Node3D* note = node3d_at(world.room, "BorrowNote")) {
      place_on_anchor(*note, anchor);
      note->set_global_position(anchor.global_position() + glm::vec3(0, 0.0007f, 0));
    }
  } else if (name == "Cards") {
    if (Node3D* cards = node3d_at(world.room, "DrawCards")) {
      // set_position works in the parent's space, so the global anchor is first brought into room
      // space; w = 1 makes the translation count.
      const glm::vec3 in_room = glm::vec3(glm::inverse(world.room->global_transform()) *
                                          glm::vec4(anchor.global_position(), 1.0f));
      // The cards are laid out around DRAW_ROW_CENTER, not around the node's origin, so the centre
      // is subtracted. An anchor at (0, 0.8, 0) gives the node (0.3, -0.06, 0.28), and a card row
      // centred on the constant then lands on the anchor.
      cards->set_position(in_room - DRAW_ROW_CENTER);
    }
  } else if (name == "PracticeCard") {
    if (Node3D* box = prop_of(world, "cards")) {
      hide_direct_geometry(*box);
      if (Node3D* card = node3d_at(box, "PracticeCard")) {
        place_on_anchor(*card, anchor);
        card->hide();  // the scene's own card is shown instead
      }
    }
  }
}

// Returns the item ids that an anchor placed in this run.
std::set<std::string> place_interactions(Room& world, Node3D& scene, const std::string& step) {
  std::set<std::string> placed;
  Node* group = scene.get_node("Anchors/Interactions");
  if (!group) return placed;
  for (auto& child : group->children()) {
    auto* anchor = dynamic_cast<Node3D*>(child.get());
    if (!anchor) continue;
    const std::string context = anchor->meta("context_id").as_string();
    // An anchor without a context serves any step; one with a context serves only that step.
    if (!context.empty() && context != step) continue;
    const std::string id = anchor->meta("item_id").as_string();
    // The first matching anchor in child order claims the item, and later ones lose their name
    // role too. An anchor meant for one step must therefore stand before a general one for the
    // same item.
    if (!id.empty() && placed.count(id)) continue;
    // Recorded even when the world has no such prop, so the set tells which items were claimed,
    // not which props moved.
    if (!id.empty()) placed.insert(id);
    if (Node3D* prop = prop_of(world, id)) {
      place_on_anchor(*prop, *anchor);
      const bool not_included = anchor->meta("visual_not_included").as_bool();
      // Either mark means the prop's own geometry should not show at this anchor. The prop node
      // itself stays and keeps its new pose.
      if (anchor->has_meta("visual_node") || not_included) {
        hide_direct_geometry(*prop);
        // Stays pending only if the anchor says the visual is not included and no ConnectedWrist
        // exists yet; once that child is there, a repeat run writes false.
        prop->set_meta("connected_wrist_pending", prop->find_child("ConnectedWrist", false) ? false : not_included);
      }
    }
    run_name_role(world, *anchor);
  }
  return placed;
}

// The first mesh of a sheet model, or null when the model is missing (the authored box stays).
std::shared_ptr<Mesh> sheet_mesh(Room& world, const std::string& sheet) {
  const std::string path = "assets/paper_geometry_blender_v1/S02_" + sheet + ".glb";
  // Asked first because the cache's instance returns an empty node, not null, for a model it could
  // not load.
  if (!world.models().exists(path)) return nullptr;
  std::unique_ptr<Node3D> model = world.models().instance(path);
  return model ? first_mesh(*model) : nullptr;
}

void set_height(Node3D* node, float y) {
  if (!node) return;
  glm::vec3 p = node->position();
  node->set_position({p.x, y, p.z});
}

void place_practice_papers(Room& world, Node3D& papers, const std::string& step, bool paper_placed) {
  if (Node3D* paper = prop_of(world, "paper")) {
    hide_direct_geometry(*paper);
    // The shift is taken from where the paper stood before the first run, unless an anchor has
    // just put it somewhere, so that running again does not move it further.
    if (paper_placed || !paper->has_meta("practice_paper_base"))
      paper->set_meta("practice_paper_base", paper->global_position());
    // Computed from the stored base, not the current position: a base x of 0.40 gives 0.25 on the
    // first run and on each repeat.
    paper->set_global_position(meta_vec3(*paper, "practice_paper_base") - glm::vec3(0.15f, 0, 0));
  }
  glm::vec3 p = papers.position();
  // The x is assigned outright, not added to, so a second run leaves the group where it is.
  papers.set_position({0.15f, p.y, p.z});
  const bool both = step == "P05B";
  if (Node3D* lower = node3d_at(&papers, "LowerSheet")) {
    // P05B slides the lower sheet well out from under the upper one and shows its record; in other
    // steps it peeks out slightly and the record stays hidden.
    lower->set_position(both ? glm::vec3(0.18f, 0.0001f, 0.14f) : glm::vec3(0.035f, 0.0001f, 0.025f));
    lower->set_rotation_degrees({0, 7.0f, 0});
    if (Node3D* record = node3d_at(lower, "AccurateRecord")) record->set_visible(both);
  }
  if (Node3D* upper = node3d_at(&papers, "UpperSheet")) {
    // Heights stack in fractions of a millimetre. The lower record ends at 0.0001 + 0.0006 =
    // 0.0007, just under the upper sheet's 0.0008, so changing one value can make the papers cut
    // through each other.
    set_height(upper, 0.0008f);
    upper->set_rotation_degrees({0, -5.0f, 0});
  }
  for (const char* name : {"UpperSheet", "LowerSheet"}) {
    Node3D* sheet = node3d_at(&papers, name);
    if (!sheet) continue;
    if (auto* body = dynamic_cast<MeshInstance3D*>(sheet->get_node("PaperBody"))) {
      // Only the mesh is swapped, so the node keeps its place in the tree and its material
      // override.
      if (std::shared_ptr<Mesh> mesh = sheet_mesh(world, name)) body->mesh = mesh;
      body->set_scale(glm::vec3(1.0f));
      set_height(body, 0.00025f);
    }
    set_height(node3d_at(sheet, "AccurateRecord"), 0.0006f);
  }
}

void place_room_objects(Room& world, Node3D& scene) {
  Node* group = scene.get_node("Anchors/Props");
  if (!group) return;
  Node* geometry = scene.get_node("Geometry");
  for (auto& child : group->children()) {
    auto* anchor = dynamic_cast<Node3D*>(child.get());
    if (!anchor) continue;
    // Anchor and object are paired by name alone, so renaming either one leaves the object where
    // it was.
    Node3D* object = node3d_at(world.room, anchor->name());
    if (!object) continue;
    place_on_anchor(*object, *anchor);
    // If the authored geometry already holds a node of this name, the world's object would show up
    // twice, so it is placed but hidden.
    if (geometry && geometry->find_child(anchor->name())) object->hide();
  }
}

void move_selection_label(Room& world, Node3D& scene) {
  auto* label = dynamic_cast<Label3D*>(world.room->find_child("CharacterSelection", false));
  auto* screen = dynamic_cast<MeshInstance3D*>(scene.get_node("Geometry/Television/SelectionScreen"));
  if (!label || !screen) return;
  // Takes the label out of the room without destroying it. The raw pointer stays valid because
  // ownership passes through moved to the screen.
  std::unique_ptr<Node> moved = world.room->remove_child(label);
  screen->add_child(std::move(moved));
  // Clears the transform the label had under the room, which would otherwise be applied relative
  // to the screen. It then sits 0.008 along the screen's local z, clear of the surface.
  label->set_transform(glm::mat4(1.0f));
  label->set_position({0, -0.075f, 0.008f});
  label->set_font_size(72);
  label->look.pixel_size = 0.001f;
  label->set_outline_size(0);
  label->look.billboard = Billboard::disabled;
  auto glass = std::make_shared<StandardMaterial>();
  glass->albedo = Color::hex("203336");
  glass->shading = Shading::unshaded;
  // Set as an override on this instance, so the mesh's own material is left untouched.
  screen->material_override = glass;
}

}  // namespace

void apply_runtime(Room& world, const std::string& step) {
  Node3D* scene = world.memory_scene;
  if (!scene) return;
  scene->set_meta("context", step);
  place_actors(world, *scene);
  // Runs after the actors so that its anchors have the last word on props, and before the papers,
  // which need to know whether "paper" was claimed.
  const std::set<std::string> placed = place_interactions(world, *scene, step);
  if (Node3D* papers = node3d_at(scene, "Geometry/PracticePapers"))
    place_practice_papers(world, *papers, step, placed.count("paper") > 0);
  if (Node3D* card = node3d_at(scene, "Geometry/PracticeCard")) {
    // Each run turns the card back to its unrevealed state, whatever face was showing before.
    if (Node3D* back = node3d_at(card, "Back")) back->show();
    for (const char* face : {"FaceSuccess", "FaceFailure"})
      if (Node3D* n = node3d_at(card, face)) n->hide();
  }
  if (scene->get_node("Geometry/PlayerWallet"))
    if (Node3D* wallet = prop_of(world, "wallet")) hide_direct_geometry(*wallet);
  place_room_objects(world, *scene);
  move_selection_label(world, *scene);
}

}  // namespace yt::game::MemoryVisual
